// The noise channel: both sequences and their lengths, several steps in one sample, and silence.
#include "sound_fixture.h"

namespace {

class NoiseChannel : public SoundTest {
protected:
    ApuNoise& noise() { return apu->noise; }

    // Constant volume 15, halted length, and a 64-cycle period: at most one shift per sample.
    void start(uint8_t mode) { apply({{0x4015, 0x08}, {0x400C, 0x3F}, {0x400E, mode}, {0x400F, 0x08}}); }

    // Runs samples until the shift register has moved; returns the level of that sample's step.
    int32_t next_step() {
        const int32_t before = noise_shift;
        while (noise_shift == before) apu_noise_sample(noise());
        return noise().output;
    }
};

TEST_F(NoiseChannel, LongSequenceFrom4000SoundsFourteenStepsThenFallsSilent) {
    noise_shift = 0x4000;
    start(0x04);
    for (int step = 1; step <= 14; ++step) EXPECT_EQ(next_step(), 15 * 256) << "step " << step;
    EXPECT_EQ(noise_shift, 0x4001);
    EXPECT_EQ(next_step(), 0) << "step 15: bit 0 set mutes the output";
}

TEST_F(NoiseChannel, LongAndShortSequencesRepeatAfterTheirHardwareLengths) {
    const struct {
        uint8_t mode;
        int repeat;
    } cases[] = {{0x04, 32767}, {0x84, 93}};
    for (const auto& test_case : cases) {
        noise_shift = 0x0001;
        start(test_case.mode);
        int steps = 0;
        do {
            next_step();
            steps += 1;
        } while (noise_shift != 0x0001 && steps <= 40000);
        EXPECT_EQ(steps, test_case.repeat) << "mode " << std::hex << int{test_case.mode};
    }
}

TEST_F(NoiseChannel, SeveralStepsInOneSampleGiveTheShareThatSounded) {
    noise_shift = 0x4000;
    apply({{0x4015, 0x08}, {0x400C, 0x3F}, {0x400E, 0x00}, {0x400F, 0x08}});  // 4 cycles: ten steps a sample
    EXPECT_EQ(apu_noise_sample(noise()), 15 * 256) << "the first ten steps of 0x4000 all sound";
    // Over the whole sequence half the steps sound (16383 of 32767), so the levels average half the volume.
    int64_t total = 0;
    const int samples = 3300;
    for (int sample = 0; sample < samples; ++sample) total += apu_noise_sample(noise());
    EXPECT_NEAR(static_cast<double>(total) / samples, 15 * 256 / 2.0, 15 * 256 * 0.02);
}

TEST_F(NoiseChannel, SilentWhenOutOfLengthOrDisabled) {
    start(0x04);
    apply({{0x400C, 0x1F}, {0x400F, 0x18}});  // a counting length of 2 half frames
    half_frames(2);
    EXPECT_EQ(noise().length, 0);
    const int32_t shift = noise_shift;
    for (int sample = 0; sample < 100; ++sample) EXPECT_EQ(apu_noise_sample(noise()), 0);
    EXPECT_EQ(noise_shift, shift) << "a silent channel does not clock its shift register";
    apply({{0x4015, 0x00}, {0x400F, 0x18}});
    EXPECT_EQ(noise().length, 0) << "a disabled channel loads no length";
}

}  // namespace
