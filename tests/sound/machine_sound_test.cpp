// The sound unit inside the machine and the program: created with the memories, released with them, and
// a missing audio device ending start-up.
#include <gtest/gtest.h>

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

TEST(MachineSound, AnAudioDeviceThatCannotBeOpenedStopsStartUpWithOneErrorLine) {
    const std::string directory = make_temporary_directory("sound-device");
    const std::string cartridge = std::string(TARNWICK_BUILD_DIR) + "/cartridges/sound_tones.nes";
    const ProcessResult run = run_process("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=no-such-driver '" +
                                              std::string(TARNWICK_PROGRAM) + "' " + cartridge,
                                          directory);
    EXPECT_EQ(run.exit_status, 0);
    const std::string error_line = "Error: cannot open the audio device (44100 Hz, 16-bit mono)\n";
    ASSERT_GE(run.output.size(), error_line.size()) << run.output;
    EXPECT_EQ(run.output.substr(run.output.size() - error_line.size()), error_line) << run.output;
    EXPECT_EQ(run.output.find("Error"), run.output.rfind("Error")) << run.output;
}

}  // namespace
