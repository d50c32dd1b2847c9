// The shared games against pictures of another emulator at frames 300 and 600: each must show the same
// picture in at least 95 % of its pixels, compared through the NES palette. `scripts/reference-pictures.py`
// draws each pair side by side with the differing pixels marked, which is where to look when one fails.
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "bmp_reader.h"
#include "headless_run.h"
#include "reference_picture.h"

namespace {

// The other emulator is not exact either: at least 95 % of the pixels count as the same picture.
constexpr double REQUIRED_MATCH = 0.95;
// Start held for frames 100-110 and 400-410, as the reference pictures were made.
constexpr const char* PRESS_START_TWICE =
    "100 press Enter\n111 release Enter\n400 press Enter\n411 release Enter\n";

// Every NAME.fN.pgm of FOLDER/reference against the picture of FOLDER/NAME.nes after N frames.
void expect_pictures_match(const std::string& folder) {
    std::vector<std::filesystem::path> pictures;
    for (const auto& entry : std::filesystem::directory_iterator(testdata_path(folder + "/reference"))) {
        if (entry.path().extension() == ".pgm") pictures.push_back(entry.path());
    }
    std::sort(pictures.begin(), pictures.end());
    ASSERT_FALSE(pictures.empty()) << folder;
    for (const auto& picture : pictures) {
        // NAME.fN.pgm: the stem ends in ".fN".
        const std::string file = picture.filename().string();
        const std::string stem = picture.stem().string();
        const size_t frame_mark = stem.rfind(".f");
        ASSERT_NE(frame_mark, std::string::npos) << file;
        const std::string game = stem.substr(0, frame_mark);
        const int frames = std::atoi(stem.c_str() + frame_mark + 2);
        ASSERT_GT(frames, 0) << file;
        const std::string image = testdata_path(folder + "/" + game + ".nes");
        const std::vector<uint8_t> reference = read_reference_picture(picture.string());
        ASSERT_FALSE(reference.empty()) << file << " is not a 256 x 240 picture";
        HeadlessShot shot = run_headless(image, frames, PRESS_START_TWICE, game);
        EXPECT_EQ(shot.exit_status, 0) << file << "\n" << shot.output;
        EXPECT_GE(reference_match(read_bmp(shot.screenshot), reference), REQUIRED_MATCH) << file << "\n"
                                                                                         << shot.output;
    }
}

}  // namespace

TEST(ReferencePictures, SharedGamesShowTheSamePictures) {
    REQUIRE_TESTDATA("games/reference");
    expect_pictures_match("games");
}

// Lala the Magical, on GxROM.
TEST(ReferencePictures, GamesOnFurtherBoardsShowTheSamePictures) {
    REQUIRE_TESTDATA("boards/reference");
    expect_pictures_match("boards");
}
