// Waits on $2002: a read that finds both flags down and no pair half written leaves no trace, so a loop
// polling it is charged in whole turns, and must end where running one instruction at a time ends.
#include "scheduled_machine.h"
#include "test_support.h"

namespace {

// A sprite-0 wait in RAM: BIT $2002 / BVC back, then an endless JMP to itself.
const std::vector<uint8_t> SPRITE0_WAIT = {0x2C, 0x02, 0x20, 0x50, 0xFB, 0x4C, 0x05, 0x03};
constexpr uint16_t PROGRAM_START = 0x0300;

uint32_t status_reads = 0;
uint32_t counting_bus_read(uint32_t address, const ReadHandlerEntry* entry) {
    if ((address & 0xE007) == 0x2002) status_reads++;
    return cpu_bus_read(address, entry);
}

struct Outcome {
    uint16_t pc;
    uint32_t ticks;
    uint8_t write_toggle;
};

class StatusWait : public ScheduledMachine {
protected:
    void start(uint8_t status, uint8_t write_toggle) {
        static const ReadHandlerEntry reads[] = {{0x0000, 0xFFFF, counting_bus_read, nullptr},
                                                 {0xFFFFFFFF, 0xFFFFFFFF, nullptr, nullptr}};
        start_cpu(SPRITE0_WAIT, PROGRAM_START);
        CpuContext context;
        cpu_get_context(&context);
        context.read_handlers = reads;
        cpu_set_context(&context);
        CpuSpace[0x2002] = status;
        ppu_registers.write_toggle = write_toggle;
        cpu_elapsed_ticks(1);
        status_reads = 0;
    }

    static Outcome outcome() {
        CpuContext context;
        cpu_get_context(&context);
        return {context.pc, cpu_elapsed_ticks(0), ppu_registers.write_toggle};
    }

    // One cpu_exec per instruction, so no loop is seen whole; the instruction whose base cost would
    // overrun the budget is not run.
    Outcome run_one_at_a_time(uint8_t status, uint8_t write_toggle, uint32_t budget) {
        start(status, write_toggle);
        uint32_t used = 0;
        while (used < budget) {
            uint32_t cost = run_next_instruction(budget - used);
            if (cost == 0) break;
            used += cost;
        }
        return outcome();
    }

    Outcome run_whole(uint8_t status, uint8_t write_toggle, uint32_t budget) {
        start(status, write_toggle);
        cpu_exec(budget);
        return outcome();
    }
};

TEST_F(StatusWait, EndsWhereRunningOneInstructionAtATimeEnds) {
    struct Case {
        const char* name;
        uint8_t status;
        uint8_t write_toggle;
    } cases[] = {
        {"flags down, no pair half written", 0x00, 1},
        {"half a pair written: the first read restarts it", 0x00, 2},
        {"sprite 0 hit up: the wait ends", STATUS_SPRITE0_HIT, 1},
        {"vertical blank up, taken by the first read", STATUS_VERTICAL_BLANK, 1},
        {"sprite overflow only: not what the wait looks at", STATUS_SPRITE_OVERFLOW, 1},
    };
    for (const Case& test : cases) {
        for (uint32_t budget : {20u, 113u, 300u}) {
            SCOPED_TRACE(std::string(test.name) + ", budget " + std::to_string(budget));
            Outcome expected = run_one_at_a_time(test.status, test.write_toggle, budget);
            uint8_t expected_status = CpuSpace[0x2002];
            Outcome whole = run_whole(test.status, test.write_toggle, budget);
            EXPECT_EQ(whole.pc, expected.pc);
            EXPECT_EQ(whole.ticks, expected.ticks);
            EXPECT_EQ(whole.write_toggle, expected.write_toggle);
            EXPECT_EQ(CpuSpace[0x2002], expected_status);
        }
    }
}

TEST_F(StatusWait, AWaitWithNothingToReportIsChargedWhole) {
    // 7 cycles a turn: 16 reads of $2002 in 113 cycles when run turn by turn.
    run_whole(0x00, 1, 113);
    EXPECT_LT(status_reads, 6u);
    // The read that restarts a half-written pair leaves a trace; the turns after it are charged.
    run_whole(0x00, 2, 113);
    EXPECT_LT(status_reads, 7u);
}

}  // namespace
