// The base cost of every opcode, measured through cpu_exec's budget, on operands that cross no page.
#include <gtest/gtest.h>

#include <cstdint>

#include "expected_costs.h"
#include "flat_bus.h"

namespace {

TEST_F(CpuTest, EveryOpcodeCostsItsBaseCountAndTheJammingOnesStopTheCpu) {
    int running = 0;
    for (int opcode = 0; opcode < 256; opcode++) {
        SCOPED_TRACE(opcode);
        bus.clear();
        bus.memory[0x0200] = static_cast<uint8_t>(opcode);
        uint32_t cost = expected_costs[opcode];
        // No branch is taken: those that branch on a set flag (bit 5 of the opcode) find N, V, Z and C
        // clear, the others find them set.
        start(0x0200, (opcode & 0x20) ? 0x20 : 0xE3);
        cpu_elapsed_ticks(1);
        if (cost == 0) {
            EXPECT_EQ(cpu_exec(113), 0x0200u);
            EXPECT_EQ(cpu_elapsed_ticks(0), 0u);
            continue;
        }
        running++;
        EXPECT_EQ(cpu_exec(cost - 1), CPU_OUT_OF_CYCLES);
        EXPECT_EQ(cpu_elapsed_ticks(0), 0u) << "one cycle short runs nothing";
        EXPECT_EQ(cpu_exec(cost), CPU_OUT_OF_CYCLES);
        EXPECT_EQ(cpu_elapsed_ticks(0), cost);
    }
    EXPECT_EQ(running, 244);
}

}  // namespace
