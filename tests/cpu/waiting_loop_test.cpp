// Waiting loops: with memory reached directly, a loop that comes back to the same registers without
// leaving anything behind has its whole iterations charged at once. The result must be the one of running
// every instruction.
#include <gtest/gtest.h>

#include "flat_bus.h"

namespace {

const ReadHandlerEntry NO_READ_HANDLERS[] = {{0xFFFFFFFF, 0xFFFFFFFF, nullptr, nullptr}};
const WriteHandlerEntry NO_WRITE_HANDLERS[] = {{0xFFFFFFFF, 0xFFFFFFFF, nullptr, nullptr}};

struct Outcome {
    CpuContext registers;
    uint32_t result;
    uint32_t ticks;
    uint8_t flag;  // the byte at $0010 afterwards
};

struct Program {
    const char* name;
    std::initializer_list<uint8_t> code;  // at $8000
    uint8_t a, x;
    uint8_t flag;  // the byte at $0010
};

const Program PROGRAMS[] = {
    {"LDA $10 / BEQ back", {0xA5, 0x10, 0xF0, 0xFC}, 0x00, 0x00, 0x00},
    {"JMP to itself", {0x4C, 0x00, 0x80}, 0x00, 0x00, 0x00},
    {"CMP $10 / BEQ back, a flag that does not change", {0xC5, 0x10, 0xF0, 0xFC}, 0x07, 0x00, 0x07},
    {"LDA $10 / BNE back / over into NOPs",
     {0xA5, 0x10, 0xD0, 0xFC, 0xEA, 0xEA, 0xEA, 0xEA},
     0x00,
     0x00,
     0x00},
    {"DEX / BNE back: a counting loop", {0xCA, 0xD0, 0xFD, 0x4C, 0x03, 0x80}, 0x00, 0xC8, 0x00},
    {"BIT $10 / BVS over / JMP back", {0x24, 0x10, 0x70, 0x03, 0x4C, 0x00, 0x80}, 0x00, 0x00, 0x00},
    {"INC $10 / JMP back: a loop that writes", {0xE6, 0x10, 0x4C, 0x00, 0x80}, 0x00, 0x00, 0x01},
    {"JSR to LDA $10 / RTS, then BEQ back: the same return address pushed every turn",
     {0x20, 0x06, 0x80, 0xF0, 0xFB, 0xEA, 0xA5, 0x10, 0x60},
     0x00,
     0x00,
     0x00},
    {"STA $10 / LDA #0 / BEQ back: a loop that stores to its flag",
     {0x85, 0x10, 0xA9, 0x00, 0xF0, 0xFA},
     0x05,
     0x00,
     0x07},
    {"two backward jumps a turn",
     {0xA5, 0x10, 0x4C, 0x08, 0x80, 0x4C, 0x00, 0x80, 0xF0, 0xFB},
     0x00,
     0x00,
     0x00},
};

// Calls of the handlers below.
uint32_t handler_calls = 0;

// A read handler that only reads memory and says so.
const uint8_t* plain_memory = nullptr;
uint32_t plain_read(uint32_t address, const ReadHandlerEntry*) {
    handler_calls++;
    cpu_read_left_no_trace();
    return plain_memory[address];
}
const ReadHandlerEntry PLAIN_READ_HANDLERS[] = {{0x0000, 0xFFFF, plain_read, nullptr},
                                                {0xFFFFFFFF, 0xFFFFFFFF, nullptr, nullptr}};

class WaitingLoop : public CpuTest {
protected:
    void load(const Program& program) {
        bus.clear();
        bus.load(0x8000, program.code);
        bus.memory[0x0010] = program.flag;
        CpuContext context = bus.context(0x8000, 0x22);
        context.a = program.a;
        context.x = program.x;
        context.read_handlers = NO_READ_HANDLERS;
        context.write_handlers = NO_WRITE_HANDLERS;
        start(context);
        cpu_elapsed_ticks(1);
    }

    Outcome run(const Program& program, uint32_t budget) {
        load(program);
        uint32_t result = cpu_exec(budget);
        return {registers(), result, cpu_elapsed_ticks(0), bus.memory[0x0010]};
    }

