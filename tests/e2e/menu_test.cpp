// The menu over the running demo, worked with the mouse, and its dialogs with the keyboard.
#include <filesystem>

#include "bmp_reader.h"
#include "program_fixture.h"

namespace {

bool dialog_gone(const Picture& picture) {
    return picture.count(29, 64, 229, 73, [](Rgb colour) { return is_colour(colour, 255, 0, 0); }) == 0;
}

}  // namespace

TEST_F(ProgramTest, ScreenshotWritesThePictureWithoutTheMenu) {
    ASSERT_NO_FATAL_FAILURE(start_program());
    show_menu();
    choose(FILE_MENU, SCREENSHOT);
    ASSERT_TRUE(wait_for_file("nes.bmp", 54 + 256 * 4 + 256 * 240));
    Picture shown = picture();
    BmpImage written = read_bmp(start_path("nes.bmp"));
    ASSERT_EQ(written.width, 256);
    ASSERT_EQ(written.height, 240);
    ASSERT_EQ(written.bits, 8);
    // The logo stands still on the title screen: the file shows it as the window does.
    int differing = 0;
    for (int y = 20; y <= 110; y++)
        for (int x = 90; x <= 215; x++) {
            PaletteColour colour = written.palette[written.pixels[y * 256 + x]];
            differing += is_colour(shown.at(x, y), colour.red, colour.green, colour.blue) ? 0 : 1;
        }
    EXPECT_EQ(differing, 0);
    // The window has the menu bar along the top; the file has the title's backdrop there, as the window
    // shows it right of the bar (which ends at x = 250, under the last letter of "Player 2").
    Rgb backdrop = shown.at(255, 0);
    for (int x = 0; x <= 178; x += 8) {
        PaletteColour colour = written.palette[written.pixels[x]];
        EXPECT_TRUE(is_colour(shown.at(x, 0), 0, 0, 255));
        EXPECT_TRUE(is_colour(backdrop, colour.red, colour.green, colour.blue))
            << "pixel " << x << ",0 of nes.bmp";
    }
}

TEST_F(ProgramTest, LoadStateReturnsToTheSavedTitleScreen) {
    ASSERT_NO_FATAL_FAILURE(start_program());
    show_menu();
    choose(FILE_MENU, SAVE_STATE);
    ASSERT_TRUE(wait_for_file("demo.sq0", 82312 + 8));

    point_at(200, 120);  // off the menu, which closes
    press_key("Return");
    ASSERT_TRUE(wait_for_picture("the playfield", play_screen_shows));

    choose(FILE_MENU, LOAD_STATE);
    EXPECT_TRUE(wait_for_picture("the title screen of the saved state", title_shows));
}

TEST_F(ProgramTest, FrameskipDialogChangesTheCountKeptInCfgIni) {
    ASSERT_NO_FATAL_FAILURE(start_program());
    show_menu();
    choose(SETTINGS_MENU, 0);
    ASSERT_TRUE(wait_for_dialog());
    for (const char* key : {"Up", "Up", "Up", "Down"}) press_key(key);
    press_key("Return");
    ASSERT_TRUE(wait_for_picture("the dialog closed", dialog_gone));
    exit_through_menu();
    EXPECT_EQ(ini_value(read_text_file(start_path("cfg.ini")), "cfg", "frameskip"), "2");
}

TEST_F(ProgramTest, KeyDialogBindsTheNextKeyButEscToTheAButton) {
    ASSERT_NO_FATAL_FAILURE(start_program());
    show_menu();
    choose(KEYS_MENU, 0);
    ASSERT_TRUE(wait_for_dialog());
    press_key("Escape");
    EXPECT_TRUE(wait_for_dialog()) << "Esc neither binds nor closes the dialog";
    press_key("x");
    ASSERT_TRUE(wait_for_picture("the dialog closed", dialog_gone));

    // X jumps now.
    point_at(200, 120);
    press_key("Return");
    ASSERT_TRUE(wait_for_picture("the playfield", play_screen_shows));
    ASSERT_TRUE(find_hiker(picture()).found);
    key_down("x");
    EXPECT_TRUE(wait_for_picture("the hiker in the air",
                                 [](const Picture& shown) { return !find_hiker(shown).found; }));
    key_up("x");

    exit_through_menu();
    EXPECT_EQ(ini_value(read_text_file(start_path("cfg.ini")), "keys", "a_button"), "24");  // X
}

// The Load Rom dialog takes the name through the desktop's text input, a letter beyond ASCII included;
// Esc closes it and leaves the menu as it was, and the Enter that loads the game, held on, does not press
// Start in it: the new copy of the demo stays on its title screen.
TEST_F(ProgramTest, LoadRomTakesAnyLettersAndKeepsItsKeys) {
    std::filesystem::copy_file(demo_path, start_path("caf\xC3\xA9.nes"));
    ASSERT_NO_FATAL_FAILURE(start_program());
    show_menu();
    choose(FILE_MENU, LOAD_ROM);
    ASSERT_TRUE(wait_for_dialog());
    press_key("Escape");
    ASSERT_TRUE(wait_for_picture("the dialog closed", dialog_gone));
    EXPECT_TRUE(wait_for_picture("the menu still shown", menu_bar_shows));

    choose(FILE_MENU, LOAD_ROM);
    ASSERT_TRUE(wait_for_dialog());
    type_text("caf\xC3\xA9.nes");
    press_key("Return", 1500);
    ASSERT_TRUE(wait_for_picture("the dialog closed", dialog_gone));
    press_key("Escape");  // the menu off, so that the title can be seen whole
    EXPECT_TRUE(wait_for_picture("the new game's title screen", title_shows));
    exit_through_menu();
    EXPECT_TRUE(std::filesystem::exists(start_path("caf\xC3\xA9.sav"))) << program_output();
    EXPECT_EQ(program_output().find("Error"), std::string::npos) << program_output();
}
