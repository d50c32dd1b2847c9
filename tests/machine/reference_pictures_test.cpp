// The shared games against pictures of another emulator at frames 300 and 600: each must show the same
// picture in at least 95 % of its pixels, compared through the NES palette. `scripts/reference-pictures.py`
// draws each pair side by side with the differing pixels marked, which is where to look when one fails.
#include <cstdio>
#include <filesystem>
#include <regex>

#include "headless_run.h"
#include "machine/video.h"
#include "platform/host_common.h"

namespace {

constexpr int WIDTH = 256;
constexpr int HEIGHT = 240;
constexpr double REQUIRED_MATCH = 95.0;
// Start held for frames 100-110 and 400-410, as the reference pictures were made.
constexpr const char* PRESS_START_TWICE =
    "100 press Enter\n111 release Enter\n400 press Enter\n411 release Enter\n";

unsigned read_u32(const std::vector<unsigned char>& bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<unsigned>(bytes[at + 3]) << 24;
}

// The colour of each pixel of an 8-bit bottom-up BMP, as the components of its palette entry.
std::vector<PaletteColour> bmp_colours(const std::vector<unsigned char>& bmp) {
    std::vector<PaletteColour> colours;
    if (bmp.size() < 54 + 1024 || read_u32(bmp, 18) != WIDTH || read_u32(bmp, 22) != HEIGHT) return colours;
    const size_t pixels = read_u32(bmp, 10);
    for (int y = HEIGHT - 1; y >= 0; y--) {
        for (int x = 0; x < WIDTH; x++) {
            const size_t entry = 54 + 4 * bmp.at(pixels + static_cast<size_t>(y) * WIDTH + x);
            colours.push_back({bmp[entry + 2], bmp[entry + 1], bmp[entry]});
        }
    }
    return colours;
}

// A reference picture holds one NES colour number (0-63) a pixel after a short PGM header.
std::vector<PaletteColour> reference_colours(const std::vector<unsigned char>& pgm) {
    std::vector<PaletteColour> colours;
    const std::string header = "P5\n256 240\n63\n";
    if (pgm.size() != header.size() + WIDTH * HEIGHT ||
        !std::equal(header.begin(), header.end(), pgm.begin())) {
        return colours;
    }
    for (size_t pixel = header.size(); pixel < pgm.size(); pixel++) {
        // As a screenshot writes it: each component brought from the palette's 0-63 scale to 0-255.
        const PaletteColour& colour = nes_palette[pgm[pixel] & 63];
        colours.push_back(
            {expand_component(colour.red), expand_component(colour.green), expand_component(colour.blue)});
    }
    return colours;
}

double matching_share(const std::vector<PaletteColour>& ours, const std::vector<PaletteColour>& reference) {
    size_t matching = 0;
    for (size_t pixel = 0; pixel < ours.size(); pixel++) {
        const PaletteColour& a = ours[pixel];
        const PaletteColour& b = reference[pixel];
        matching += a.red == b.red && a.green == b.green && a.blue == b.blue;
    }
    return 100.0 * static_cast<double>(matching) / (WIDTH * HEIGHT);
}

void expect_pictures_match(const std::string& folder) {
    const std::string references = testdata_path(folder + "/reference");
    std::vector<std::filesystem::path> pictures;
    for (const auto& entry : std::filesystem::directory_iterator(references)) {
        if (entry.path().extension() == ".pgm") pictures.push_back(entry.path());
    }
    std::sort(pictures.begin(), pictures.end());
    ASSERT_FALSE(pictures.empty()) << references;
    const std::regex name_and_frame(R"((.+)\.f(\d+)\.pgm)");
    for (const auto& picture : pictures) {
        std::smatch parts;
        const std::string file = picture.filename().string();
        ASSERT_TRUE(std::regex_match(file, parts, name_and_frame)) << file;
        const std::string image = testdata_path(folder + "/" + parts[1].str() + ".nes");
        HeadlessShot shot = run_headless(image, std::stoi(parts[2].str()), PRESS_START_TWICE, parts[1].str());
        const std::vector<PaletteColour> ours = bmp_colours(read_binary_file(shot.screenshot));
        const std::vector<PaletteColour> reference = reference_colours(read_binary_file(picture.string()));
        ASSERT_EQ(reference.size(), static_cast<size_t>(WIDTH * HEIGHT))
            << file << " is not a 256 x 240 picture";
        ASSERT_EQ(ours.size(), reference.size()) << file << ": no picture\n" << shot.output;
        EXPECT_GE(matching_share(ours, reference), REQUIRED_MATCH) << file << "\n" << shot.output;
    }
}

}  // namespace

TEST(ReferencePictures, SharedGamesShowTheSamePictures) {
    REQUIRE_TESTDATA("games/reference");
    expect_pictures_match("games");
}
