// A game's save survives the program being killed: battery RAM reaches its file while the game runs.
#include <gtest/gtest.h>

#include <filesystem>

#include "test_support.h"

TEST(Autosave, BatteryRamIsOnDiskBeforeTheProgramIsKilled) {
    const std::string directory = make_temporary_directory("autosave");
    const std::string image = std::string(TARNWICK_BUILD_DIR) + "/cartridges/battery.nes";
    // The cartridge writes its RAM in the first frame; the program runs far longer than five emulated
    // seconds and is killed, without its shut-down, as soon as the battery file appears.
    // run_process puts "cd DIRECTORY &&" in front: the "true;" keeps that change of directory out of the
    // background job.
    const std::string command =
        std::string("true; '") + TARNWICK_HEADLESS + "' --frames 100000000 '" + image +
        "' >/dev/null & pid=$!; tries=0;"
        " while [ ! -f battery.sav ] && [ $tries -lt 600 ]; do sleep 0.05; tries=$((tries+1)); done;"
        " kill -9 $pid; wait $pid; ls";
    ProcessResult result = run_process(command, directory);
    std::vector<unsigned char> battery = read_binary_file(directory + "/battery.sav");
    ASSERT_EQ(battery.size(), 8192u) << result.output;
    EXPECT_EQ(battery[0], 1);
    EXPECT_EQ(std::string(battery.begin() + 1, battery.begin() + 4), "RUN");
    EXPECT_EQ(battery[0x1FFF], 0x5A);
    EXPECT_FALSE(std::filesystem::exists(directory + "/battery.sav.tmp"));
}
