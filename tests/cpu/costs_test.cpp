// The cost of every opcode, measured through cpu_exec's budget, against the processor's base counts
// (branches always 3, no page-crossing cycles). A 0 marks an undefined opcode.
#include <gtest/gtest.h>

#include <cstdint>

#include "flat_bus.h"

namespace {

// clang-format off
constexpr uint8_t expected_costs[256] = {
//  0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F
    7, 6, 0, 0, 0, 3, 5, 0, 3, 2, 2, 0, 0, 4, 6, 0,  // 0
    3, 5, 0, 0, 0, 4, 6, 0, 2, 4, 0, 0, 0, 4, 7, 0,  // 1
    6, 6, 0, 0, 3, 3, 5, 0, 4, 2, 2, 0, 4, 4, 6, 0,  // 2
    3, 5, 0, 0, 0, 4, 6, 0, 2, 4, 0, 0, 0, 4, 7, 0,  // 3
    6, 6, 0, 0, 0, 3, 5, 0, 3, 2, 2, 0, 3, 4, 6, 0,  // 4
    3, 5, 0, 0, 0, 4, 6, 0, 2, 4, 0, 0, 0, 4, 7, 0,  // 5
    6, 6, 0, 0, 0, 3, 5, 0, 4, 2, 2, 0, 5, 4, 6, 0,  // 6
    3, 5, 0, 0, 0, 4, 6, 0, 2, 4, 0, 0, 0, 4, 7, 0,  // 7
    0, 6, 0, 0, 3, 3, 3, 0, 2, 0, 2, 0, 4, 4, 4, 0,  // 8
    3, 6, 0, 0, 4, 4, 4, 0, 2, 5, 2, 0, 0, 5, 0, 0,  // 9
    2, 6, 2, 0, 3, 3, 3, 0, 2, 2, 2, 0, 4, 4, 4, 0,  // A
    3, 5, 0, 0, 4, 4, 4, 0, 2, 4, 2, 0, 4, 4, 4, 0,  // B
    2, 6, 0, 0, 3, 3, 5, 0, 2, 2, 2, 0, 4, 4, 6, 0,  // C
    3, 5, 0, 0, 0, 4, 6, 0, 2, 4, 0, 0, 0, 4, 7, 0,  // D
    2, 6, 0, 0, 3, 3, 5, 0, 2, 2, 2, 0, 4, 4, 6, 0,  // E
    3, 5, 0, 0, 0, 4, 6, 0, 2, 4, 0, 0, 0, 4, 7, 0,  // F
};
// clang-format on

TEST_F(CpuTest, EveryOpcodeCostsItsBaseCountAndTheRestStopTheCpu) {
    int documented = 0;
    for (int opcode = 0; opcode < 256; opcode++) {
        SCOPED_TRACE(opcode);
        bus.clear();
        bus.memory[0x0200] = static_cast<uint8_t>(opcode);
        uint32_t cost = expected_costs[opcode];
        start(0x0200);
        cpu_elapsed_ticks(1);
        if (cost == 0) {
            EXPECT_EQ(cpu_exec(113), 0x0200u);
            EXPECT_EQ(cpu_elapsed_ticks(0), 0u);
            continue;
        }
        documented++;
        EXPECT_EQ(cpu_exec(cost - 1), CPU_OUT_OF_CYCLES);
        EXPECT_EQ(cpu_elapsed_ticks(0), 0u) << "one cycle short runs nothing";
        EXPECT_EQ(cpu_exec(cost), CPU_OUT_OF_CYCLES);
        EXPECT_EQ(cpu_elapsed_ticks(0), cost);
    }
    EXPECT_EQ(documented, 151);
}

}  // namespace
