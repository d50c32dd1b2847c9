// VRC2 and VRC4: the address lines of each variant, the program windows and swap mode, the mirroring and
// the interrupt counter in both modes.
#include "machine/machine.h"
#include "machine/ppu.h"
#include "mapper_fixture.h"

namespace {

constexpr int32_t BACKGROUND_ON = 0x08;

class VrcBoard : public MapperTest {
protected:
    // An NES 2.0 header names the submapper; submapper 0 leaves the board to its address heuristics.
    int install_variant(int32_t number, int submapper) {
        load_cartridge(16, 32);
        cartridge_info.header[7] = 0x08;
        cartridge_info.header[8] = static_cast<uint8_t>(submapper << 4);
        cartridge_info.mapper = number;
        return mapper_install(number);
    }
    // The steps of `count` slices that asked for an interrupt.
    std::vector<int> requests(int count) {
        std::vector<int> steps;
        for (int step = 1; step <= count; step++) {
            if (mapper_hooks.scanline(step % 262, BACKGROUND_ON) != 0) steps.push_back(step);
        }
        return steps;
    }
};

}  // namespace

// Each variant selects the register of a page with two address lines of its own: written at the
// addresses of its registers 1, 2 and 3, character bank 1 gets its low and high bits and bank 0 its high.
TEST_F(VrcBoard, EachVariantDecodesItsOwnAddressLines) {
    struct Case {
        int32_t number;
        int submapper;
        uint16_t offsets[3];  // of registers 1, 2 and 3 within a page
        bool halved;
    } cases[] = {
        {21, 0, {0x002, 0x004, 0x006}, false}, {21, 0, {0x040, 0x080, 0x0C0}, false},
        {21, 1, {0x002, 0x004, 0x006}, false}, {21, 2, {0x040, 0x080, 0x0C0}, false},
        {22, 0, {0x002, 0x001, 0x003}, true},  {23, 0, {0x001, 0x002, 0x003}, false},
        {23, 0, {0x004, 0x008, 0x00C}, false}, {23, 1, {0x001, 0x002, 0x003}, false},
        {23, 2, {0x004, 0x008, 0x00C}, false}, {23, 3, {0x001, 0x002, 0x003}, false},
        {25, 0, {0x002, 0x001, 0x003}, false}, {25, 0, {0x008, 0x004, 0x00C}, false},
        {25, 1, {0x002, 0x001, 0x003}, false}, {25, 2, {0x008, 0x004, 0x00C}, false},
        {25, 3, {0x002, 0x001, 0x003}, false},
    };
    for (const Case& c : cases) {
        SetUp();
        ASSERT_EQ(install_variant(c.number, c.submapper), 1) << c.number;
        cpu_write(0xB000, 0x07);                 // bank 0, low bits
        cpu_write(0xB000 | c.offsets[0], 0x01);  // bank 0, high bits: 0x17
        cpu_write(0xB000 | c.offsets[1], 0x05);  // bank 1, low bits
        cpu_write(0xB000 | c.offsets[2], 0x02);  // bank 1, high bits: 0x25
        int bank0 = c.halved ? 0x17 >> 1 : 0x17;
        int bank1 = c.halved ? 0x25 >> 1 : 0x25;
        EXPECT_EQ(character_units(0, 0x800), concatenate(unit_run(bank0, 1), unit_run(bank1, 1)))
            << "mapper " << c.number << " submapper " << c.submapper << " offsets " << c.offsets[0];
    }
}

TEST_F(VrcBoard, ASubmapperLeavesTheOtherVariantsLinesUnheard) {
    ASSERT_EQ(install_variant(21, 1), 1);  // VRC4a: A1 and A2
    cpu_write(0xB000, 0x03);
    cpu_write(0xB040, 0x05);  // A6 is no select line here: bank 0's low bits again
    EXPECT_EQ(character_units(0, 0x400), unit_run(5, 1));
}

TEST_F(VrcBoard, ProgramWindowsAndTheSwapMode) {
    ASSERT_EQ(install_variant(23, 0), 1);  // 256 KB: 8 KB banks 0-31
    EXPECT_EQ(program_units(0x8000, 0x8000),
              concatenate(concatenate(bank_units(0, 8192), bank_units(1, 8192)),
                          concatenate(bank_units(30, 8192), bank_units(31, 8192))));
    cpu_write(0x8000, 5);
    cpu_write(0xA000, 9);
    EXPECT_EQ(program_units(0x8000, 0x4000), concatenate(bank_units(5, 8192), bank_units(9, 8192)));
    cpu_write(0x9002, 0x02);  // swap: $8000 fixed to the second-to-last bank, $C000 switched
    EXPECT_EQ(program_units(0x8000, 0x2000), bank_units(30, 8192));
    EXPECT_EQ(program_units(0xC000, 0x2000), bank_units(5, 8192));
    EXPECT_EQ(program_units(0xE000, 0x2000), bank_units(31, 8192));
}

