// iNES images: the mapper number from bytes 6 and 7 (and NES 2.0's), the flags of byte 6, the ROMs at
// their file offsets, the trainer, and refused images that leave nothing behind.
#include <gtest/gtest.h>

#include <algorithm>

#include "image_fixture.h"

using InesTest = CartridgeTest;

TEST_F(InesTest, MapperNumberTakesByteSevenOnlyWhenBytesEightToFifteenAreZero) {
    struct Case {
        uint8_t byte6;
        uint8_t byte7;
        int dirty_tail_byte;  // index 8-15 set to a letter, or -1 for a clean tail
        int mapper;
    } cases[] = {
        {0x41, 0x40, -1, 0x44}, {0x41, 0x40, 8, 4},  {0x41, 0x40, 15, 4},
        {0x00, 0xF0, -1, 0xF0}, {0x10, 0x0F, -1, 1},  // byte 7's low nibble never counts
    };
    for (const Case& c : cases) {
        ImageLayout layout;
        layout.byte6 = c.byte6;
        layout.byte7 = c.byte7;
        if (c.dirty_tail_byte >= 0) layout.tail[c.dirty_tail_byte - 8] = 'D';
        ASSERT_EQ(cart_load(write_image("mapper.nes", make_image(layout))), 1);
        EXPECT_EQ(cartridge_info.mapper, c.mapper)
            << "byte6 " << int(c.byte6) << " tail " << c.dirty_tail_byte;
        EXPECT_EQ(cartridge_info.header[7], c.byte7);
        cart_unload();
    }
}

// An NES 2.0 header (bits 2-3 of byte 7 are 10) fills bytes 8-15 on purpose: byte 7 counts whatever
// they hold, the low nibble of byte 8 gives mapper bits 8-11 and its high nibble the board variant. The mark
// is believed only when the sizes the NES 2.0 fields give (byte 9 extends the bank counts) fit in the file;
// otherwise the header is an old one whose text happens to show the mark.
TEST_F(InesTest, Nes2HeaderKeepsTheMapperOfByteSeven) {
    struct Case {
        uint8_t byte7;
        uint8_t byte8;
        uint8_t byte9;   // upper bits of the bank counts
        uint8_t byte10;  // program RAM size, set in most NES 2.0 headers
        int mapper;
        int submapper;  // -1: the header names none
    } cases[] = {
        {0x48, 0x00, 0x00, 0x07, 0x44, 0},
        {0x48, 0x30, 0x00, 0x70, 0x44, 3},  // the submapper in byte 8's high nibble
        {0x48, 0x02, 0x00, 0x00, 0x244, 0},
        {0x48, 0xF1, 0x00, 0x00, 0x144, 15},
        {0x44, 0x30, 0x00, 0x07, 4, -1},  // bits 2-3 = 01: an old header with noise
        {0x48, 0x30, 0x01, 0x07, 4, -1},  // 257 program banks do not fit in the file: not NES 2.0
        {'H', 'e', 'l', 'l', 4, -1},      // text in bytes 7-15 that shows the mark by chance
    };
    for (const Case& c : cases) {
        ImageLayout layout;
        layout.byte6 = 0x41;
        layout.byte7 = c.byte7;
        layout.tail[0] = c.byte8;
        layout.tail[1] = c.byte9;
        layout.tail[2] = c.byte10;
        ASSERT_EQ(cart_load(write_image("nes2.nes", make_image(layout))), 1);
        EXPECT_EQ(cartridge_info.mapper, c.mapper) << "byte7 " << int(c.byte7) << " byte8 " << int(c.byte8);
        EXPECT_EQ(cartridge_info.submapper, c.submapper)
            << "byte7 " << int(c.byte7) << " byte8 " << int(c.byte8);
        cart_unload();
    }
}

TEST_F(InesTest, FlagsOfByteSix) {
    struct Case {
        uint8_t byte6;
        int mirroring, battery, trainer, four_screen;
    } cases[] = {
        {0x00, 0, 0, 0, 0}, {0x01, 1, 0, 0, 0}, {0x02, 0, 1, 0, 0},
        {0x04, 0, 0, 1, 0}, {0x08, 4, 0, 0, 1}, {0x09, 4, 0, 0, 1},  // four screens whatever bit 0 says
    };
    for (const Case& c : cases) {
        ImageLayout layout;
        layout.byte6 = c.byte6;
        ASSERT_EQ(cart_load(write_image("flags.nes", make_image(layout))), 1);
        EXPECT_EQ(cartridge_info.mirroring, c.mirroring) << "byte6 " << int(c.byte6);
        EXPECT_EQ(cartridge_info.battery != 0, c.battery != 0) << "byte6 " << int(c.byte6);
        EXPECT_EQ(cartridge_info.trainer != 0, c.trainer != 0) << "byte6 " << int(c.byte6);
        EXPECT_EQ(cartridge_info.four_screen != 0, c.four_screen != 0) << "byte6 " << int(c.byte6);
        cart_unload();
    }
}

