// The menu bar widget: titles laid out, menus opened by hovering, entries hit where they were drawn, the
// separator and the highlighted colours.
#include <cmath>
#include <filesystem>

#include "machine/machine.h"
#include "menu_fixture.h"

namespace {

int first_runs = 0;
int second_runs = 0;
void run_first() { first_runs++; }
void run_second() { second_runs++; }

}  // namespace

TEST_F(MenuTest, TitlesAreLaidOutByTheLengthOfThoseBefore) {
    const int expected[4] = {1, 39, 109, 147};
    for (int index = 0; index < 4; index++) EXPECT_EQ(menu(index).x, expected[index]) << menu(index).title;
}

TEST_F(MenuTest, ANinthMenuOrItemIsNotAdded) {
    for (const char* title : {"Five", "Six", "Seven", "Eight", "Nine"}) menubar_add_menu(title);
    EXPECT_EQ(menu_bar.menu_count, 8);
    EXPECT_STREQ(menu(7).title, "Eight");
    for (int number = 0; number < 8; number++) menu_add_item(&menu(1), "More", run_first, 1);
    EXPECT_EQ(menu(1).item_count, 8);
    EXPECT_STREQ(menu(1).items[7].text, "More");
    // A title longer than the widget holds is cut to ten characters.
    menu_bar = MenuBar{};
    menubar_add_menu("Twelve chars");
    EXPECT_STREQ(menu(0).title, "Twelve cha");
}

TEST_F(MenuTest, HoverOpensAMenuAndLeavingBothBoxesClosesIt) {
    run_script(
        "0 mouse 60 4\n"     // on the letters of "Settings"
        "2 mouse 60 14\n"    // down into its list
        "4 mouse 120 18\n"   // the list's right edge, x + 81
        "6 mouse 121 18\n"   // one pixel further
        "8 mouse 60 14\n");  // back in the list's place: closed lists do not reopen from there
    struct Step {
        bool open;
    } steps[] = {{true}, {true}, {true}, {false}, {false}};
    for (const Step& step : steps) {
        overlay_pass();
        EXPECT_EQ(menu(1).open, step.open ? 1 : 0) << "frame " << headless_time_frames();
        EXPECT_EQ(menu(1).hover, step.open ? 1 : 0) << "frame " << headless_time_frames();
        EXPECT_EQ(menu(0).open + menu(2).open + menu(3).open, 0);
        next_frame();
        next_frame();
    }
}

TEST_F(MenuTest, ItemsAreHitWhereTheLastDrawPutThem) {
    menu_bar = MenuBar{};
    menubar_add_menu("Test");
    menu_add_item(&menu(0), "First", run_first, 1);
    menu_add_item(&menu(0), "Second", run_second, 1);
    first_runs = second_runs = 0;
    // Held down from the start. Before any draw the items sit at (0, 0), under the pointer on the title;
    // the update that opens the list does not test them.
    run_script("0 button left down\n0 mouse 5 5\n2 mouse 10 22\n4 button left up\n");
    overlay_pass();
    EXPECT_EQ(menu(0).open, 1);
    EXPECT_EQ(first_runs + second_runs, 0);
    EXPECT_EQ(menu(0).items[1].y, 20);  // placed by the draw
    next_frame();
    overlay_pass();
    EXPECT_EQ(first_runs + second_runs, 0);
    next_frame();
    for (int frame = 2; frame < 6; frame++) {  // a held button runs the entry on every drawn frame
        overlay_pass();
        next_frame();
    }
    EXPECT_EQ(first_runs, 0);
    EXPECT_EQ(second_runs, 2);
}

TEST_F(MenuTest, TheSeparatorNeverHighlightsNorRuns) {
    run_script("0 mouse 5 5\n1 mouse 10 48\n1 button left down\n");
    overlay_pass();
    next_frame();
    bitmap_clear(frame_bitmap, 0);
    overlay_pass();  // a click on the separator: no handler, nothing happens
    const MenuItem& separator = menu(0).items[4];
    EXPECT_EQ(separator.hover, 1);
    EXPECT_EQ(separator.y, 47);
    EXPECT_EQ(count_colour(frame_bitmap, 2, 47, 82, 54, 213), 0);
    EXPECT_GT(count_colour(frame_bitmap, 2, 47, 82, 54, 212), 0);
    EXPECT_FALSE(std::filesystem::exists("nes.bmp"));
    EXPECT_EQ(quit_requested, 0);
    EXPECT_EQ(entries_run, 0);
}

TEST_F(MenuTest, AHighlightedEntryAndTitleAreDrawnInTheBrightColour) {
    run_script("0 mouse 5 5\n1 mouse 10 58\n");  // on "File", then on "Exit"
    overlay_pass();
    EXPECT_GT(count_colour(frame_bitmap, 1, 1, 33, 8, 213), 0);
    next_frame();
    overlay_pass();
    overlay_pass();
    EXPECT_TRUE(shows_text(frame_bitmap, "Exit", 2, 56, 213));
    EXPECT_TRUE(shows_text(frame_bitmap, "Save state", 2, 38, 212));
    EXPECT_TRUE(shows_text(frame_bitmap, "Settings", 39, 1, 212));
}

