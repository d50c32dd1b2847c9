// Reading back the 8-bit BMP files the program writes (screenshots), for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "test_support.h"

// Reads back an 8-bit BMP: its palette (0-255 components) and its pixels, top row first.
struct BmpImage {
    int width = 0, height = 0, bits = 0;
    std::vector<PaletteColour> palette;
    std::vector<uint8_t> pixels;
};

inline uint32_t little_endian(const std::vector<unsigned char>& bytes, size_t offset, int width) {
    uint32_t value = 0;
    for (int index = width - 1; index >= 0; index--) value = value << 8 | bytes[offset + index];
    return value;
}

inline BmpImage read_bmp(const std::string& path) {
    std::vector<unsigned char> bytes = read_binary_file(path);
    BmpImage image;
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return image;
    uint32_t data_offset = little_endian(bytes, 10, 4);
    uint32_t header_size = little_endian(bytes, 14, 4);
    image.width = static_cast<int>(little_endian(bytes, 18, 4));
    image.height = static_cast<int>(little_endian(bytes, 22, 4));
    image.bits = static_cast<int>(little_endian(bytes, 28, 2));
    if (image.bits != 8 || bytes.size() < data_offset + size_t(image.width) * image.height) return image;
    for (int entry = 0; entry < 256; entry++) {
        size_t at = 14 + header_size + 4 * entry;  // blue, green, red, reserved
        image.palette.push_back({bytes[at + 2], bytes[at + 1], bytes[at]});
    }
    int stride = (image.width + 3) & ~3;
    for (int row = 0; row < image.height; row++) {
        size_t at = data_offset + size_t(image.height - 1 - row) * stride;
        image.pixels.insert(image.pixels.end(), bytes.begin() + at, bytes.begin() + at + image.width);
    }
    return image;
}
