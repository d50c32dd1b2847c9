// The cycle count that a write handler sees: a board that ignores a write made on the cycle right after
// another (MMC1) tells the two writes of a read-modify-write apart by it.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "flat_bus.h"

namespace {

// One write as the handler saw it. The defaulted == lets whole vectors be compared, so a missing,
// extra or reordered write fails as well as a wrong value.
struct TimedWrite {
    uint16_t address;
    uint8_t value;
    uint32_t ticks;  // cpu_elapsed_ticks(0) inside the handler, counted from the first instruction's start
    bool operator==(const TimedWrite&) const = default;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of TimedWrite.
// Without the int cast the value would print as a character.
void PrintTo(const TimedWrite& write, std::ostream* stream) {
    *stream << "$" << std::hex << write.address << " = $" << int(write.value) << std::dec << " at "
            << write.ticks;
}

std::vector<TimedWrite> timed_writes;
// The handler is a plain function with no access to the fixture, so this must point at the bus
// memory before cpu_exec runs.
std::vector<uint8_t>* timed_memory = nullptr;

// Stores the value as well as recording it, so that later instructions read it back: after STA $10
// writes 0, INC $10 writes the old 0 and then 1.
void timing_write(uint32_t address, uint32_t value, const WriteHandlerEntry*) {
    (*timed_memory)[address] = static_cast<uint8_t>(value);
    timed_writes.push_back(
        {static_cast<uint16_t>(address), static_cast<uint8_t>(value), cpu_elapsed_ticks(0)});
}

struct Case {
    const char* what;
    std::initializer_list<uint8_t> code;  // at $8000, run whole in one call
    uint8_t x;
    // The sum of the instructions' cycles, such as 5 + 3 = 8 for DEC then STA, which is also the
    // tick of the last write.
    uint32_t budget;
    std::vector<TimedWrite> writes;
};

TEST_F(CpuTest, ReadModifyWriteWritesOneCycleApartAndSeparateInstructionsAtLeastTwo) {
    // The second ROR depends on the first: $41 with carry set gives $A0 and carries a 1 out, which
    // turns $A0 into $D0.
    const Case cases[] = {
        {"INC $0200 (6): the old value on cycle 5, the result on 6",
         {0xEE, 0x00, 0x02},
         0,
         6,
         {{0x0200, 0x41, 5}, {0x0200, 0x42, 6}}},
        {"ASL $02FF,X (7) across a page", {0x1E, 0xFF, 0x02}, 1, 7, {{0x0300, 0x41, 6}, {0x0300, 0x82, 7}}},
        {"DEC $10 (5), then STA $10 (3)",
         {0xC6, 0x10, 0x85, 0x10},
         0,
         8,
         {{0x0010, 0x41, 4}, {0x0010, 0x40, 5}, {0x0010, 0x00, 8}}},
        {"STA $10 (3), then INC $10 (5)",
         {0x85, 0x10, 0xE6, 0x10},
         0,
         8,
         {{0x0010, 0x00, 3}, {0x0010, 0x00, 7}, {0x0010, 0x01, 8}}},
        {"two STA $10 (3 each)", {0x85, 0x10, 0x85, 0x10}, 0, 6, {{0x0010, 0x00, 3}, {0x0010, 0x00, 6}}},
        {"two ROR $10 (5 each)",
         {0x66, 0x10, 0x66, 0x10},
         0,
         10,
         {{0x0010, 0x41, 4}, {0x0010, 0xA0, 5}, {0x0010, 0xA0, 9}, {0x0010, 0xD0, 10}}},
        {"DCP ($80),Y (8), undocumented", {0xD3, 0x80}, 0, 8, {{0x1234, 0x41, 7}, {0x1234, 0x40, 8}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        bus.clear();
        bus.load(0x8000, test.code);
        bus.memory[0x0200] = bus.memory[0x0300] = bus.memory[0x0010] = bus.memory[0x1234] = 0x41;
        bus.set_word(0x0080, 0x1234);
        timed_memory = &bus.memory;
        // The range takes in every 16-bit address, zero page included; the entry of all ones ends
        // the list.
        const WriteHandlerEntry list[] = {{0x0000, 0xFFFF, timing_write, nullptr},
                                          {0xFFFFFFFF, 0xFFFFFFFF, nullptr, nullptr}};
        CpuContext context = bus.context(0x8000, 0x21);  // carry set, for ROR
        context.x = test.x;
        context.write_handlers = list;
        start(context);
        // Restarts the count, so that ticks in the handler and the total below are measured from
        // the first instruction.
        cpu_elapsed_ticks(1);
        timed_writes.clear();
        EXPECT_EQ(cpu_exec(test.budget), CPU_OUT_OF_CYCLES);
        // An instruction running past the budget would leave a larger count here.
        EXPECT_EQ(cpu_elapsed_ticks(0), test.budget) << "the instructions ran whole";
        EXPECT_EQ(timed_writes, test.writes);
    }
}

}  // namespace
