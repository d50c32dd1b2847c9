// MMC3 and TxSROM: bank select and bank data, the program and character modes, the registers' pages and
// the line counter with its interrupt.

#include "cpu/cpu.h"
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
        CpuContext takes_interrupts{};    // interrupt-disable flag clear
        cpu_set_context(&takes_interrupts);
    }
    std::vector<int> program_bank(uint32_t address) { return program_units(address, 0x2000); }
    Mmc3Counter saved_counter() {
        uint8_t area[MAPPER_STATE_SIZE] = {};
        mapper_hooks.save_state(area);
        return {area[0], area[1], area[2]};
    }
    // The steps of one frame, 0 (after the pre-render line) to 261, as the scheduler makes them; the
    // steps that asked for an interrupt, each acknowledged as a game's handler does ($E000, $E001).
    std::vector<int> run_frame(int32_t ppu_mask) {
        std::vector<int> requests;
        for (int line = 0; line < 262; line++) {
            if (mapper_hooks.scanline(line, ppu_mask) != 0) {
                requests.push_back(line);
                cpu_write(0xE000, 0);
                cpu_write(0xE001, 0);
            }
        }
        return requests;
    }
    // What a game writes in vertical blank: the latch, a reload, and the interrupt on.
    void start_counter(uint8_t latch) {
        cpu_write(0xC000, latch);
        cpu_write(0xC001, 0);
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
        {0x06, 5, true, 0x8000, bank_units(5, 8192)}, {0x46, 5, true, 0xC000, bank_units(5, 8192)},
        {0x07, 9, true, 0xA000, bank_units(9, 8192)}, {0x47, 9, true, 0xA000, bank_units(9, 8192)},
        {0x00, 9, false, 0x0000, unit_run(8, 2)},  // a 1 KB number; its low bit is dropped
        {0x01, 4, false, 0x0800, unit_run(4, 2)},     {0x02, 3, false, 0x1000, unit_run(3, 1)},
        {0x03, 7, false, 0x1400, unit_run(7, 1)},     {0x04, 11, false, 0x1800, unit_run(11, 1)},
        {0x05, 13, false, 0x1C00, unit_run(13, 1)},   {0x80, 9, false, 0x1000, unit_run(8, 2)},
        {0x81, 4, false, 0x1800, unit_run(4, 2)},     {0x82, 3, false, 0x0000, unit_run(3, 1)},
        {0x83, 7, false, 0x0400, unit_run(7, 1)},     {0x84, 11, false, 0x0800, unit_run(11, 1)},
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

// The board keeps the six numbers and routes them by the mode bit, so changing the mode alone swaps the
// 2 KB and 1 KB halves of the pattern tables.
TEST_F(Mmc3Board, CharacterModeSwapsTheKeptBanksAtOnce) {
    const uint8_t banks[6] = {8, 11, 20, 21, 22, 23};
    for (int bank_register = 0; bank_register < 6; bank_register++) {
        cpu_write(0x8000, static_cast<uint8_t>(bank_register));
        cpu_write(0x8001, banks[bank_register]);
    }
    std::vector<int> mode0 = {8, 9, 10, 11, 20, 21, 22, 23};
    std::vector<int> mode1 = {20, 21, 22, 23, 8, 9, 10, 11};
    EXPECT_EQ(character_units(0, 0x2000), mode0);
    cpu_write(0x8000, 0x86);
    EXPECT_EQ(character_units(0, 0x2000), mode1);
    cpu_write(0x8000, 0x06);
    EXPECT_EQ(character_units(0, 0x2000), mode0);
}

TEST_F(Mmc3Board, TheKeptBanksStartAsThePowerOnWindows) {
    cpu_write(0x8000, 0xC0);  // both modes changed before any bank was written
    EXPECT_EQ(character_units(0, 0x2000), concatenate(unit_run(4, 4), unit_run(0, 4)));
    EXPECT_EQ(program_bank(0x8000), bank_units(14, 8192));
    EXPECT_EQ(program_bank(0xA000), bank_units(1, 8192));
    EXPECT_EQ(program_bank(0xC000), bank_units(0, 8192));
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

// Counted steps are 0 (the pre-render line) and 1-240 (lines 0-239): reloaded at step 0, the counter
// reaches 0 after `latch` more lines and is reloaded on the next one, so requests come every latch + 1.
TEST_F(Mmc3Board, ScanlineCounter) {
    auto every = [](int first, int period) {
        std::vector<int> steps;
        for (int step = first; step <= 240; step += period) steps.push_back(step);
        return steps;
    };
    struct Case {
        const char* name;
        uint8_t latch;
        bool enabled;
        int32_t ppu_mask;
        std::vector<int> requests;
    } cases[] = {
        {"latch 10, background on", 10, true, BACKGROUND_ON, every(10, 11)},
        {"latch 10, sprites on", 10, true, SPRITES_ON, every(10, 11)},
        {"latch 10, picture off", 10, true, 0x06, {}},
        {"latch 10, disabled", 10, false, BACKGROUND_ON, {}},
        {"latch 1", 1, true, BACKGROUND_ON, every(1, 2)},
        {"latch 0: every counted line", 0, true, BACKGROUND_ON, every(0, 1)},
    };
    for (const Case& c : cases) {
        SetUp();
        for (int frame = 0; frame < 2; frame++) {
            start_counter(c.latch);
            if (!c.enabled) {
                cpu_write(0xE000, 0);
            }
            EXPECT_EQ(run_frame(c.ppu_mask), c.requests) << c.name << ", frame " << frame;
        }
    }
}

// The board holds its interrupt line until $E000: unacknowledged, it asks again at each counted line,
// and a request the CPU has not taken (its interrupts masked) goes with the acknowledgement.
TEST_F(Mmc3Board, TheInterruptLineIsHeldUntilAcknowledged) {
    start_counter(2);
    mapper_hooks.scanline(0, BACKGROUND_ON);
    mapper_hooks.scanline(1, BACKGROUND_ON);
    EXPECT_NE(mapper_hooks.scanline(2, BACKGROUND_ON), 0);
    EXPECT_NE(mapper_hooks.scanline(3, BACKGROUND_ON), 0);
    EXPECT_TRUE(mapper_hooks.interrupt_line(0));
    EXPECT_EQ(mapper_hooks.cycles_until_interrupt(0), 0u);
    cpu_write(0xE001, 0);  // enabling again does not acknowledge
    EXPECT_TRUE(mapper_hooks.interrupt_line(0));
    cpu_write(0xE000, 0);
    EXPECT_FALSE(mapper_hooks.interrupt_line(0));
    EXPECT_EQ(mapper_hooks.cycles_until_interrupt(0), MAPPER_NO_INTERRUPT);
    EXPECT_EQ(mapper_hooks.scanline(4, BACKGROUND_ON), 0);
}

TEST_F(Mmc3Board, TheCounterMovesOnlyWhileThePictureIsOn) {
    start_counter(10);
    mapper_hooks.scanline(0, BACKGROUND_ON);  // reload
    mapper_hooks.scanline(1, BACKGROUND_ON);
    mapper_hooks.scanline(2, BACKGROUND_ON);
    EXPECT_EQ(saved_counter().counter, 8);
    for (int line = 3; line < 100; line++) {
        mapper_hooks.scanline(line, 0);
    }
    EXPECT_EQ(saved_counter().counter, 8);
    cpu_write(0xE000, 0);  // disabled: counts on, asks for nothing
    for (int line = 100; line < 108; line++) {
        EXPECT_EQ(mapper_hooks.scanline(line, BACKGROUND_ON), 0) << line;
    }
    EXPECT_EQ(saved_counter().counter, 0);
    EXPECT_EQ(saved_counter().enable, 0);
    for (int line = 241; line < 262; line++) {
        mapper_hooks.scanline(line, BACKGROUND_ON);  // vertical blank: no lines rendered
    }
    EXPECT_EQ(saved_counter().counter, 0);
}

TEST_F(Mmc3Board, AReloadWriteTakesEffectAtTheNextCountedLine) {
    start_counter(50);
    mapper_hooks.scanline(0, BACKGROUND_ON);
    for (int line = 1; line <= 20; line++) {
        ASSERT_EQ(mapper_hooks.scanline(line, BACKGROUND_ON), 0);
    }
    cpu_write(0xC000, 2);  // the latch alone changes nothing yet
    EXPECT_EQ(saved_counter().counter, 30);
    cpu_write(0xC001, 0);
    EXPECT_EQ(mapper_hooks.scanline(21, 0), 0);              // picture off: not a counted line
    EXPECT_EQ(mapper_hooks.scanline(22, BACKGROUND_ON), 0);  // reloaded to 2
    EXPECT_EQ(saved_counter().counter, 2);
    EXPECT_EQ(mapper_hooks.scanline(23, BACKGROUND_ON), 0);
    EXPECT_NE(mapper_hooks.scanline(24, BACKGROUND_ON), 0);
}

TEST_F(Mmc3Board, WorkRamControl) {
    struct Case {
        const char* name;
        bool write_control;
        uint8_t control;
        bool written;
    } cases[] = {
        {"power-on: on and writable", false, 0, true}, {"on", true, 0x80, true},
        {"on, write-protected", true, 0xC0, false},    {"off", true, 0x00, false},
        {"off, protect bit alone", true, 0x40, false},
    };
    for (const Case& c : cases) {
        SetUp();
        if (c.write_control) {
            cpu_write(0xA001, c.control);
        }
        cpu_write(0x6000, 0x12);
        cpu_write(0x7FFF, 0x34);
        EXPECT_EQ(cpu_space[0x6000], c.written ? 0x12 : 0xEE) << c.name;
        EXPECT_EQ(cpu_space[0x7FFF], c.written ? 0x34 : 0xEE) << c.name;
    }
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
        cpu_write(0xC000, 33);
        cpu_write(0xE001, 0);
        cpu_write(0x8000, c.saved_mode);
        cpu_write(0x8001, 5);
        uint8_t area[MAPPER_STATE_SIZE] = {};
        mapper_hooks.save_state(area);
        std::vector<uint8_t> saved_cpu = cpu_space;
        cpu_write(0x8001, 9);  // play on with another bank, then load
        cpu_write(0xC000, 2);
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

namespace {

class TxsromBoard : public MapperTest {
protected:
    void SetUp() override {
        MapperTest::SetUp();
        ASSERT_EQ(install(118, 8, 16, 0x01), 1);
    }
    std::vector<int> nametable_pages() {
        std::vector<int> pages;
        for (uint8_t* slot : nametable_slots)
            pages.push_back(static_cast<int>(slot - ppu_space.data() - 0x2000) / 0x400);
        return pages;
    }
};

}  // namespace

// Bit 7 of the bank that pattern kilobyte n would use picks the page of nametable n; the banks are the
// 2 KB registers 0 and 1 in character mode 0 and the 1 KB registers 2-5 in mode 1.
TEST_F(TxsromBoard, CharacterBanksChooseTheNametablePages) {
    struct Case {
        uint8_t mode;
        uint8_t banks[6];
        std::vector<int> pages;
        int mirroring;
    } cases[] = {
        {0x00, {0x80, 0x00, 0x80, 0x80, 0x80, 0x80}, {1, 1, 0, 0}, MIRRORING_BY_BOARD},
        {0x00, {0x00, 0x82, 0x80, 0x00, 0x80, 0x00}, {0, 0, 1, 1}, MIRRORING_HORIZONTAL},
        {0x80, {0x80, 0x80, 0x80, 0x00, 0x81, 0x00}, {1, 0, 1, 0}, MIRRORING_BY_BOARD},
        {0x80, {0x00, 0x00, 0x00, 0x80, 0x00, 0x80}, {0, 1, 0, 1}, MIRRORING_VERTICAL},
        {0x80, {0x00, 0x00, 0x83, 0x80, 0x80, 0x80}, {1, 1, 1, 1}, MIRRORING_SINGLE_2400},
    };
    for (const Case& c : cases) {
        SetUp();
        for (int bank_register = 0; bank_register < 6; bank_register++) {
            cpu_write(0x8000, static_cast<uint8_t>(c.mode | bank_register));
            cpu_write(0x8001, c.banks[bank_register]);
        }
        cpu_write(0xA000, 1);  // the mirroring register is not wired on this board
        EXPECT_EQ(nametable_pages(), c.pages) << "mode " << int{c.mode};
        EXPECT_EQ(cartridge_info.mirroring, c.mirroring) << "mode " << int{c.mode};
        // The other character mode reads the other registers at once.
        cpu_write(0x8000, static_cast<uint8_t>(c.mode ^ 0x80));
        cpu_write(0x8000, c.mode);
        EXPECT_EQ(nametable_pages(), c.pages) << "mode " << int{c.mode} << " and back";
    }
}

TEST_F(TxsromBoard, TheArrangementReturnsWithAStateLoad) {
    cpu_write(0x8000, 0x00);
    cpu_write(0x8001, 0x80);
    uint8_t area[MAPPER_STATE_SIZE] = {};
    mapper_hooks.save_state(area);
    cpu_write(0x8001, 0x00);
    ASSERT_EQ(nametable_pages(), std::vector<int>({0, 0, 0, 0}));
    mapper_hooks.load_state(area);
    ppu_set_mirroring(cartridge_info.mirroring);  // as the state file puts the arrangement back after
    EXPECT_EQ(nametable_pages(), std::vector<int>({1, 1, 0, 0}));
}