    // Every read through plain_read; handler_calls counts them.
    Outcome run_with_plain_read_handler(const Program& program, uint32_t budget) {
        load(program);
        CpuContext context = registers();
        context.read_handlers = PLAIN_READ_HANDLERS;
        start(context);
        cpu_elapsed_ticks(1);
        plain_memory = bus.memory.data();
        handler_calls = 0;
        uint32_t result = cpu_exec(budget);
        return {registers(), result, cpu_elapsed_ticks(0), bus.memory[0x0010]};
    }

    // One call of cpu_exec per instruction, so no loop is ever seen whole: the instruction whose base cost
    // would overrun the budget is taken back (one that starts within it may end beyond it).
    Outcome run_one_at_a_time(const Program& program, uint32_t budget) {
        load(program);
        uint32_t used = 0;
        for (;;) {
            CpuContext before = registers();
            uint8_t flag_before = bus.memory[0x0010];
            uint32_t base_cost = 0;
            uint32_t cost = step(&base_cost);
            if (cost == 0) break;
            if (used + base_cost > budget) {
                start(before);
                bus.memory[0x0010] = flag_before;
                break;
            }
            used += cost;
        }
        return {registers(), CPU_OUT_OF_CYCLES, used, bus.memory[0x0010]};
    }
};

TEST_F(WaitingLoop, EndsWhereRunningOneInstructionAtATimeEnds) {
    for (const Program& program : PROGRAMS) {
        for (uint32_t budget : {7u, 12u, 18u, 113u, 1000u, 29606u}) {
            SCOPED_TRACE(std::string(program.name) + ", budget " + std::to_string(budget));
            Outcome expected = run_one_at_a_time(program, budget);
            Outcome outcome = run(program, budget);
            EXPECT_EQ(outcome.result, expected.result);
            EXPECT_EQ(outcome.ticks, expected.ticks);
            EXPECT_EQ(outcome.registers.pc, expected.registers.pc);
            EXPECT_EQ(outcome.registers.a, expected.registers.a);
            EXPECT_EQ(outcome.registers.x, expected.registers.x);
            EXPECT_EQ(outcome.registers.p, expected.registers.p);
            EXPECT_EQ(outcome.registers.s, expected.registers.s);
            EXPECT_EQ(outcome.flag, expected.flag);
        }
    }
}

TEST_F(WaitingLoop, ChargesWholeIterationsAndStopsWhereTheNextInstructionDoesNotStart) {
    // LDA $10 / BEQ back costs 3 + 3 a turn, and 18 turns take 108.
    struct Case {
        const char* what;
        uint32_t budget;
        uint32_t ticks;
        uint16_t pc;
    } cases[] = {
        {"112 leave 4: the LDA takes 3 and the BEQ does not start in 1", 112, 111, 0x8002},
        {"113 leave 5: the LDA takes 3 and the BEQ starts in 2, its third cycle beyond the budget", 113, 114,
         0x8000},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Outcome outcome = run(PROGRAMS[0], test.budget);
        EXPECT_EQ(outcome.result, CPU_OUT_OF_CYCLES);
        EXPECT_EQ(outcome.ticks, test.ticks);
        EXPECT_EQ(outcome.registers.pc, test.pc);
    }
}

// Each of these loops leaves something behind in every turn, so each turn must reach its handler.
uint32_t counting_read(uint32_t, const ReadHandlerEntry*) {
    handler_calls++;
    return 0;
}
void counting_write(uint32_t, uint32_t, const WriteHandlerEntry*) { handler_calls++; }

TEST_F(WaitingLoop, LoopsThatReachAHandlerRunEveryTurn) {
    const ReadHandlerEntry reads[] = {{0x2000, 0x2007, counting_read, nullptr},
                                      {0xFFFFFFFF, 0xFFFFFFFF, nullptr, nullptr}};
    const WriteHandlerEntry writes[] = {{0x0010, 0x0010, counting_write, nullptr},
                                        {0xFFFFFFFF, 0xFFFFFFFF, nullptr, nullptr}};
    struct Case {
        const char* name;
        std::initializer_list<uint8_t> code;
        uint32_t turns;  // in a budget of 113
    } cases[] = {
        {"LDA $2002 / BPL back (7 a turn)", {0xAD, 0x02, 0x20, 0x10, 0xFB}, 16},
        {"LDA #0 / STA $10 / BEQ back (8 a turn)", {0xA9, 0x00, 0x85, 0x10, 0xF0, 0xFA}, 14},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        bus.clear();
        bus.load(0x8000, test.code);
        CpuContext context = bus.context(0x8000, 0x22);
        context.read_handlers = reads;
        context.write_handlers = writes;
        start(context);
        handler_calls = 0;
        cpu_exec(113);
        EXPECT_EQ(handler_calls, test.turns);
    }
}

// The machine's bus claims every address; it says which of its reads left no trace (RAM, ROM), and a loop
// polling such an address is then charged in whole iterations all the same.
TEST_F(WaitingLoop, AReadHandlerThatLeavesNoTraceLetsTheLoopBeChargedWhole) {
    Outcome direct = run(PROGRAMS[0], 113);  // LDA $10 / BEQ back, memory reached directly
    Outcome through_handler = run_with_plain_read_handler(PROGRAMS[0], 113);
    EXPECT_EQ(through_handler.result, direct.result);
    EXPECT_EQ(through_handler.ticks, direct.ticks);
    EXPECT_EQ(through_handler.registers.pc, direct.registers.pc);
    EXPECT_EQ(through_handler.registers.a, direct.registers.a);
    EXPECT_EQ(through_handler.registers.p, direct.registers.p);
    // 19 reads when run turn by turn; charged whole, only the turns that find the loop and the last one read.
    EXPECT_LT(handler_calls, 6u);
    EXPECT_GE(handler_calls, 2u);
}

// A wait that calls a subroutine to look at the flag pushes its return address on every turn, to the place
// where the last turn pushed the same bytes: it is charged whole like the others.
TEST_F(WaitingLoop, AWaitThatCallsASubroutineIsChargedWhole) {
    const Program& calling_wait = PROGRAMS[7];
    ASSERT_EQ(std::string(calling_wait.name).substr(0, 3), "JSR");
    Outcome direct = run(calling_wait, 1000);
    Outcome through_handler = run_with_plain_read_handler(calling_wait, 1000);
    EXPECT_EQ(through_handler.result, direct.result);
    EXPECT_EQ(through_handler.ticks, direct.ticks);
    EXPECT_EQ(through_handler.registers.pc, direct.registers.pc);
    EXPECT_EQ(through_handler.registers.s, direct.registers.s);
    // 17 cycles a turn: 58 reads of the flag when run turn by turn.
    EXPECT_LT(handler_calls, 6u);
}

// A loop watched across calls: a machine that knows that nothing but the CPU changed memory between its
// slices keeps the watch (cpu_keep_loop_watch), and each slice must end where it ends without it, which
// the tests above hold to running one instruction at a time.
std::vector<Outcome> run_slices(std::initializer_list<uint32_t> budgets, bool keep_watch,
                                void (*between)() = nullptr) {
    std::vector<Outcome> outcomes;
    for (uint32_t budget : budgets) {
        if (!outcomes.empty()) {
            if (between != nullptr) between();
            if (keep_watch) cpu_keep_loop_watch();
        }
        uint32_t result = cpu_exec(budget);
        CpuContext context;
        cpu_get_context(&context);
        outcomes.push_back({context, result, cpu_elapsed_ticks(0), 0});
    }
    return outcomes;
}

void expect_same_slices(const std::vector<Outcome>& outcomes, const std::vector<Outcome>& expected) {
    ASSERT_EQ(outcomes.size(), expected.size());
    for (size_t slice = 0; slice < outcomes.size(); slice++) {
        SCOPED_TRACE("slice " + std::to_string(slice));
        EXPECT_EQ(outcomes[slice].result, expected[slice].result);
        EXPECT_EQ(outcomes[slice].ticks, expected[slice].ticks);
        EXPECT_EQ(outcomes[slice].registers.pc, expected[slice].registers.pc);
        EXPECT_EQ(outcomes[slice].registers.a, expected[slice].registers.a);
        EXPECT_EQ(outcomes[slice].registers.x, expected[slice].registers.x);
        EXPECT_EQ(outcomes[slice].registers.p, expected[slice].registers.p);
        EXPECT_EQ(outcomes[slice].registers.s, expected[slice].registers.s);
    }
}

TEST_F(WaitingLoop, AWatchKeptAcrossSlicesEndsEachSliceWhereItEndsWithout) {
    for (const Program& program : PROGRAMS) {
        SCOPED_TRACE(program.name);
        load(program);
        std::vector<Outcome> expected = run_slices({113, 7, 113, 12, 113, 18, 1000, 5, 113}, false);
        load(program);
        expect_same_slices(run_slices({113, 7, 113, 12, 113, 18, 1000, 5, 113}, true), expected);
    }
}

TEST_F(WaitingLoop, AWatchKeptAcrossSlicesFindsTheLoopInTheFirstTurn) {
    const ReadHandlerEntry reads[] = {{0x0000, 0xFFFF, plain_read, nullptr},
                                      {0xFFFFFFFF, 0xFFFFFFFF, nullptr, nullptr}};
    uint32_t reads_in_second_slice[2];
    for (bool keep_watch : {false, true}) {
        load(PROGRAMS[0]);  // LDA $10 / BEQ back
        CpuContext context = registers();
        context.read_handlers = reads;
        start(context);
        plain_memory = bus.memory.data();
        cpu_exec(113);
        handler_calls = 0;
        if (keep_watch) cpu_keep_loop_watch();
        cpu_exec(113);
        reads_in_second_slice[keep_watch] = handler_calls;
    }
    EXPECT_LT(reads_in_second_slice[true], reads_in_second_slice[false]);
}

// What changes the CPU's state between two slices forgets the loop, watch kept or not: a state loaded
// with other memory, an interrupt taken or left waiting, a reset, new marks.
const Program WAIT_WITH_INTERRUPTS = {"CLI / SEI / LDA $10 / BEQ back, the interrupt handler sets $10",
                                      {0x58, 0x78, 0xA5, 0x10, 0xF0, 0xFA, 0x4C, 0x06, 0x80},
                                      0x00,
                                      0x00,
                                      0x00};
uint8_t* flat_memory = nullptr;

TEST_F(WaitingLoop, WhatChangesTheCpuBetweenSlicesForgetsTheLoop) {
    struct Case {
        const char* what;
        void (*between)();
    } cases[] = {
        {"a state with the flag set",
         [] {
             flat_memory[0x0010] = 1;
             CpuContext context;
             cpu_get_context(&context);
             cpu_set_context(&context);
         }},
        {"an interrupt request", [] { cpu_irq(); }},
        {"an NMI", [] { cpu_nmi(); }},
        {"a reset", [] { cpu_reset(); }},
        {"the flag set and its page marked again",
         [] {
             flat_memory[0x0010] = 1;
             cpu_mark_plain_pages(0x00, 0x00, CPU_PAGE_READS | CPU_PAGE_WRITES);
         }},
    };
    for (const Case& test : cases) {
        for (uint32_t first : {100u, 101u, 102u, 103u, 104u, 105u, 106u, 107u, 108u}) {
            SCOPED_TRACE(std::string(test.what) + ", first slice " + std::to_string(first));
            std::vector<Outcome> expected;
            for (bool keep_watch : {false, true}) {
                load(WAIT_WITH_INTERRUPTS);
                flat_memory = bus.memory.data();
                bus.set_word(0xFFFE, 0x9000);
                bus.set_word(0xFFFA, 0x9000);
                bus.set_word(0xFFFC, 0x8000);
                bus.load(0x9000, {0xE6, 0x10, 0x40});  // INC $10 / RTI
                cpu_mark_plain_pages(0x00, 0xFF, CPU_PAGE_READS | CPU_PAGE_WRITES);
                std::vector<Outcome> outcomes = run_slices({first, 113, 113}, keep_watch, test.between);
                if (!keep_watch) {
                    expected = outcomes;
                } else {
                    expect_same_slices(outcomes, expected);
                }
            }
        }
    }
}

}  // namespace
