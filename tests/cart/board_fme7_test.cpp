// FME-7: the cycle counter's interrupt at the cycle it comes, counted from a write made midway.
#include "machine/machine.h"
#include "mapper_fixture.h"

namespace {

class Fme7Board : public MapperTest {
protected:
    void SetUp() override {
        MapperTest::SetUp();
        ASSERT_EQ(install(69, 8, 16), 1);
    }
    void TearDown() override {
        machine_cycles = 0;
        MapperTest::TearDown();
    }
    void command(uint8_t number, uint8_t value) {
        cpu_write(0x8000, number);
        cpu_write(0xA000, value);
    }
};

}  // namespace

// The counter runs down once a cycle: set to n, it passes zero n + 1 cycles later, pulls the line when
// the interrupt is enabled, and holds it until the control is written.
TEST_F(Fme7Board, CounterInterruptToTheCycle) {
    struct Case {
        const char* name;
        uint8_t control;
        bool asks;
    } cases[] = {
        {"counting, interrupt on", 0x81, true}, {"counting only", 0x80, false}, {"stopped", 0x01, false}};
    for (const Case& c : cases) {
        SetUp();
        machine_cycles = 7000;
        command(0x0E, 100);
        command(0x0F, 0);
        command(0x0D, c.control);
        if (c.asks) {
            EXPECT_EQ(mapper_hooks.cycles_until_interrupt(7000), 101u) << c.name;
        }
        EXPECT_FALSE(mapper_hooks.interrupt_line(7100)) << c.name;
        EXPECT_EQ(mapper_hooks.interrupt_line(7101), c.asks) << c.name;
        EXPECT_EQ(mapper_hooks.interrupt_line(7500), c.asks) << c.name;  // held
        machine_cycles = 7500;
        command(0x0D, c.control);  // acknowledges
        EXPECT_FALSE(mapper_hooks.interrupt_line(7500)) << c.name;
    }
}

TEST_F(Fme7Board, ACounterWrittenMidwayCountsFromTheWrite) {
    machine_cycles = 1000;
    command(0x0E, 0xFF);
    command(0x0F, 0xFF);
    command(0x0D, 0x81);
    machine_cycles = 1500;  // 500 cycles run, then a new count
    command(0x0E, 9);
    command(0x0F, 0);
    EXPECT_EQ(mapper_hooks.cycles_until_interrupt(1500), 10u);
    EXPECT_TRUE(mapper_hooks.interrupt_line(1510));
}
