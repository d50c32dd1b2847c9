// The sound unit inside the machine and the program: created with the memories, released with them, and
// a missing audio device ending start-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "machine/machine.h"
#include "sound/apu.h"
#include "test_support.h"

namespace {

TEST(MachineSound, TheMachinesMemoriesComeWithASoundUnitAtTheProgramsRates) {
    ASSERT_EQ(machine_alloc(), 1);
    Apu* apu = apu_get_current();
    ASSERT_NE(apu, nullptr);
    uint8_t* buffer = nullptr;
    int32_t samples = 0;
    int32_t bits = 0;
    apu_get_output_info(&buffer, &samples, &bits);
    EXPECT_EQ(samples, 735);
    EXPECT_EQ(bits, 16);
    EXPECT_EQ(apu->sample_rate, 44100);
    EXPECT_EQ(apu->filter_mode, 1);
    machine_shutdown();
    EXPECT_EQ(apu_get_current(), nullptr);
}

// A host without a sound device still plays the game, silently and paced by the clock, after one line
// that says so; with sound off in cfg.ini the device is never asked for, so nothing is said.
TEST(MachineSound, WithoutAnAudioDeviceTheGamePlaysSilently) {
    const struct {
        const char* settings;
        bool warned;
    } cases[] = {{"", true}, {"[cfg]\nsoundenabled = 0\n", false}};
    for (const auto& c : cases) {
        const std::string directory = make_temporary_directory("sound-device");
        write_binary_file(directory + "/cfg.ini",
                          std::vector<unsigned char>(c.settings, c.settings + std::strlen(c.settings)));
        const std::string cartridge = std::string(TARNWICK_BUILD_DIR) + "/cartridges/battery.nes";
        // SIGTERM ends the program as the menu's Exit does, and the battery file it then writes shows that
        // the game ran.
        const ProcessResult run = run_process(
            "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=no-such-driver timeout --preserve-status -s TERM 4 '" +
                std::string(TARNWICK_PROGRAM) + "' " + cartridge,
            directory);
        EXPECT_EQ(run.exit_status, 0) << run.output;
        const std::string banner = "Tarnwick v1.00\nWritten by the Tarnwick developers\n";
        const std::string warning = "Warning: no audio device (";
        const std::string ending = "), the game plays silently\n";
        if (c.warned) {
            EXPECT_EQ(run.output.rfind(banner + warning, 0), 0u) << run.output;
            EXPECT_EQ(run.output.find('\n', banner.size()), run.output.size() - 1)
                << "one line: " << run.output;
            EXPECT_EQ(run.output.substr(run.output.size() - std::min(run.output.size(), ending.size())),
                      ending);
        } else {
            EXPECT_EQ(run.output, banner);
        }
        std::vector<unsigned char> battery = read_binary_file(directory + "/battery.sav");
        ASSERT_EQ(battery.size(), 8192u) << c.settings;
        EXPECT_EQ(battery[0], 1) << "the cartridge counts its starts";
    }
}

}  // namespace
