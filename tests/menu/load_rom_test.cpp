// The Load Rom dialog: typing and editing a name, a refused name explained, and a new game that finds none
// of the old one's memories or keys.
#include <cstdlib>
#include <filesystem>

#include "cart/cart.h"
#include "machine/machine.h"
#include "menu_fixture.h"
#include "platform/host_common.h"
#include "shell/shell.h"

// The machine runs old.nes, a copy of a test cartridge with battery RAM, in the test's directory.
class LoadRomTest : public MenuTest {
protected:
    std::vector<unsigned char> cartridge;

    void SetUp() override {
        MenuTest::SetUp();
        cartridge = read_binary_file(std::string(TARNWICK_BUILD_DIR) + "/cartridges/picture.nes");
        ASSERT_GT(cartridge.size(), 16u);
        std::vector<unsigned char> with_battery = cartridge;
        with_battery[6] |= 0x02;
        write_binary_file("old.nes", with_battery);
        write_binary_file("new.nes", cartridge);
        save_dir = directory;
        ASSERT_EQ(machine_alloc(), 1);
        ASSERT_EQ(machine_load("old.nes"), 1);
        rom_path = "old.nes";
        CpuSpace[0x6000] = 0x5A;  // the game's battery-backed save
    }
    void TearDown() override {
        machine_unload();
        machine_shutdown();
        MenuTest::TearDown();
    }

    // The dialog's typed name is its third line; the first line is the prompt or a refusal.
    bool shows(const std::string& first_line, const std::string& name) {
        return shows_text(screen_bitmap(), first_line, 30, 75, 201) &&
               shows_text(screen_bitmap(), name, 30, 95, 212);
    }
    void expect_old_game_runs() {
        EXPECT_EQ(cartridge_info.image_path, "old.nes");
        EXPECT_EQ(rom_path, "old.nes");
        EXPECT_EQ(cartridge_loaded, 1);
        EXPECT_EQ(CpuSpace[0x6000], 0x5A);
        EXPECT_FALSE(std::filesystem::exists("old.sav")) << "the old cartridge was unloaded";
    }
};

TEST_F(LoadRomTest, TypingBackspaceAndEscChangeNothing) {
    run_script(
        "1 press Backspace\n2 release Backspace\n"  // on an empty name: nothing
        "3 type gamez\n"
        "5 press Backspace\n6 release Backspace\n"
        "7 press Right\n8 release Right\n"  // no character: not part of the name
        "9 type .nes\n"
        "11 press Esc\n");
    cmd_load_rom();
    EXPECT_GE(headless_time_frames(), 11u);
    EXPECT_TRUE(shows("Enter Rom Filename:", "game.nes"));
    EXPECT_TRUE(shows_text(screen_bitmap(), "Load Rom", 30, 65, 201));
    EXPECT_EQ(screen_bitmap()->row(73)[230], 216);
    EXPECT_EQ(screen_bitmap()->row(73)[231], 0);
    expect_old_game_runs();
}

TEST_F(LoadRomTest, ARefusedNameIsExplainedForOneSecondAndKeptForEditing) {
    write_binary_file("broken.nes", {'N', 'O', 'P', 'E', 1, 1, 0, 0});
    std::vector<unsigned char> unsupported = cartridge;
    unsupported[6] = 0x60;  // mapper 6
    write_binary_file("mapper6.nes", unsupported);
    struct Case {
        const char* name;
        const char* message;
    } cases[] = {
        {"missing.nes", "FILE DONT EXIST!"},
        {"broken.nes", "NOT AN INES IMAGE"},
        {"mapper6.nes", "MAPPER 6 NOT SUPPORTED"},
    };
    for (const Case& c : cases) {
        // Half a second into the message the program is asked to end: the screen still shows it.
        run_script(std::string("1 type ") + c.name + "\n3 press Enter\n33 quit\n");
        cmd_load_rom();
        EXPECT_TRUE(shows(c.message, c.name)) << c.name;
        expect_old_game_runs();
    }
    // After the second the prompt is back with the name as typed, and editing goes on.
    run_script("1 type missing\n3 press Enter\n4 release Enter\n10 type .nes\n80 press Esc\n");
    cmd_load_rom();
    EXPECT_TRUE(shows("Enter Rom Filename:", "missing.nes"));
    EXPECT_GE(headless_time_frames(), 63u);
    expect_old_game_runs();
}

TEST_F(LoadRomTest, AGoodImageReplacesTheGameAfterTheOldBatteryIsWritten) {
    run_script("1 type new.nes\n3 press Enter\n");
    cmd_load_rom();
    EXPECT_EQ(cartridge_info.image_path, "new.nes");
    EXPECT_EQ(rom_path, "new.nes");
    EXPECT_EQ(cartridge_loaded, 1);
    std::vector<unsigned char> battery = read_binary_file("old.sav");
    ASSERT_EQ(battery.size(), 8192u);
    EXPECT_EQ(battery[0], 0x5A);
    // Powered on: the CPU starts at the new image's reset vector.
    CpuContext context;
    cpu_get_context(&context);
    size_t vector = 16 + 0x7FFC;
    EXPECT_EQ(context.pc, cartridge[vector] | cartridge[vector + 1] << 8);
}

