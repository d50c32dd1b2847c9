// 8-bit BMP files: a BITMAPINFOHEADER, 256 palette entries, rows bottom-up padded to four bytes.
#include "platform/host_common.h"

namespace {

constexpr uint32_t FILE_HEADER_SIZE = 14;
constexpr uint32_t INFO_HEADER_SIZE = 40;
constexpr uint32_t PALETTE_SIZE = 256 * 4;

void put_16(std::string& bytes, uint32_t value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
}

void put_32(std::string& bytes, uint32_t value) {
    put_16(bytes, value & 0xFFFF);
    put_16(bytes, value >> 16);
}

}  // namespace

int bitmap_save_bmp(const Bitmap* bitmap, const Palette palette, const std::string& path) {
    if (bitmap == nullptr || palette == nullptr || bitmap->width <= 0 || bitmap->height <= 0) return 0;
    uint32_t row_size = (static_cast<uint32_t>(bitmap->width) + 3) & ~3u;
    uint32_t pixel_offset = FILE_HEADER_SIZE + INFO_HEADER_SIZE + PALETTE_SIZE;
    uint32_t image_size = row_size * static_cast<uint32_t>(bitmap->height);
    std::string bytes;
    bytes.reserve(pixel_offset + image_size);

    bytes += "BM";
    put_32(bytes, pixel_offset + image_size);
    put_32(bytes, 0);  // reserved
    put_32(bytes, pixel_offset);

    put_32(bytes, INFO_HEADER_SIZE);
    put_32(bytes, static_cast<uint32_t>(bitmap->width));
    put_32(bytes, static_cast<uint32_t>(bitmap->height));  // positive: rows stored bottom-up
    put_16(bytes, 1);                                      // planes
    put_16(bytes, 8);                                      // bits per pixel
    put_32(bytes, 0);                                      // no compression
    put_32(bytes, image_size);
    put_32(bytes, 2835);  // 72 dots per inch, in dots per metre
    put_32(bytes, 2835);
    put_32(bytes, 256);  // colours used
    put_32(bytes, 0);    // all colours important

    for (int index = 0; index < 256; ++index) {
        bytes += static_cast<char>(expand_component(palette[index].blue));
        bytes += static_cast<char>(expand_component(palette[index].green));
        bytes += static_cast<char>(expand_component(palette[index].red));
        bytes += '\0';
    }
    for (int y = bitmap->height - 1; y >= 0; --y) {
        bytes.append(reinterpret_cast<const char*>(bitmap->row(y)), static_cast<size_t>(bitmap->width));
        bytes.append(row_size - static_cast<uint32_t>(bitmap->width), '\0');
    }
    return file_replace(bytes.data(), bytes.size(), path.c_str());
}
