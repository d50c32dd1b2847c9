// The sound_tones cartridge recorded through tarnwick-headless: pulse, triangle and noise one after
// another, then silence.
#include "recording.h"

namespace {

using namespace recording;

TEST(Recording, PulseTriangleAndNoiseAreHeardInTurn) {
    const Recording recording = record_cartridge("sound_tones", 200, "");
    const std::vector<double>& samples = recording.samples;
    ASSERT_GE(samples.size(), static_cast<size_t>(195 * FRAME_SAMPLES)) << recording.output;

    const std::vector<double> pulse = frames(samples, 10, 50);
    const double pulse_expected = CPU_CLOCK / (16 * 254);
    EXPECT_NEAR(dominant_frequency(pulse), pulse_expected, pulse_expected * 0.01);
    EXPECT_GT(rms(pulse), 3000.0);

    const std::vector<double> triangle = frames(samples, 70, 110);
    const double triangle_expected = CPU_CLOCK / (32 * 254);
    EXPECT_NEAR(dominant_frequency(triangle), triangle_expected, triangle_expected * 0.01);
    EXPECT_GT(rms(triangle), 1500.0);

    // Noise: loud, and changing sign far more often than either tone.
    const std::vector<double> noise = frames(samples, 130, 170);
    EXPECT_GT(rms(noise), 1500.0);
    EXPECT_GT(sign_changes(noise), 5 * sign_changes(pulse));

    // Once the channels are off, the output stage takes away the level the triangle holds at its last
    // step: silence settles on 0.
    const std::vector<double> silence = frames(samples, 190, 195);
    const auto [quietest, loudest] = std::minmax_element(silence.begin(), silence.end());
    EXPECT_EQ(*quietest, *loudest);
    EXPECT_LE(std::abs(*loudest), 1.0);
}

}  // namespace
