// The pulse channels: muting, the sweep and its negation, the envelope, the duty steps and the length.
#include "sound_fixture.h"

namespace {

// Sets up a pulse through its registers, then judges it by its fields or by the levels
// apu_square_sample returns. The sweep, envelope and length move when a test calls half_frames(),
// while the waveform moves on with each sample taken. Tests that loop over cases call apu_reset()
// before start(), so that no divider, decay or length left by one case reaches the next.
class SquareChannel : public SoundTest {
protected:
    ApuSquare& square(int channel = 0) { return apu->square[channel]; }

    // A pulse enabled with a long length, constant volume 15 unless `control` says otherwise.
    void start(int channel, int32_t timer, uint8_t sweep = 0x00, uint8_t control = 0xBF) {
        const uint32_t base = 0x4000 + 4 * static_cast<uint32_t>(channel);
        // The enable comes first because a length is loaded only into an enabled channel; it also
        // turns the other pulse off. The last write loads length index 1 and restarts the
        // envelope, with the timer's top three bits in its low bits.
        apply({{0x4015, static_cast<uint8_t>(1 << channel)},
               {base, control},
               {base + 1, sweep},
               {base + 2, static_cast<uint8_t>(timer & 0xFF)},
               {base + 3, static_cast<uint8_t>(0x08 | (timer >> 8))}});
    }

