#include "machine/ppu.h"
#include "mapper_fixture.h"

namespace {

constexpr int32_t BACKGROUND_ON = 0x08;
constexpr int32_t SPRITES_ON = 0x10;

struct Mmc3Counter {
    int counter, latch, enable;
};

class Mmc3Board : public MapperTest {
protected:
    void SetUp() override {
        MapperTest::SetUp();
        ASSERT_EQ(install(4, 8, 16), 1);  // 128 KB of program, 128 KB of character ROM
    }
    std::vector<int> program_bank(uint32_t address) { return program_units(address, 0x2000); }
    Mmc3Counter saved_counter() {
        uint8_t area[MAPPER_STATE_SIZE] = {};
        mapper_hooks.save_state(area);
        return {area[0], area[1], area[2]};
    }
    // Lines 1-261 and then 0 of the next frame, as the scheduler advances them; the lines that asked.
    std::vector<int> run_frame(int32_t ppu_mask) {
        std::vector<int> requests;
        for (int line = 1; line <= 262; line++) {
            if (mapper_hooks.scanline(line % 262, ppu_mask) != 0) {
                requests.push_back(line);
            }
        }
        return requests;
    }
    void start_counter(uint8_t latch) {
        cpu_write(0xC001, latch);
        cpu_write(0xE000, 0);  // reload now
        cpu_write(0xE001, 0);
    }
};

}  // namespace

TEST_F(Mmc3Board, PowersUpWithTheLastBanksFixed) {
    EXPECT_EQ(program_bank(0x8000), bank_units(0, 8192));
    EXPECT_EQ(program_bank(0xA000), bank_units(1, 8192));
    EXPECT_EQ(program_bank(0xC000), bank_units(14, 8192));
    EXPECT_EQ(program_bank(0xE000), bank_units(15, 8192));
    EXPECT_EQ(character_units(0, 0x2000), unit_run(0, 8));
    EXPECT_EQ(cartridge_info.mirroring, MIRRORING_HORIZONTAL);
    Mmc3Counter counter = saved_counter();
    EXPECT_EQ(counter.counter, 0);
    EXPECT_EQ(counter.latch, 0);
    EXPECT_EQ(counter.enable, 0);
}

TEST_F(Mmc3Board, BankDataFillsTheRegisterThatBankSelectNames) {
    struct Case {
        uint8_t select;
        uint8_t data;
        bool program;
        uint32_t address;
        std::vector<int> units;
    } cases[] = {
        {0x06, 5, true, 0x8000, bank_units(5, 8192)},
        {0x46, 5, true, 0xC000, bank_units(5, 8192)},
        {0x07, 9, true, 0xA000, bank_units(9, 8192)},
        {0x47, 9, true, 0xA000, bank_units(9, 8192)},
        {0x00, 9, false, 0x0000, unit_run(8, 2)},  // a 1 KB number; its low bit is dropped
        {0x01, 4, false, 0x0800, unit_run(4, 2)},
        {0x02, 3, false, 0x1000, unit_run(3, 1)},
        {0x03, 7, false, 0x1400, unit_run(7, 1)},
        {0x04, 11, false, 0x1800, unit_run(11, 1)},
        {0x05, 13, false, 0x1C00, unit_run(13, 1)},
        {0x80, 9, false, 0x1000, unit_run(8, 2)},
        {0x81, 4, false, 0x1800, unit_run(4, 2)},
        {0x82, 3, false, 0x0000, unit_run(3, 1)},
        {0x83, 7, false, 0x0400, unit_run(7, 1)},
        {0x84, 11, false, 0x0800, unit_run(11, 1)},
        {0x85, 130, false, 0x0C00, unit_run(2, 1)},  // past the 128 KB image: wraps
    };
    for (const Case& c : cases) {
        SetUp();
        cpu_write(0x8000, c.select);
        cpu_write(0x8001, c.data);
        uint32_t length = static_cast<uint32_t>(c.units.size()) * 1024;
        if (c.program) {
            EXPECT_EQ(program_units(c.address, length), c.units) << "select " << std::hex << int{c.select};
        } else {
            EXPECT_EQ(character_units(c.address, length), c.units) << "select " << std::hex << int{c.select};
        }
    }
}

TEST_F(Mmc3Board, ProgramModeSwapsTheSwitchableAndTheFixedBank) {
    cpu_write(0x8000, 0x46);
    cpu_write(0x8001, 5);
    EXPECT_EQ(program_bank(0x8000), bank_units(14, 8192));
    EXPECT_EQ(program_bank(0xC000), bank_units(5, 8192));
    cpu_write(0x8000, 0x06);  // bank select alone moves both
    EXPECT_EQ(program_bank(0x8000), bank_units(5, 8192));
    EXPECT_EQ(program_bank(0xC000), bank_units(14, 8192));
    EXPECT_EQ(program_bank(0xE000), bank_units(15, 8192));
}

TEST_F(Mmc3Board, CharacterModeAppliesOnlyToLaterDataWrites) {
    cpu_write(0x8000, 0x02);
    cpu_write(0x8001, 20);
    std::vector<int> before = character_units(0, 0x2000);
    cpu_write(0x8000, 0x82);
    EXPECT_EQ(character_units(0, 0x2000), before);
}

