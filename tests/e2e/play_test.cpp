// The demo in the window, played from the keyboard.
#include "program_fixture.h"

TEST_F(ProgramTest, TheDemoTitleFillsTheWindowScaledThreeTimes) {
    ASSERT_NO_FATAL_FAILURE(start_program());
    Picture title = picture();
    EXPECT_EQ(title.window().width, 768);
    EXPECT_EQ(title.window().height, 720);
    // Each console pixel is a 3 x 3 block of the same colour: the block of a logo brick's corner.
    for (int y = 0; y < 720; y++)
        for (int x = 0; x < 768; x++) {
            const unsigned char* pixel = &title.window().rgb[(static_cast<size_t>(y) * 768 + x) * 3];
            const unsigned char* block =
                &title.window().rgb[(static_cast<size_t>(y / 3 * 3) * 768 + x / 3 * 3) * 3];
            ASSERT_TRUE(pixel[0] == block[0] && pixel[1] == block[1] && pixel[2] == block[2])
                << "window pixel " << x << "," << y << " differs from its block";
        }
    EXPECT_TRUE(find_hiker(title).found) << "the hiker walks along the title's strip of ground";
}

TEST_F(ProgramTest, StartAndTheJoypadReachTheGame) {
    ASSERT_NO_FATAL_FAILURE(start_program());
    press_key("Return");
    ASSERT_TRUE(wait_for_picture("the playfield under the status bar", play_screen_shows));
    HikerPosition standing = find_hiker(picture());
    ASSERT_TRUE(standing.found);

    press_key("Right", 300);
    HikerPosition walked = {false, 0};
    EXPECT_TRUE(wait_for_picture("the hiker further right", [&](const Picture& shown) {
        walked = find_hiker(shown);
        return walked.found && walked.x >= standing.x + 8;
    }));
    press_key("Left", 200);
    EXPECT_TRUE(wait_for_picture("the hiker back to the left", [&](const Picture& shown) {
        HikerPosition back = find_hiker(shown);
        return back.found && back.x <= walked.x - 4;
    }));

    // Alt is the A button: the hiker jumps out of the band above the ground while it is held.
    key_down("Alt_L");
    EXPECT_TRUE(wait_for_picture("the hiker in the air",
                                 [](const Picture& shown) { return !find_hiker(shown).found; }));
    key_up("Alt_L");
}
