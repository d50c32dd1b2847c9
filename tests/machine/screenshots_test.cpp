// Whole-program pictures: cartridges run by tarnwick-headless, their last frame compared by fingerprint.
// A fingerprint only says that a picture changed: when one must be updated, look at the new picture first.
#include <cstdio>

#include "headless_run.h"

namespace {

struct Screenshot {
    const char* name;
    int frames;
    const char* script;
    uint64_t fingerprint;
};

std::string hexadecimal(uint64_t value) {
    char text[19];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(value));
    return text;
}

void expect_screenshot(const std::string& image, const Screenshot& expected) {
    HeadlessShot shot = run_headless(image, expected.frames, expected.script, expected.name);
    ASSERT_EQ(shot.exit_status, 0) << shot.output;
    ASSERT_TRUE(std::filesystem::exists(shot.screenshot)) << shot.output;
    uint64_t fingerprint = file_fingerprint(shot.screenshot);
    EXPECT_EQ(fingerprint, expected.fingerprint)
        << expected.name << ": " << shot.screenshot << " has " << hexadecimal(fingerprint) << "\n"
        << shot.output;
}

// Start (Enter) held for a few frames, as a player presses it.
constexpr const char* PRESS_START = "200 press Enter\n206 release Enter\n";

}  // namespace

TEST(Screenshots, TestCartridges) {
    const Screenshot cases[] = {
        // Stripes in four attribute palettes, checkerboards, "F" tiles; sprites flipped four ways, one
        // behind the background, two overlapping, one cut by the edges.
        {"picture", 10, "", 0x61c6c13ff4fef349},
        // A fixed status bar over a playfield scrolled 100 pixels into the second nametable.
        {"status_bar", 10, "", 0x13b7014703247f9f},
        // Eight dim boxes; with Start and Right held, the fourth and eighth light and the backdrop turns
        // green.
        {"joypad", 10, "", 0x5cc35321b3ee6b8a},
        {"joypad", 10, "3 press Enter\n3 press Right\n", 0x5191a58f49c5372a},
        // Eight of ten sprites on one line, the backdrop green for the overflow flag, the leftmost eight
        // columns without background or sprites (a sprite at X 0 hidden, one at X 4 halved); with Start
        // held, greyscale turned on at sprite 0's hit makes the picture grey from line 141 down.
        {"sprite_lines", 10, "", 0x778510f67f97ffcf},
        {"sprite_lines", 10, "3 press Enter\n", 0xcb12b3fe2891da4f},
    };
    for (const Screenshot& c : cases) expect_screenshot(cartridge_path(c.name), c);
}

// The homebrew games of the shared test material reach their title screens, and those that wait for Start
// go on when it is pressed.
TEST(Screenshots, GamesReachTheirTitleAndAnswerStart) {
    REQUIRE_TESTDATA("games");
    struct Game {
        Screenshot title;
        Screenshot after_start;
    } games[] = {
        {{"full_game", 300, "", 0xf52a9903b3de848e}, {"full_game", 300, PRESS_START, 0x2bc2e89512b675d7}},
        {{"mappers", 300, "", 0x89619d85fcf717d3}, {"mappers", 300, PRESS_START, 0x2f730f8a9f073b94}},
    };
    for (const Game& game : games) {
        std::string image = testdata_path(std::string("games/") + game.title.name + ".nes");
        expect_screenshot(image, game.title);
        expect_screenshot(image, game.after_start);
        EXPECT_NE(game.title.fingerprint, game.after_start.fingerprint) << game.title.name;
    }
}

// The bank names twice: low in the picture the game writes $2000 to $2006, and the picture goes on from
// the top of the nametable from the next line.
TEST(Screenshots, Mmc3DemoShowsItsBanks) {
    REQUIRE_TESTDATA("games/hello_mmc3.nes");
    expect_screenshot(testdata_path("games/hello_mmc3.nes"), {"hello_mmc3", 300, "", 0x3bdd3f7242552357});
}

// The demo resets its MMC1 with an INC of a ROM byte: the board takes the first of the instruction's two
// writes and ignores the second, and the demo goes on to list its banks.
TEST(Screenshots, Mmc1DemoShowsItsBanks) {
    REQUIRE_TESTDATA("games/hello_mmc1.nes");
    expect_screenshot(testdata_path("games/hello_mmc1.nes"), {"hello_mmc1", 300, "", 0xaaf7f35e818a4937});
}
