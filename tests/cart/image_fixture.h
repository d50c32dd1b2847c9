// Small iNES images built in the tests, and the machine's memories the cartridge code can read and write.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cart/cart.h"
#include "machine/machine.h"
#include "memory_fixture.h"
#include "test_support.h"

struct ImageLayout {
    uint8_t prg_banks = 1;
    uint8_t chr_banks = 1;
    uint8_t byte6 = 0;
    uint8_t byte7 = 0;
    std::vector<uint8_t> tail = std::vector<uint8_t>(8, 0);  // header bytes 8-15
};

inline unsigned char offset_pattern(size_t offset) {
    return static_cast<unsigned char>((offset * 7) ^ (offset >> 8));
}

// Header, then a 512-byte trainer when byte 6 bit 2 asks for one, then PRG and CHR. Every byte after the
// header holds a value derived from its file offset, so a test can tell where each one came from.
inline std::vector<unsigned char> make_image(const ImageLayout& layout) {
    size_t body = ((layout.byte6 & 0x04) ? 512 : 0) + layout.prg_banks * 16384u + layout.chr_banks * 8192u;
    std::vector<unsigned char> image(16 + body);
    const unsigned char start[8] = {'N',          'E',         'S', 0x1A, layout.prg_banks, layout.chr_banks,
                                    layout.byte6, layout.byte7};
    for (size_t i = 0; i < 8; i++) image[i] = start[i];
    for (size_t i = 0; i < 8; i++) image[8 + i] = layout.tail[i];
    for (size_t offset = 16; offset < image.size(); offset++) image[offset] = offset_pattern(offset);
    return image;
}

// Gives each test a clean cartridge, zeroed memories and a save_dir of its own.
class CartridgeTest : public MemoryFixture {
protected:
    void SetUp() override {
        MemoryFixture::SetUp();
        directory = make_temporary_directory("cart");
        save_dir = directory;
    }
    void TearDown() override {
        cart_unload();
        cartridge_info = CartridgeInfo{};
        MemoryFixture::TearDown();
        save_dir.clear();
    }
    std::string write_image(const std::string& name, const std::vector<unsigned char>& bytes) {
        std::string path = directory + "/" + name;
        write_binary_file(path, bytes);
        return path;
    }
    std::string directory;
};