TEST_F(InesTest, LoadFillsRomsFromTheirFileOffsets) {
    ImageLayout layout;
    layout.prg_banks = 2;
    layout.chr_banks = 1;
    std::vector<unsigned char> image = make_image(layout);
    image.push_back(0xEE);  // bytes past the last bank are tolerated
    std::string path = write_image("two.nes", image);
    ASSERT_EQ(cart_load(path), 1);
    EXPECT_EQ(cartridge_loaded, 1);
    EXPECT_EQ(cartridge_info.image_path, path);
    EXPECT_EQ(cartridge_info.prg_banks, 2);
    EXPECT_EQ(prg_rom_size, 32768u);
    EXPECT_EQ(chr_rom_size, 8192u);
    ASSERT_NE(ChrRom, nullptr);
    EXPECT_TRUE(std::equal(PrgRom, PrgRom + prg_rom_size, image.begin() + 16));
    EXPECT_TRUE(std::equal(ChrRom, ChrRom + chr_rom_size, image.begin() + 16 + 32768));
}

TEST_F(InesTest, NoCharacterRomWhenChrBanksIsZero) {
    ImageLayout layout;
    layout.chr_banks = 0;
    std::vector<unsigned char> image = make_image(layout);
    ASSERT_EQ(image.size(), 16u + 16384u);
    ASSERT_EQ(cart_load(write_image("chr-ram.nes", image)), 1);
    EXPECT_EQ(ChrRom, nullptr);
    EXPECT_EQ(chr_rom_size, 0u);
    EXPECT_TRUE(std::equal(PrgRom, PrgRom + prg_rom_size, image.begin() + 16));
}

TEST_F(InesTest, TrainerLandsAtSevenThousandAndPrgStartsAfterIt) {
    ImageLayout layout;
    layout.byte6 = 0x04;
    std::vector<unsigned char> image = make_image(layout);
    ASSERT_EQ(cart_load(write_image("trainer.nes", image)), 1);
    EXPECT_TRUE(std::equal(cpu_space.begin() + 0x7000, cpu_space.begin() + 0x7200, image.begin() + 16));
    EXPECT_EQ(cpu_space[0x7200], 0);
    EXPECT_TRUE(std::equal(PrgRom, PrgRom + prg_rom_size, image.begin() + 528));
    EXPECT_TRUE(std::equal(ChrRom, ChrRom + chr_rom_size, image.begin() + 528 + 16384));
}

TEST_F(InesTest, TrainerIsSkippedWithoutCpuSpace) {
    CpuSpace = nullptr;
    ImageLayout layout;
    layout.byte6 = 0x06;  // trainer and battery
    ASSERT_EQ(cart_load(write_image("trainer.nes", make_image(layout))), 1);
    EXPECT_EQ(PrgRom[0], offset_pattern(528));
}

TEST_F(InesTest, RefusedImagesSayWhyAndLeaveNothingBehind) {
    ImageLayout trainer_layout;
    trainer_layout.byte6 = 0x04;
    std::vector<unsigned char> whole = make_image(trainer_layout);
    ImageLayout no_prg;
    no_prg.prg_banks = 0;
    std::vector<unsigned char> bad_magic = whole;
    bad_magic[3] = 0x1B;
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* message;
    } cases[] = {
        {"magic", bad_magic, "is not in ines format"},
        {"tiny", {'N', 'E'}, "is not in ines format"},
        {"empty", {}, "is not in ines format"},
        {"header", {whole.begin(), whole.begin() + 10}, "is truncated"},
        {"no-prg", make_image(no_prg), "has no program rom"},
        {"in-trainer", {whole.begin(), whole.begin() + 300}, "is truncated"},
        {"in-prg", {whole.begin(), whole.begin() + 528 + 16000}, "is truncated"},
        {"in-chr", {whole.begin(), whole.end() - 1}, "is truncated"},
    };
    for (const Case& c : cases) {
        std::string path = write_image(std::string(c.name) + ".nes", c.bytes);
        testing::internal::CaptureStderr();
        EXPECT_EQ(cart_load(path), 0) << c.name;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: " + path + " " + c.message + "\n")
            << c.name;
        EXPECT_EQ(PrgRom, nullptr) << c.name;
        EXPECT_EQ(ChrRom, nullptr) << c.name;
        EXPECT_EQ(prg_rom_size, 0u) << c.name;
        EXPECT_EQ(cartridge_loaded, 0) << c.name;
        EXPECT_TRUE(std::all_of(cpu_space.begin(), cpu_space.end(), [](uint8_t byte) { return byte == 0; }))
            << c.name;
    }
}

TEST_F(InesTest, MissingImageCannotBeOpened) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(cart_load(directory + "/absent.nes"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: " + directory + "/absent.nes does not exist\n");
    EXPECT_EQ(PrgRom, nullptr);
}