TEST_F(MenuTest, TheBarEndsUnderTheLastLetterOfHelp) {
    bitmap_clear(frame_bitmap, 0);
    run_script("0 mouse 200 200\n");
    overlay_pass();
    EXPECT_EQ(frame_bitmap->row(9)[0], 215);
    EXPECT_EQ(frame_bitmap->row(9)[178], 215);
    EXPECT_EQ(frame_bitmap->row(9)[179], 0);
    EXPECT_EQ(frame_bitmap->row(10)[0], 0);
    EXPECT_TRUE(shows_text(frame_bitmap, "Help", 147, 1, 212));
}

TEST_F(MenuTest, AnOpenListIsDrawnBelowItsTitle) {
    bitmap_clear(frame_bitmap, 0);
    run_script("0 mouse 112 4\n");  // "Keys": eight entries
    overlay_pass();
    overlay_pass();
    EXPECT_EQ(frame_bitmap->row(10)[109], 214);
    EXPECT_EQ(frame_bitmap->row(10 + 72)[109 + 81], 214);
    EXPECT_EQ(frame_bitmap->row(10 + 73)[109], 0);
    EXPECT_EQ(frame_bitmap->row(10)[109 + 82], 0);
    EXPECT_TRUE(shows_text(frame_bitmap, "Right", 110, 11 + 63, 212));
}

TEST_F(MenuTest, RightDraggingMovesTheBar) {
    run_script(
        "0 mouse 5 5\n"  // File open
        "1 button right down\n1 mouse 100 50\n"
        "2 mouse 120 60\n"
        "3 button right up\n3 mouse 200 200\n"
        "4 mouse 125 65\n");  // on "File" where the bar now is
    overlay_pass();
    EXPECT_EQ(menu(0).open, 1);
    next_frame();
    overlay_pass();
    EXPECT_EQ(menu_bar.x, 100);
    EXPECT_EQ(menu_bar.y, 50);
    EXPECT_EQ(menu(0).open, 0);  // the corner under the pointer is outside every title
    next_frame();
    overlay_pass();
    next_frame();
    bitmap_clear(frame_bitmap, 0);
    overlay_pass();
    EXPECT_EQ(menu_bar.x, 120);  // stays where it was last placed
    EXPECT_EQ(menu_bar.y, 60);
    EXPECT_EQ(frame_bitmap->row(60)[120], 215);
    EXPECT_EQ(frame_bitmap->row(60)[119], 0);
    EXPECT_TRUE(shows_text(frame_bitmap, "File", 121, 61, 212));
    next_frame();
    overlay_pass();
    overlay_pass();
    EXPECT_EQ(menu(0).open, 1);
    EXPECT_EQ(menu(0).items[0].x, 122);
    EXPECT_EQ(menu(0).items[0].y, 71);
}

TEST_F(MenuTest, MenuColoursAreKeptInTheDisplayPalette) {
    host_palette[205] = {1, 2, 3};
    gui_set_colours();
    struct Case {
        int entry;
        PaletteColour colour;  // 0-255 components brought to the palette's 0-63
    } cases[] = {{200, {0, 0, 0}},    {201, {63, 63, 63}}, {210, {32, 32, 32}}, {211, {49, 49, 49}},
                 {212, {50, 50, 50}}, {213, {0, 63, 63}},  {214, {0, 0, 63}},   {215, {0, 0, 63}},
                 {216, {63, 0, 0}},   {205, {1, 2, 3}}};
    for (const Case& c : cases) {
        EXPECT_EQ(host_palette[c.entry].red, c.colour.red) << c.entry;
        EXPECT_EQ(host_palette[c.entry].green, c.colour.green) << c.entry;
        EXPECT_EQ(host_palette[c.entry].blue, c.colour.blue) << c.entry;
    }
}

// Every text of the menu and the dialogs reads against what it is drawn on: a contrast of at least 4.5:1
// between the shown colours, as readability guidelines ask of text.
TEST_F(MenuTest, MenuTextContrastsWithItsBackground) {
    gui_set_colours();
    auto luminance = [](int entry) {
        const PaletteColour& colour = host_palette[entry];
        double sum = 0;
        const double weights[3] = {0.2126, 0.7152, 0.0722};
        const uint8_t components[3] = {colour.red, colour.green, colour.blue};
        for (int index = 0; index < 3; index++) {
            double value = ((components[index] << 2) | (components[index] >> 4)) / 255.0;
            sum +=
                weights[index] * (value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4));
        }
        return sum;
    };
    const struct {
        int text, background;
    } pairs[] = {{212, 215}, {212, 214}, {213, 215}, {213, 214}, {201, 215}, {201, 200}};
    for (const auto& pair : pairs) {
        double lighter = std::max(luminance(pair.text), luminance(pair.background));
        double darker = std::min(luminance(pair.text), luminance(pair.background));
        EXPECT_GE((lighter + 0.05) / (darker + 0.05), 4.5) << pair.text << " on " << pair.background;
    }
}
