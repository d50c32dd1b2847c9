#include "machine/ppu.h"
#include "mapper_fixture.h"

using DiscreteBoard = MapperTest;

TEST_F(DiscreteBoard, NromMirrorsOneUnitAndDropsWrites) {
    ASSERT_EQ(install(0, 1, 1), 1);
    EXPECT_EQ(program_units(0x8000, 0x8000), concatenate(unit_run(0, 16), unit_run(0, 16)));
    EXPECT_EQ(character_units(0, 0x2000), unit_run(0, 8));
    std::vector<uint8_t> before = cpu_space;
    for (uint32_t address : {0x8000u, 0xA5A5u, 0xFFFFu}) {
        cpu_write(address, 0x01);
    }
    EXPECT_EQ(cpu_space, before);
}

TEST_F(DiscreteBoard, NromOfTwoUnitsShowsBoth) {
    ASSERT_EQ(install(0, 2, 1), 1);
    EXPECT_EQ(program_units(0x8000, 0x8000), unit_run(0, 32));
}

TEST_F(DiscreteBoard, BoardsWithoutCharacterRomRunTheirPatternTablesAsRam) {
    for (int number : {0, 2, 3, 11}) {
        SetUp();
        ASSERT_EQ(install(number, 2, 0), 1);
        EXPECT_EQ(cartridge_info.chr_banks, 0);
        EXPECT_EQ(character_units(0, 0x2000), std::vector<int>(8, UNTOUCHED_UNIT)) << "mapper " << number;
    }
}

TEST_F(DiscreteBoard, UnromSwitchesTheLowerSlotFromAnyPage) {
    ASSERT_EQ(install(2, 8, 0), 1);
    EXPECT_EQ(program_units(0x8000, 0x4000), bank_units(0, 16384));
    EXPECT_EQ(program_units(0xC000, 0x4000), bank_units(7, 16384));
    struct Case {
        uint32_t address;
        uint8_t value;
        int bank;
    } cases[] = {
        {0x8000, 0x07, 7},  // the last bank, shown in both slots
        {0x9ABC, 0x0A, 2},  // beyond the image: wraps through the mask
        {0xC000, 0x03, 3},
        {0xFFFF, 0x01, 1},
    };
    for (const Case& c : cases) {
        cpu_write(c.address, c.value);
        EXPECT_EQ(program_units(0x8000, 0x4000), bank_units(c.bank, 16384)) << std::hex << c.address;
        EXPECT_EQ(program_units(0xC000, 0x4000), bank_units(7, 16384));
    }
}

TEST_F(DiscreteBoard, CnromSwitchesTheCharacterBank) {
    ASSERT_EQ(install(3, 2, 4), 1);  // 32 KB of character ROM
    EXPECT_EQ(character_units(0, 0x2000), bank_units(0, 8192));
    cpu_write(0x8000, 3);
    EXPECT_EQ(character_units(0, 0x2000), bank_units(3, 8192));
    cpu_write(0xE000, 5);
    EXPECT_EQ(character_units(0, 0x2000), bank_units(1, 8192));
    EXPECT_EQ(program_units(0x8000, 0x8000), unit_run(0, 32));
}

TEST_F(DiscreteBoard, AoromSwitchesAllOfTheProgramAndTheSingleScreen) {
    ASSERT_EQ(install(7, 16, 1, 0x01), 1);  // 256 KB; the character ROM is never used
    EXPECT_EQ(cartridge_info.chr_banks, 0);
    EXPECT_EQ(character_units(0, 0x2000), std::vector<int>(8, UNTOUCHED_UNIT));
    EXPECT_EQ(cartridge_info.mirroring, MIRRORING_VERTICAL);
    EXPECT_EQ(program_units(0x8000, 0x8000), bank_units(0, 32768));
    struct Case {
        uint8_t value;
        int bank;
        int32_t mirroring;
        uint32_t single_screen_base;
    } cases[] = {
        {0x13, 3, MIRRORING_SINGLE_2400, 0x2400},
        {0x0F, 7, MIRRORING_SINGLE_2000, 0x2000},
        {0x1A, 2, MIRRORING_SINGLE_2400, 0x2400},
    };
    for (const Case& c : cases) {
        cpu_write(0xB000, c.value);
        EXPECT_EQ(program_units(0x8000, 0x8000), bank_units(c.bank, 32768)) << int{c.value};
        EXPECT_EQ(cartridge_info.mirroring, c.mirroring);
        EXPECT_EQ(ppu_registers.single_screen_base, c.single_screen_base);
    }
    EXPECT_EQ(character_units(0, 0x2000), std::vector<int>(8, UNTOUCHED_UNIT));
}

TEST_F(DiscreteBoard, Mapper11SelectsProgramAndCharacterInOneWrite) {
    ASSERT_EQ(install(11, 4, 4), 1);
    EXPECT_EQ(program_units(0x8000, 0x8000), bank_units(0, 32768));
    EXPECT_EQ(character_units(0, 0x2000), bank_units(0, 8192));
    cpu_write(0x8000, 0x21);
    EXPECT_EQ(program_units(0x8000, 0x8000), bank_units(1, 32768));
    EXPECT_EQ(character_units(0, 0x2000), bank_units(2, 8192));
}

TEST_F(DiscreteBoard, StateFilesHoldNoBytesOfTheirOwn) {
    for (int number : {0, 2, 3, 7, 11}) {
        ASSERT_EQ(install(number, 4, 4), 1);
        uint8_t area[MAPPER_STATE_SIZE];
        std::fill(std::begin(area), std::end(area), 0x10);
        mapper_hooks.save_state(area);
        EXPECT_EQ(std::count(std::begin(area), std::end(area), 0x10), MAPPER_STATE_SIZE) << "mapper " << number;
        // Their banks return with the memories alone: loading changes nothing that was read back.
        std::vector<uint8_t> saved_cpu = cpu_space, saved_ppu = ppu_space;
        mapper_hooks.load_state(area);
        EXPECT_EQ(cpu_space, saved_cpu);
        EXPECT_EQ(ppu_space, saved_ppu);
    }
}