TEST_F(Mmc3Board, OnlyTheEvenPagesHaveRegisters) {
    cpu_write(0x8002, 0x07);  // even: bank select
    cpu_write(0x8003, 3);     // odd: bank data
    EXPECT_EQ(program_bank(0xA000), bank_units(3, 8192));
    std::vector<uint8_t> before = cpu_space;
    for (uint32_t address : {0x9000u, 0x9001u, 0xB000u, 0xD000u, 0xD001u, 0xF000u, 0xF001u}) {
        cpu_write(address, 0x06);
        cpu_write(address, 0x01);
    }
    EXPECT_EQ(cpu_space, before);
    for (int page : {9, 11, 13, 15}) {
        EXPECT_EQ(mapper_hooks.page_write_handlers[page], nullptr) << "page " << page;
    }
}

TEST_F(Mmc3Board, MirroringRegister) {
    cpu_write(0xA000, 1);
    EXPECT_EQ(cartridge_info.mirroring, MIRRORING_HORIZONTAL);
    cpu_write(0xA000, 0);
    EXPECT_EQ(cartridge_info.mirroring, MIRRORING_VERTICAL);
    cpu_write(0xA001, 1);  // the odd address changes nothing
    cpu_write(0xA001, 0x80);
    EXPECT_EQ(cartridge_info.mirroring, MIRRORING_VERTICAL);
    EXPECT_EQ(ppu_mirroring_mode, MIRRORING_VERTICAL);
}

TEST_F(Mmc3Board, ScanlineCounter) {
    std::vector<int> every_tenth_line;
    for (int line = 10; line <= 230; line += 10) {
        every_tenth_line.push_back(line);
    }
    struct Case {
        const char* name;
        uint8_t latch;
        bool enabled;
        int32_t ppu_mask;
        std::vector<int> requests;
    } cases[] = {
        {"latch 10, background on", 10, true, BACKGROUND_ON, every_tenth_line},
        {"latch 10, sprites on", 10, true, SPRITES_ON, every_tenth_line},
        {"latch 10, picture off", 10, true, 0x06, {}},
        {"latch 10, disabled", 10, false, BACKGROUND_ON, {}},
        {"latch 0", 0, true, BACKGROUND_ON, {}},
        {"latch 1", 1, true, BACKGROUND_ON, unit_run(1, 239)},
    };
    for (const Case& c : cases) {
        SetUp();
        start_counter(c.latch);
        if (!c.enabled) {
            cpu_write(0xE000, 0);
        }
        mapper_hooks.scanline(0, c.ppu_mask);
        EXPECT_EQ(run_frame(c.ppu_mask), c.requests) << c.name;
        EXPECT_EQ(run_frame(c.ppu_mask), c.requests) << c.name << ", second frame";
    }
}

TEST_F(Mmc3Board, TheCounterStandsStillUnlessCounting) {
    start_counter(10);
    mapper_hooks.scanline(0, BACKGROUND_ON);
    mapper_hooks.scanline(1, BACKGROUND_ON);
    mapper_hooks.scanline(2, BACKGROUND_ON);
    EXPECT_EQ(saved_counter().counter, 8);
    for (int line = 3; line < 100; line++) {
        mapper_hooks.scanline(line, 0);  // picture off
    }
    EXPECT_EQ(saved_counter().counter, 8);
    cpu_write(0xE000, 0);  // disable: reloads from the latch
    EXPECT_EQ(saved_counter().counter, 10);
    cpu_write(0xC000, 4);
    for (int line = 100; line < 200; line++) {
        mapper_hooks.scanline(line, BACKGROUND_ON);
    }
    EXPECT_EQ(saved_counter().counter, 4);
    mapper_hooks.scanline(0, BACKGROUND_ON);  // line 0 reloads even while disabled
    EXPECT_EQ(saved_counter().counter, 10);
}

TEST_F(Mmc3Board, WritingOneToTheCounterAsksAtTheNextCountedLine) {
    start_counter(50);
    mapper_hooks.scanline(0, BACKGROUND_ON);
    for (int line = 1; line <= 20; line++) {
        ASSERT_EQ(mapper_hooks.scanline(line, BACKGROUND_ON), 0);
    }
    cpu_write(0xC000, 1);
    EXPECT_EQ(mapper_hooks.scanline(21, 0), 0);  // picture off: not a counted line
    EXPECT_NE(mapper_hooks.scanline(22, BACKGROUND_ON), 0);
    EXPECT_EQ(saved_counter().counter, 50);
}

TEST_F(Mmc3Board, LoadingRecoversTheSwitchableAndFixedBanksFromTheMemory) {
    struct Case {
        uint8_t saved_mode;
        uint8_t later_mode;
        uint32_t switchable_after;
        uint32_t fixed_after;
    } cases[] = {
        {0x06, 0x46, 0xC000, 0x8000},
        {0x46, 0x06, 0x8000, 0xC000},
    };
    for (const Case& c : cases) {
        SetUp();
        cpu_write(0xC001, 33);
        cpu_write(0xE001, 0);
        cpu_write(0x8000, c.saved_mode);
        cpu_write(0x8001, 5);
        uint8_t area[MAPPER_STATE_SIZE] = {};
        mapper_hooks.save_state(area);
        std::vector<uint8_t> saved_cpu = cpu_space;
        cpu_write(0x8001, 9);  // play on with another bank, then load
        cpu_write(0xC001, 2);
        cpu_space = saved_cpu;
        mapper_hooks.load_state(area);
        Mmc3Counter counter = saved_counter();
        EXPECT_EQ(counter.latch, 33);
        EXPECT_EQ(counter.enable, 1);
        // Changing the mode places r6 and fixed_bank again: both must be the loaded ones.
        cpu_write(0x8000, c.later_mode);
        EXPECT_EQ(program_bank(c.switchable_after), bank_units(5, 8192)) << "mode " << int{c.saved_mode};
        EXPECT_EQ(program_bank(c.fixed_after), bank_units(14, 8192)) << "mode " << int{c.saved_mode};
    }
}
