// The one-line message over the picture: on the shown screen for two seconds of shown frames, never in the
// emulated frame nor in frame_bitmap, from which screenshots are taken.
#include <algorithm>
#include <filesystem>

#include "bmp_reader.h"
#include "machine/machine.h"
#include "machine/renderer.h"
#include "menu/menu_colours.h"
#include "menu/screen_message.h"
#include "menu_fixture.h"

class ScreenMessageTest : public MenuTest {
protected:
    static constexpr int PICTURE = 5;   // the palette index the emulated frame is filled with
    static constexpr int TEXT_Y = 226;  // the line sits near the bottom edge, above a margin

    void SetUp() override {
        MenuTest::SetUp();
        menu_visible = 0;
        ASSERT_EQ(frame_buffer_create(), 1);
        std::fill(std::begin(frame_buffer->pixels), std::end(frame_buffer->pixels), PICTURE);
    }
    void TearDown() override {
        screen_message_show("");
        frame_buffer_destroy();
        MenuTest::TearDown();
    }

    // Whether the shown picture has `text` centred on the message line, and the frame stayed untouched.
    bool message_shown(const std::string& text) {
        int x = (SCREEN_WIDTH - FONT_WIDTH * static_cast<int>(text.size())) / 2;
        const Bitmap* shown = screen_presented();
        return shown != frame_bitmap && shows_text(shown, text, x, TEXT_Y, COLOUR_WHITE) &&
               count_colour(shown, 0, TEXT_Y - 3, SCREEN_WIDTH - 1, TEXT_Y + 10, COLOUR_BLACK) > 0;
    }
    bool frame_untouched() {
        return std::all_of(frame_bitmap->pixels.begin(), frame_bitmap->pixels.end(),
                           [](uint8_t pixel) { return pixel == PICTURE; }) &&
               std::all_of(std::begin(frame_buffer->pixels), std::end(frame_buffer->pixels),
                           [](uint8_t pixel) { return pixel == PICTURE; });
    }
    bool screen_is_the_frame() { return screen_presented()->pixels == frame_bitmap->pixels; }
};

TEST_F(ScreenMessageTest, ShowsForTwoSecondsOfShownFramesOverTheScreenOnly) {
    struct Case {
        std::string text;
        std::string shown;  // one screen line at most: a longer text ends in two dots
    } cases[] = {
        {"No state file game.sq0", "No state file game.sq0"},
        {"Cannot save a-very-long-game-name.sq0", "Cannot save a-very-long-game-.."},
        {"0123456789012345678901234567890", "0123456789012345678901234567890"},  // exactly one line
    };
    for (const Case& c : cases) {
        screen_message_show(c.text);
        for (int frame = 1; frame <= SCREEN_MESSAGE_FRAMES; frame++) {
            frame_present();
            ASSERT_TRUE(message_shown(c.shown)) << c.text << " at shown frame " << frame;
            ASSERT_TRUE(frame_untouched()) << c.text << " at shown frame " << frame;
        }
        frame_present();
        EXPECT_TRUE(screen_is_the_frame()) << c.text << ": still shown after two seconds";
    }
}

TEST_F(ScreenMessageTest, ANewMessageReplacesTheShownOneAndStartsItsTimeAgain) {
    screen_message_show("First");
    for (int frame = 0; frame < SCREEN_MESSAGE_FRAMES - 1; frame++) frame_present();
    screen_message_show("Second");
    for (int frame = 0; frame < SCREEN_MESSAGE_FRAMES; frame++) {
        frame_present();
        ASSERT_TRUE(message_shown("Second")) << "at shown frame " << frame;
    }
    screen_message_show("Third");
    screen_message_show("");  // an empty text ends the message at once
    frame_present();
    EXPECT_TRUE(screen_is_the_frame());
}

TEST_F(ScreenMessageTest, TheScreenshotHoldsTheFrameAndTheMessageSaysItWasWritten) {
    screen_message_show("No state file game.sq0");
    frame_present();
    cmd_screenshot();
    BmpImage screenshot = read_bmp("nes.bmp");
    EXPECT_TRUE(screenshot.pixels == frame_bitmap->pixels) << "the message is in nes.bmp";
    frame_present();
    EXPECT_TRUE(message_shown("Screenshot saved: nes.bmp"));

    // A screenshot that cannot be written says so instead.
    std::filesystem::remove("nes.bmp");
    std::filesystem::create_directory("nes.bmp");
    cmd_screenshot();
    frame_present();
    EXPECT_TRUE(message_shown("Cannot save nes.bmp"));
}