TEST_F(VrcBoard, Mirroring) {
    struct Case {
        int32_t number;
        uint8_t value;
        int mirroring;
    } cases[] = {
        {25, 0, MIRRORING_VERTICAL},    {25, 1, MIRRORING_HORIZONTAL}, {25, 2, MIRRORING_SINGLE_2000},
        {25, 3, MIRRORING_SINGLE_2400}, {22, 2, MIRRORING_VERTICAL},   {22, 3, MIRRORING_HORIZONTAL},
    };
    for (const Case& c : cases) {
        SetUp();
        ASSERT_EQ(install_variant(c.number, 0), 1);
        cpu_write(0x9000, c.value);
        EXPECT_EQ(cartridge_info.mirroring, c.mirroring)
            << "mapper " << c.number << " value " << int{c.value};
    }
}

// The counter counts up from the latch and pulls the interrupt line on passing $FF. In cycle mode it is
// clocked every CPU cycle; in scanline mode by a prescaler of three dots a cycle, once every 341 dots, so
// the n-th overflow of a counter of period p comes ceil(n * p * 341 / 3) cycles after it was turned on.
TEST_F(VrcBoard, InterruptCounterInBothModes) {
    struct Case {
        const char* name;
        uint8_t control;  // with the enable-after-acknowledge bit, so that it counts on
        int period;
        int dots_per_clock;
    } cases[] = {
        {"scanline mode, every 30 lines", 0x03, 30, 341},
        {"cycle mode, every 256 cycles", 0x07, 256, 3},
    };
    for (const Case& c : cases) {
        SetUp();
        ASSERT_EQ(install_variant(21, 0), 1);
        machine_cycles = 5000;
        uint8_t latch = static_cast<uint8_t>(256 - c.period);
        cpu_write(0xF000, latch & 0x0F);  // VRC4a: registers 1-3 of a page at +2, +4 and +6
        cpu_write(0xF002, latch >> 4);
        cpu_write(0xF004, c.control);
        for (int n = 1; n <= 3; n++) {
            uint32_t due = 5000 + static_cast<uint32_t>((n * c.period * c.dots_per_clock + 2) / 3);
            EXPECT_EQ(mapper_hooks.cycles_until_interrupt(machine_cycles), due - machine_cycles)
                << c.name << n;
            EXPECT_FALSE(mapper_hooks.interrupt_line(due - 1)) << c.name << ", overflow " << n;
            EXPECT_TRUE(mapper_hooks.interrupt_line(due)) << c.name << ", overflow " << n;
            machine_cycles = due;
            cpu_write(0xF006, 0);  // acknowledge
            EXPECT_FALSE(mapper_hooks.interrupt_line(due)) << c.name << ", overflow " << n;
        }
    }
    machine_cycles = 0;
}

TEST_F(VrcBoard, AcknowledgeRestoresTheEnableAfterAcknowledgeBit) {
    struct Case {
        uint8_t control;
        bool counting_after;
    } cases[] = {{0x07, true}, {0x06, false}};
    for (const Case& c : cases) {
        SetUp();
        ASSERT_EQ(install_variant(21, 0), 1);
        machine_cycles = 1000;
        cpu_write(0xF000, 0x0F);
        cpu_write(0xF002, 0x0F);  // latch $FF, cycle mode: an overflow every cycle
        cpu_write(0xF004, c.control);
        EXPECT_TRUE(mapper_hooks.interrupt_line(1001));
        machine_cycles = 1001;
        cpu_write(0xF006, 0);
        EXPECT_FALSE(mapper_hooks.interrupt_line(1001));
        EXPECT_EQ(mapper_hooks.interrupt_line(1003), c.counting_after) << "control " << int{c.control};
    }
    machine_cycles = 0;
}

TEST_F(VrcBoard, Vrc2HasNoCounter) {
    ASSERT_EQ(install_variant(22, 0), 1);
    cpu_write(0xF000, 0x0F);
    cpu_write(0xF002, 0x0F);
    cpu_write(0xF001, 0x06);
    EXPECT_EQ(mapper_hooks.cycles_until_interrupt(0), MAPPER_NO_INTERRUPT);
    EXPECT_FALSE(mapper_hooks.interrupt_line(100000));
}
