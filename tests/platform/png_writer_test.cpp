// PNG screenshots: the writer's files read back through libpng's own reader, and F12 in the program.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <memory>

#include "bmp_reader.h"
#include "platform/host_common.h"
#include "platform/platform.h"
#include "test_support.h"

namespace {

// A PNG as red, green and blue bytes, top row first; width 0 when it cannot be read.
struct RgbPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

RgbPicture read_png(const std::string& path) {
    RgbPicture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb = std::move(rgb);
    return picture;
}

// The BMP screenshot of tarnwick-headless in the same form.
RgbPicture bmp_as_rgb(const BmpImage& bmp) {
    RgbPicture picture{bmp.width, bmp.height, {}};
    for (uint8_t index : bmp.pixels) {
        picture.rgb.insert(picture.rgb.end(),
                           {bmp.palette[index].red, bmp.palette[index].green, bmp.palette[index].blue});
    }
    return picture;
}

TEST(PngWriter, EveryPixelReadsBackInItsPaletteColour) {
    std::unique_ptr<Bitmap, void (*)(Bitmap*)> bitmap(bitmap_create(7, 3), bitmap_destroy);
    Palette palette{};
    for (int index = 0; index < 256; index++) {
        palette[index] = {uint8_t(index % 64), uint8_t((index * 7) % 64), uint8_t(63 - index % 64)};
    }
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 7; x++) putpixel(bitmap.get(), x, y, (x * 37 + y * 91) % 256);
    std::string path = make_temporary_directory("png") + "/picture.png";
    ASSERT_EQ(bitmap_save_png(bitmap.get(), palette, path), 1);
    RgbPicture read = read_png(path);
    ASSERT_EQ(read.width, 7);
    ASSERT_EQ(read.height, 3);
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 7; x++) {
            const PaletteColour& colour = palette[bitmap->row(y)[x]];
            const uint8_t* pixel = &read.rgb[(y * 7 + x) * 3];
            // On the 0-255 scale in the file, as the window shows the colour.
            EXPECT_EQ(pixel[0], expand_component(colour.red)) << x << "," << y;
            EXPECT_EQ(pixel[1], expand_component(colour.green)) << x << "," << y;
            EXPECT_EQ(pixel[2], expand_component(colour.blue)) << x << "," << y;
        }
    EXPECT_EQ(bitmap_save_png(nullptr, palette, path), 0);
}

// F12 twice on a still picture: two new numbered files beside a screenshot already there, each the frame
// as the run's own screenshot shows it long after the keys (when their messages have gone).
TEST(PngWriter, F12WritesNumberedScreenshotsOfTheFrameAndKeepsEarlierOnes) {
    std::string directory = make_temporary_directory("f12");
    write_binary_file(directory + "/picture-0001.png", {'k', 'e', 'p', 't'});
    std::string script = "100 press F12\n101 release F12\n110 press F12\n111 release F12\n";
    write_binary_file(directory + "/keys.txt", std::vector<unsigned char>(script.begin(), script.end()));
    ProcessResult result = run_process(std::string(TARNWICK_HEADLESS) +
                                           " --frames 300 --script keys.txt --screenshot shot.bmp '" +
                                           TARNWICK_BUILD_DIR + "/cartridges/picture.nes'",
                                       directory);
    ASSERT_EQ(result.exit_status, 0) << result.output;
    EXPECT_EQ(read_binary_file(directory + "/picture-0001.png"),
              (std::vector<unsigned char>{'k', 'e', 'p', 't'}));
    EXPECT_FALSE(std::filesystem::exists(directory + "/picture-0004.png"));
    RgbPicture shown = bmp_as_rgb(read_bmp(directory + "/shot.bmp"));
    ASSERT_EQ(shown.width, 256);
    for (const char* name : {"picture-0002.png", "picture-0003.png"}) {
        RgbPicture written = read_png(directory + "/" + name);
        EXPECT_EQ(written.width, 256) << name;
        EXPECT_EQ(written.height, 240) << name;
        EXPECT_TRUE(written.rgb == shown.rgb) << name << " differs from the frame";
    }
}

}  // namespace