    // Moves the channel on by `samples`; 0 means it was silent throughout. The 2000 samples the
    // muting test takes are about 81000 cycles, over two whole waves even at timer $7FF (16 * 2048
    // = 32768 cycles), so a sounding pulse must reach its high steps.
    int32_t loudest(int channel, int samples) {
        int32_t loudest = 0;
        for (int sample = 0; sample < samples; ++sample)
            loudest = std::max(loudest, apu_square_sample(square(channel)));
        return loudest;
    }
};

TEST_F(SquareChannel, MutedBelowTimer8AndWhereTheSweepTargetPassesTheTimersRange) {
    const struct {
        int32_t timer;
        uint8_t sweep;
        bool sounds;
    } cases[] = {
        {7, 0x00, false},    {8, 0x00, true},       // the shortest timer that sounds
        {0x3FF, 0x00, true}, {0x400, 0x00, false},  // shift 0 adds the whole timer: $400 + $400 > $7FF
        {0x555, 0x01, true}, {0x556, 0x01, false},  // shift 1: $555 + $2AA is $7FF, one more passes it
        {0x555, 0x81, true}, {0x556, 0x81, false},  // the same with the sweep running
        {0x7FF, 0x09, true}, {0x7FF, 0x0F, true},   // negated targets never pass it
        {0x600, 0x07, true},                        // shift 7: $600 + $C
    };
    for (const auto& test_case : cases) {
        apu_reset();
        start(0, test_case.timer, test_case.sweep);
        EXPECT_EQ(loudest(0, 2000) != 0, test_case.sounds)
            << std::hex << "timer " << test_case.timer << " sweep " << int{test_case.sweep};
    }
}

TEST_F(SquareChannel, Pulse1NegatesWithOnesComplementAndPulse2WithTwos) {
    const struct {
        int channel;
        uint8_t sweep;
        int32_t timer_after;
    } cases[] = {
        {0, 0x89, 0x100 - 0x80 - 1}, {1, 0x89, 0x100 - 0x80},  // shift 1, negated
        {0, 0x8B, 0x100 - 0x20 - 1}, {1, 0x8B, 0x100 - 0x20},  // shift 3, negated
        {0, 0x81, 0x100 + 0x80},     {1, 0x81, 0x100 + 0x80},  // shift 1, added: both alike
    };
    for (const auto& test_case : cases) {
        apu_reset();
        start(test_case.channel, 0x100, test_case.sweep);
        // The sweep's period is 0 in these cases, so a single half frame makes one step: for $89
        // on pulse 1, $100 - $80 - 1 = $7F.
        half_frames(1);
        EXPECT_EQ(square(test_case.channel).timer, test_case.timer_after)
            << "pulse " << test_case.channel + 1 << " sweep " << std::hex << int{test_case.sweep};
        // The period is in 1/65536 cycles and must follow the timer the sweep has moved, or the
        // pitch would stay behind.
        EXPECT_EQ(square(test_case.channel).period, (test_case.timer_after + 1) * 65536);
    }
}

TEST_F(SquareChannel, SweepStepsEveryPeriodPlusOneHalfFrames) {
    start(0, 0x100, 0xA1);  // period 2: a step every 3 half frames, shift 1
    std::vector<int32_t> timers;
    for (int clock = 0; clock < 7; ++clock) {
        half_frames(1);
        timers.push_back(square().timer);
    }
    // The first half frame steps at once and the next step comes three later. Each adds half of
    // the current timer: $100 + $80 = $180, $180 + $C0 = $240, $240 + $120 = $360.
    const std::vector<int32_t> expected = {0x180, 0x180, 0x180, 0x240, 0x240, 0x240, 0x360};
    EXPECT_EQ(timers, expected);
    start(0, 0x798, 0x81);
    half_frames(1);
    EXPECT_EQ(square().timer, 0x798) << "a muted channel's sweep does not move it: $798 + $3CC passes $7FF";
}

TEST_F(SquareChannel, EnvelopeDecaysOnceEveryVolumePlusOneQuarterFramesAndLoopsWithHold) {
    const struct {
        uint8_t control;
        bool loops;
    } cases[] = {{0xA1, true}, {0x81, false}};  // envelope with divider period 1: a step every 2 quarters
    for (const auto& test_case : cases) {
        apu_reset();
        start(0, 0x100, 0x00, test_case.control);
        std::vector<int32_t> decay;
        // 37 clocks: one to restart, 30 to fall from 15 to 0 at two a step, and six more to show
        // whether it wraps. With the loop, index 32 is back at 15 and index 34 at 14.
        for (int clock = 0; clock < 2 * 18 + 1; ++clock) {
            half_frames(1);
            decay.push_back(square().envelope.decay);
        }
        EXPECT_EQ(decay[0], 15) << "the first clock restarts it";
        EXPECT_EQ(decay[1], 15);
        EXPECT_EQ(decay[2], 14);
        EXPECT_EQ(decay[31], 0);
        EXPECT_EQ(decay[33], test_case.loops ? 15 : 0);
        EXPECT_EQ(decay[35], test_case.loops ? 14 : 0);
    }
}

TEST_F(SquareChannel, OutputIsTheVolumeWhileTheStepIsHighAndZeroWhileLow) {
    const struct {
        uint8_t control;
        int32_t high_steps;  // of 16
    } cases[] = {{0x39, 2}, {0x79, 4}, {0xB9, 8}, {0xF9, 12}};
    for (const auto& test_case : cases) {
        apu_reset();
        start(0, 0x1FF, 0x00, test_case.control);  // 512 cycles a step: whole steps, no averaging
        int64_t total = 0;
        // cycle_rate is the cycles of one sample times 65536, so this is about 4037 samples.
        // Taking whole duty cycles keeps the mean independent of the step the wave starts on.
        const int samples = static_cast<int>(20 * 16 * 512 * 65536.0 / apu->cycle_rate);  // 20 duty cycles
        for (int sample = 0; sample < samples; ++sample) {
            const int32_t level = apu_square_sample(square());
            ASSERT_TRUE(level == 0 || level == 9 * 256) << level;
            total += level;
        }
        // The mean is the volume's share of high steps: at 2 of 16, 2304 / 8 = 288. The margin of
        // 2% of the full level, about 46, covers the samples cut off at the ends.
        EXPECT_NEAR(static_cast<double>(total) / samples, 9 * 256.0 * test_case.high_steps / 16,
                    9 * 256 * 0.02)
            << "duty " << test_case.high_steps << "/16 carries its DC level";
    }
}

TEST_F(SquareChannel, LengthRunsOutByHalfFramesAndHoldStopsIt) {
    apply({{0x4015, 0x01}, {0x4000, 0x1F}, {0x4002, 0x80}, {0x4003, 0x18}});  // length index 3: 2
    EXPECT_EQ(square().length, 2);
    half_frames(1);
    EXPECT_EQ(square().length, 1);
    half_frames(1);
    EXPECT_EQ(square().length, 0);
    EXPECT_EQ(apu_read(0x4015) & 0x01, 0);
    EXPECT_EQ(apu_square_sample(square()), 0) << "silent";

    // Bit 5 of $4000 is now set, which holds the length. $4015 need not be written again: a length
    // that has run out leaves the channel enabled, so the $4003 write loads 2 once more.
    apply({{0x4000, 0x3F}, {0x4003, 0x18}});
    half_frames(10);
    EXPECT_EQ(square().length, 2);
}

}  // namespace
