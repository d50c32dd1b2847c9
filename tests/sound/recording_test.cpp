// The sound_tones cartridge recorded through tarnwick-headless: pulse, triangle and noise one after
// another, then silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

constexpr double CPU_CLOCK = 21477272.7272 / 12;
constexpr int SAMPLE_RATE = 44100;
constexpr int FRAME_SAMPLES = 735;

// The signed 16-bit samples of a mono WAV file; empty when the file is not one.
std::vector<double> wav_samples(const std::vector<unsigned char>& file) {
    if (file.size() < 44 || std::string(file.begin(), file.begin() + 4) != "RIFF" || file[34] != 16 ||
        file[22] != 1)
        return {};
    std::vector<double> samples;
    for (size_t index = 44; index + 1 < file.size(); index += 2)
        samples.push_back(static_cast<double>(static_cast<int16_t>(file[index] | file[index + 1] << 8)));
    return samples;
}

std::vector<double> frames(const std::vector<double>& samples, int first, int last) {
    return std::vector<double>(samples.begin() + first * FRAME_SAMPLES,
                               samples.begin() + last * FRAME_SAMPLES);
}

double magnitude_at(const std::vector<double>& window, double frequency) {
    const double step = 2 * M_PI * frequency / SAMPLE_RATE;
    double real = 0;
    double imaginary = 0;
    for (size_t index = 0; index < window.size(); ++index) {
        real += window[index] * std::cos(step * static_cast<double>(index));
        imaginary += window[index] * std::sin(step * static_cast<double>(index));
    }
    return std::hypot(real, imaginary);
}

// The strongest frequency between 50 Hz and 4 kHz: a 2 Hz scan, refined to 0.1 Hz around the peak.
double dominant_frequency(const std::vector<double>& window) {
    double best = 0;
    double best_magnitude = -1;
    auto scan = [&](double from, double to, double step) {
        for (double frequency = from; frequency <= to; frequency += step) {
            const double magnitude = magnitude_at(window, frequency);
            if (magnitude > best_magnitude) {
                best_magnitude = magnitude;
                best = frequency;
            }
        }
    };
    scan(50, 4000, 2);
    scan(best - 2, best + 2, 0.1);
    return best;
}

double rms(const std::vector<double>& window) {
    double sum = 0;
    for (double sample : window) sum += sample * sample;
    return std::sqrt(sum / static_cast<double>(window.size()));
}

int sign_changes(const std::vector<double>& window) {
    int changes = 0;
    for (size_t index = 1; index < window.size(); ++index)
        if ((window[index - 1] < 0) != (window[index] < 0)) ++changes;
    return changes;
}

TEST(Recording, PulseTriangleAndNoiseAreHeardInTurn) {
    const std::string directory = make_temporary_directory("sound-recording");
    ASSERT_FALSE(directory.empty());
    const std::string cartridge = std::string(TARNWICK_BUILD_DIR) + "/cartridges/sound_tones.nes";
    const ProcessResult run =
        run_process(std::string(TARNWICK_HEADLESS) + " --frames 200 --wav sound.wav " + cartridge, directory);
    ASSERT_EQ(run.exit_status, 0) << run.output;
    const std::vector<double> samples = wav_samples(read_binary_file(directory + "/sound.wav"));
    ASSERT_GE(samples.size(), static_cast<size_t>(195 * FRAME_SAMPLES)) << run.output;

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
