// The BMP writer: a picture and its palette read back, and a file that cannot be written reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/platform.h"
#include "test_support.h"

namespace {

uint32_t little_endian(const std::vector<unsigned char>& bytes, size_t offset, int width) {
    uint32_t value = 0;
    // Going from the last byte to the first puts the lowest byte in the lowest bits: 36 04 in hex
    // reads as 0x0436. With at(), a file that is too short throws instead of being read past its
    // end.
    for (int index = width - 1; index >= 0; --index) value = value << 8 | bytes.at(offset + index);
    return value;
}

// The parts of an 8-bit BMP file the tests look at, read back independently of the writer.
struct ReadBmp {
    int width = 0, height = 0, bits = 0;
    std::vector<PaletteColour> palette;      // on the 0-255 scale
    std::vector<std::vector<uint8_t>> rows;  // top row first
};

ReadBmp read_bmp(const std::vector<unsigned char>& bytes) {
    ReadBmp image;
    EXPECT_EQ(bytes.at(0), 'B');
    EXPECT_EQ(bytes.at(1), 'M');
    EXPECT_EQ(little_endian(bytes, 2, 4), bytes.size());
    uint32_t pixel_offset = little_endian(bytes, 10, 4);
    // The information header starts after the 14-byte file header and its first field is its own
    // size, so the palette position follows from it: with 40 bytes, the palette starts at 54.
    uint32_t header_size = little_endian(bytes, 14, 4);
    image.width = static_cast<int>(little_endian(bytes, 18, 4));
    image.height = static_cast<int>(little_endian(bytes, 22, 4));
    image.bits = static_cast<int>(little_endian(bytes, 28, 2));
    EXPECT_EQ(little_endian(bytes, 30, 4), 0u) << "uncompressed";
    for (int index = 0; index < 256; ++index) {
        size_t entry = 14 + header_size + 4 * index;
        // A palette entry is stored as blue, green, red and an unused byte, hence the reversed
        // offsets.
        image.palette.push_back({bytes.at(entry + 2), bytes.at(entry + 1), bytes.at(entry)});
    }
    // Rows are padded to a multiple of four bytes: a width of 5 takes 8.
    size_t row_size = (image.width + 3) & ~3;
    EXPECT_EQ(bytes.size(), pixel_offset + row_size * image.height);
    image.rows.resize(image.height);
    for (int y = 0; y < image.height; ++y) {
        // The file stores the bottom row first, so row 0 is taken from the end of the pixel data.
        size_t start = pixel_offset + row_size * (image.height - 1 - y);
        image.rows[y].assign(bytes.begin() + start, bytes.begin() + start + image.width);
    }
    return image;
}

TEST(BmpWriter, APictureAndItsPaletteReadBackWithComponentsExpanded) {
    std::unique_ptr<Bitmap, void (*)(Bitmap*)> bitmap(bitmap_create(5, 3), bitmap_destroy);  // rows padded
    // The extra 250 in the last column reaches high palette indices and wraps in the cast: the
    // rows end in 254, 3 and 8.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) bitmap->row(y)[x] = static_cast<uint8_t>(y * 5 + x + 250 * (x == 4));
    Palette palette{};
    // Components run from 0 to 63. Red rises, green falls and blue climbs four times more slowly,
    // so swapped channels would show.
    for (int index = 0; index < 256; ++index)
        palette[index] = {static_cast<uint8_t>(index % 64), static_cast<uint8_t>(63 - index % 64),
                          static_cast<uint8_t>(index / 4)};
    std::string path = make_temporary_directory("bmp") + "/picture.bmp";
    ASSERT_EQ(bitmap_save_bmp(bitmap.get(), palette, path), 1);

    ReadBmp image = read_bmp(read_binary_file(path));
    EXPECT_EQ(image.width, 5);
    EXPECT_EQ(image.height, 3);
    EXPECT_EQ(image.bits, 8);
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(image.rows[y], std::vector<uint8_t>(bitmap->row(y), bitmap->row(y) + 5)) << "row " << y;
    // The expected values match v << 2 | v >> 4, which stretches 63 to a full 255. Index 32 has
    // components 32, 31 and 8, giving 130, 125 and 32.
    struct Expansion {
        int index;
        PaletteColour expected;
    } expansions[] = {{0, {0, 255, 0}}, {63, {255, 0, 60}}, {32, {130, 125, 32}}, {255, {255, 0, 255}}};
    for (const Expansion& e : expansions) {
        EXPECT_EQ(image.palette[e.index].red, e.expected.red) << e.index;
        EXPECT_EQ(image.palette[e.index].green, e.expected.green) << e.index;
        EXPECT_EQ(image.palette[e.index].blue, e.expected.blue) << e.index;
    }
}

TEST(BmpWriter, AFileThatCannotBeWrittenIsReportedAndLeavesNothingBehind) {
    Palette palette{};
    std::string directory = make_temporary_directory("bmp-fail");
    EXPECT_EQ(bitmap_save_bmp(screen_bitmap(), palette, directory + "/missing/picture.bmp"), 0);
    std::filesystem::create_directory(directory + "/taken");
    // Here the parent directory exists but the target name belongs to a directory, so the failure
    // comes from the target itself. The directory must remain, with no temporary file beside it.
    EXPECT_EQ(bitmap_save_bmp(screen_bitmap(), palette, directory + "/taken"), 0);
    EXPECT_TRUE(std::filesystem::is_directory(directory + "/taken"));
    EXPECT_FALSE(std::filesystem::exists(directory + "/taken.tmp"));
}

}  // namespace
