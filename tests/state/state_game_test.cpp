// The hot keys in the whole program: F5 saves a game's state, F8 later puts the game back to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "bmp_reader.h"
#include "test_support.h"

namespace {

// The rows above the strip along the bottom where saves and loads say so for two seconds: the two
// pictures compared carry different messages there.
constexpr int MESSAGE_STRIP_TOP = 222;

struct GameRun {
    std::vector<unsigned char> screenshot;
    std::vector<uint8_t> picture;  // palette indices of the rows above the message strip
    std::vector<PaletteColour> palette;
    std::string directory;
    bool operator==(const GameRun& other) const {
        return picture == other.picture &&
               std::equal(palette.begin(), palette.end(), other.palette.begin(), other.palette.end(),
                          [](PaletteColour a, PaletteColour b) {
                              return a.red == b.red && a.green == b.green && a.blue == b.blue;
                          });
    }
};

// Runs the game in a directory of its own for `frames` frames with the scripted keys.
GameRun run_game(const std::string& image, int frames, const std::string& script) {
    GameRun run;
    run.directory = make_temporary_directory("state-game");
    write_binary_file(run.directory + "/keys.txt", std::vector<unsigned char>(script.begin(), script.end()));
    ProcessResult result =
        run_process(std::string(TARNWICK_HEADLESS) + " --frames " + std::to_string(frames) +
                        " --script keys.txt --screenshot shot.bmp '" + image + "'",
                    run.directory);
    EXPECT_EQ(result.exit_status, 0) << result.output;
    run.screenshot = read_binary_file(run.directory + "/shot.bmp");
    BmpImage shot = read_bmp(run.directory + "/shot.bmp");
    if (shot.width > 0 && shot.pixels.size() >= size_t(shot.width) * MESSAGE_STRIP_TOP) {
        run.picture.assign(shot.pixels.begin(), shot.pixels.begin() + shot.width * MESSAGE_STRIP_TOP);
    }
    run.palette = shot.palette;
    return run;
}

}  // namespace

TEST(StateGame, F8ReturnsTheGameToThePictureSavedByF5) {
    REQUIRE_TESTDATA("games");
    // Games on an MMC3, on NROM and on GxROM, each in its folder of the shared test material; Lala waits on
    // its title for Start and then tells its story line by line.
    struct Game {
        const char* path;
        std::string keys_before_the_save;
        int save_frame;
    } games[] = {
        {"games/hello_mmc3", "", 100},
        {"games/full_game", "", 100},
        {"boards/lala", "100 press Enter\n111 release Enter\n", 300},
    };
    for (const Game& entry : games) {
        std::string image = testdata_path(std::string(entry.path) + ".nes");
        ASSERT_FALSE(image.empty()) << entry.path;
        std::string game = std::filesystem::path(entry.path).filename().string();
        const int save_frame = entry.save_frame, load_frame = entry.save_frame + 150;
        const std::string save = entry.keys_before_the_save + std::to_string(save_frame) + " press F5\n" +
                                 std::to_string(save_frame + 1) + " release F5\n";
        const std::string save_then_load = save + std::to_string(load_frame) + " press F8\n" +
                                           std::to_string(load_frame + 1) + " release F8\n";
        GameRun at_save = run_game(image, save_frame + 10, save);
        GameRun loaded = run_game(image, load_frame + 10, save_then_load);
        GameRun played_on = run_game(image, load_frame + 10, save);
        ASSERT_FALSE(at_save.screenshot.empty()) << game;
        // The fixed layout and the extension block.
        EXPECT_GE(std::filesystem::file_size(at_save.directory + "/" + game + ".sq0"), 82312u + 8) << game;
        EXPECT_TRUE(loaded == at_save) << game << ": the loaded picture differs";
        EXPECT_FALSE(played_on == at_save) << game << ": the game stood still";
    }
}
