// The joypad ports: the buttons read out in order after the strobe falls, each port's own strobe, the high
// byte of open ports, and an index from a loaded state kept in range.
#include <gtest/gtest.h>

#include <cstring>

#include "input/joypad.h"
#include "machine/machine.h"
#include "machine/ppu.h"
#include "machine/ppu_registers.h"
#include "memory_fixture.h"

namespace {

class Joypad : public MemoryFixture {
protected:
    void SetUp() override {
        MemoryFixture::SetUp();
        ppu_registers_power_on();
        std::memset(&joypad_state, 0, sizeof joypad_state);
    }

    static uint8_t read1() { return static_cast<uint8_t>(cpu_bus_read(0x4016, nullptr)); }
    static void strobe(uint8_t value) { cpu_bus_write(0x4016, value, nullptr); }
};

}  // namespace

TEST_F(Joypad, ReadOutGivesTheButtonsInOrderThenStartsAgain) {
    joypad_state.pad1_buttons = 0x09;  // A and Start
    strobe(1);
    strobe(0);
    const uint8_t expected[9] = {1, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 9; i++) EXPECT_EQ(read1(), expected[i]) << "read " << i;
}

TEST_F(Joypad, OnlyAFallingStrobeRestarts) {
    joypad_state.pad1_buttons = 0x01;
    struct Case {
        uint8_t first;
        uint8_t second;
        bool restarts;
    } cases[] = {{1, 0, true}, {1, 1, false}, {0, 0, false}, {0, 1, false}, {3, 2, true}};
    for (const Case& c : cases) {
        strobe(c.first);
        read1();
        read1();
        strobe(c.second);
        EXPECT_EQ(ppu_registers.pad1_index, c.restarts ? 0 : 2) << int(c.first) << "," << int(c.second);
        EXPECT_EQ(CpuSpace[0x4016], c.second);
        ppu_registers.pad1_index = 0;
    }
}

TEST_F(Joypad, EachPortHasItsOwnStrobe) {
    cpu_bus_write(0x4017, 1, nullptr);
    for (int i = 0; i < 3; i++) EXPECT_EQ(cpu_bus_read(0x4017, nullptr), 0u);
    EXPECT_EQ(ppu_registers.pad2_index, 3);
    strobe(1);
    strobe(0);
    EXPECT_EQ(ppu_registers.pad2_index, 3);
    cpu_bus_write(0x4017, 0, nullptr);
    EXPECT_EQ(ppu_registers.pad2_index, 0);
}

TEST_F(Joypad, OpenPortsAnswerWithTheirHighByte) {
    EXPECT_EQ(joypad_read(0x4014), 0x40);
    EXPECT_EQ(joypad_read(0x4018), 0x40);
    EXPECT_EQ(ppu_registers.pad1_index, 0);
}

TEST_F(Joypad, AnIndexFromALoadedStateStaysInRange) {
    joypad_state.pad1_buttons = 0x02;
    ppu_registers.pad1_index = 0x41;  // bit 1 after masking
    EXPECT_EQ(read1(), 1);
    EXPECT_EQ(ppu_registers.pad1_index, 2);
}
