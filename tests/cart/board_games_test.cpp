// Games of the shared test material on boards beyond the first seven: they play as in the reference
// pictures of another emulator, taken at frames 300 and 600 with Start pressed at frames 100 and 400.
#include <gtest/gtest.h>

#include "bmp_reader.h"
#include "reference_picture.h"
#include "test_support.h"

namespace {

const std::string START_PRESSES = "100 press Enter\n111 release Enter\n400 press Enter\n411 release Enter\n";

BmpImage screenshot_at(const std::string& image, int frames) {
    std::string directory = make_temporary_directory("board-game");
    write_binary_file(directory + "/input.txt",
                      std::vector<unsigned char>(START_PRESSES.begin(), START_PRESSES.end()));
    ProcessResult run = run_process(std::string(TARNWICK_HEADLESS) + " --frames " + std::to_string(frames) +
                                        " --script input.txt --screenshot shot.bmp '" + image + "'",
                                    directory);
    EXPECT_EQ(run.exit_status, 0) << run.output;
    return read_bmp(directory + "/shot.bmp");
}

}  // namespace

TEST(BoardGames, LalaOnGxromMatchesItsReferencePictures) {
    REQUIRE_TESTDATA("boards/lala.nes");
    for (int frames : {300, 600}) {
        std::vector<uint8_t> reference = read_reference_picture(
            testdata_path("boards/reference/lala.f" + std::to_string(frames) + ".pgm"));
        ASSERT_FALSE(reference.empty()) << "frame " << frames;
        // The other emulator is not exact either: at least 95 % of the pixels count as the same picture.
        EXPECT_GE(reference_match(screenshot_at(testdata_path("boards/lala.nes"), frames), reference), 0.95)
            << "frame " << frames;
    }
}
