// Battery and state files of the wrong size or of another game: taken where they can be, refused with
// one line where they cannot, and never left half written.
#include "bad_input.h"

namespace {

// The battery cartridge counts its starts at $6000 and ends its run in an endless loop.
const std::string BATTERY_CARTRIDGE = std::string(TARNWICK_BUILD_DIR) + "/cartridges/battery.nes";
constexpr size_t STATE_SIZE = 82312;
constexpr size_t STATE_BATTERY_RAM = 8 + 0x6000;  // $6000 inside the CpuSpace block of a state file

}  // namespace

TEST_F(BadInput, BatteryFilesOfTheWrongSize) {
    const struct {
        const char* what;
        size_t size;
        const char* message;
        unsigned char starts;  // $6000 after the run: one more than the file held, or 1 when it was refused
    } cases[] = {
        {"shorter than 8 KB", 100, " is truncated, battery RAM not loaded\n", 1},
        {"empty", 0, " is truncated, battery RAM not loaded\n", 1},
        {"longer than 8 KB: the first 8 KB are the RAM", 8192 + 100, "", 0x11},
    };
    std::filesystem::copy_file(BATTERY_CARTRIDGE, file("game.nes"));
    for (const auto& c : cases) {
        write("game.sav", std::vector<unsigned char>(c.size, 0x10));
        std::string expected = *c.message ? BANNER + "Error: " + file("game.sav") + c.message : BANNER;
        EXPECT_EQ(run("game.nes").output, expected) << c.what;
        std::vector<unsigned char> battery = read_binary_file(file("game.sav"));
        ASSERT_EQ(battery.size(), 8192u) << c.what;
        EXPECT_EQ(battery[0], c.starts) << c.what;
        expect_no_partial_files();
    }
}

TEST_F(BadInput, StateFilesShortLongOrOfAnotherGame) {
    std::filesystem::copy_file(BATTERY_CARTRIDGE, file("game.nes"));
    run("game.nes", 10, "5 press 51\n6 release 51\n");  // F5
    const std::vector<unsigned char> saved = read_binary_file(file("game.sq0"));
    ASSERT_GT(saved.size(), STATE_SIZE);  // the fixed layout, then the extension block

    std::vector<unsigned char> marked = saved;
    marked[STATE_BATTERY_RAM] = 0x77;  // a start count the game itself never reaches
    std::vector<unsigned char> long_file(marked.begin(), marked.begin() + STATE_SIZE);
    long_file.resize(STATE_SIZE + 500, 0xEE);  // no extension block after the fixed layout
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
        const char* message;
        unsigned char battery_after;  // $6000 at the end: 0x77 when the state was loaded
    } cases[] = {
        {"short", std::vector<unsigned char>(marked.begin(), marked.begin() + 1000),
         " is not a whole state file, it was not loaded\n", 1},
        {"long: the first 82312 bytes are the state", long_file, "", 0x77},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(file("game.sav"));
        write("game.sq0", c.bytes);
        std::string output = run("game.nes", 10, "5 press 54\n6 release 54\n").output;  // F8
        std::string expected = *c.message ? BANNER + "Error: " + file("game.sq0") + c.message : BANNER;
        EXPECT_EQ(output, expected) << c.what;
        EXPECT_EQ(read_binary_file(file("game.sq0")), c.bytes) << c.what << ": the file was changed";
        EXPECT_EQ(read_binary_file(file("game.sav")).at(0), c.battery_after) << c.what;
    }

    // A state of another cartridge with the same base name is loaded without complaint: the machine
    // runs on from the other game's memory.
    write("game.sq0", marked);
    std::filesystem::copy_file(std::string(TARNWICK_BUILD_DIR) + "/cartridges/joypad.nes", file("game.nes"),
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(run("game.nes", 30, "5 press 54\n6 release 54\n20 press 51\n21 release 51\n").output, BANNER);
    EXPECT_EQ(read_binary_file(file("game.sq0")).size(), saved.size());
    expect_no_partial_files();
}

// Settings, battery RAM and save states all go to the start directory: one that takes no files (even for
// root: /proc) is said once, the game runs, and each write that fails (the settings, the battery RAM) names
// its file.
TEST_F(BadInput, StartDirectoryThatIsNotWritable) {
    ProcessResult result = run_process(
        std::string("cd /proc && '") + TARNWICK_HEADLESS + "' --frames 400 '" + BATTERY_CARTRIDGE + "'",
        directory);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(
        result.output,
        BANNER +
            "Error: cannot write in /proc, settings, battery RAM and save states are not kept\n"
            "Error: cannot write /proc/cfg.ini (No such file or directory), the settings are not saved\n"
            "Error: cannot write the battery file /proc/battery.sav\n");
}