// The new game powers on with the memories cleared, as at the program's start: without a battery file of
// its own its work RAM holds none of the old game's bytes, so its first battery save cannot carry them.
TEST_F(LoadRomTest, TheNewGameFindsNoneOfTheOldGamesRam) {
    std::vector<unsigned char> with_battery = cartridge;
    with_battery[6] |= 0x02;
    write_binary_file("saving.nes", with_battery);
    const struct {
        const char* what;
        std::vector<unsigned char> battery_file;  // empty: none
        uint8_t work_ram;                         // $6000 after the load
    } cases[] = {
        {"no battery file", {}, 0x00},
        {"its own battery file", std::vector<unsigned char>(8192, 0x77), 0x77},
    };
    for (const auto& c : cases) {
        std::filesystem::remove("saving.sav");
        if (!c.battery_file.empty()) write_binary_file("saving.sav", c.battery_file);
        CpuSpace[0x6000] = 0x5A;
        CpuSpace[0x7FFF] = 0x5A;
        CpuSpace[0x0300] = 0x5A;  // the old game's internal RAM
        run_script("1 type saving.nes\n3 press Enter\n");
        cmd_load_rom();
        ASSERT_EQ(rom_path, "saving.nes") << c.what;
        EXPECT_EQ(CpuSpace[0x6000], c.work_ram) << c.what;
        EXPECT_EQ(CpuSpace[0x7FFF], c.work_ram) << c.what;
        EXPECT_EQ(CpuSpace[0x0300], 0) << c.what;
        machine_unload();
        EXPECT_EQ(read_binary_file("saving.sav").at(0), c.work_ram) << c.what << ": the first battery save";
        ASSERT_EQ(machine_load("old.nes"), 1);
        rom_path = "old.nes";
    }
}

// The name is typed through the text input, in whatever letters the keyboard layout gives: the line shows
// the end of a long name with the cursor after it, a letter the font lacks as a box, and "~/" stands for
// the home directory.
TEST_F(LoadRomTest, TypedNamesInAnyLettersLongOnesAndTheHomeDirectory) {
    const std::string home = directory + "/home";
    std::filesystem::create_directories(home);
    const char* saved_home = std::getenv("HOME");
    setenv("HOME", home.c_str(), 1);
    const std::string long_name = "a-long-directory-name/and-a-long-game-name.nes";
    std::filesystem::create_directories("a-long-directory-name");
    struct Case {
        std::string typed;
        std::string file;   // where the image is put
        std::string shown;  // the name's line while the dialog is open, cursor included
    } cases[] = {
        {"caf\xC3\xA9.nes", "caf\xC3\xA9.nes", "caf\xC3\xA9.nes_"},
        {"\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0.nes", "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0.nes",
         "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0.nes_"},
        {long_name, long_name, long_name.substr(long_name.size() - 24) + "_"},
        {"~/game.nes", home + "/game.nes", "~/game.nes_"},
    };
    for (const Case& c : cases) {
        write_binary_file(c.file, cartridge);
        // The screen is looked at before Enter: the program is asked to end while the dialog is open.
        run_script("1 type " + c.typed + "\n5 quit\n");
        cmd_load_rom();
        EXPECT_TRUE(shows("Enter Rom Filename:", c.shown)) << c.typed;
        run_script("1 type " + c.typed + "\n3 press Enter\n4 release Enter\n");
        cmd_load_rom();
        EXPECT_EQ(rom_path, c.file) << c.typed;
        EXPECT_EQ(cartridge_info.image_path, c.file) << c.typed;
        ASSERT_EQ(machine_load("old.nes"), 1);
        rom_path = "old.nes";
    }
    if (saved_home != nullptr) setenv("HOME", saved_home, 1);
}

// The key that closes the dialog stays with the dialog: the Enter that loads a game does not press Start
// in it, and the Esc that cancels does not hide the menu, until the key is released and pressed again.
TEST_F(LoadRomTest, TheKeyThatClosesTheDialogDoesNotReachTheGame) {
    const struct {
        const char* script;
        int key;
    } cases[] = {
        {"1 type new.nes\n3 press Enter\n", KEY_ENTER},
        {"1 type new.nes\n3 press Esc\n", KEY_ESC},
    };
    for (const auto& c : cases) {
        run_script(c.script);
        cmd_load_rom();
        EXPECT_TRUE(input_key_held(c.key)) << c.script;
        EXPECT_FALSE(key_down(c.key)) << c.script << ": seen while still held";
        input_release_key(c.key);
        input_press_key(c.key, false);
        EXPECT_TRUE(key_down(c.key)) << c.script << ": not seen when pressed again";
        input_release_key(c.key);
    }
}
