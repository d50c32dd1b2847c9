#include "sound_fixture.h"

namespace {

class SquareChannel : public SoundTest {
protected:
    ApuSquare& square() { return apu->square[0]; }

    // Square 0 enabled with a long length, the given control byte and timer.
    void start(uint8_t control, int32_t timer, uint8_t sweep = 0x00) {
        apply({{0x4015, 0x01},
               {0x4000, control},
               {0x4001, sweep},
               {0x4002, static_cast<uint8_t>(timer & 0xFF)},
               {0x4003, static_cast<uint8_t>(0x08 | (timer >> 8))}});
    }
};

TEST_F(SquareChannel, TimersBelowFourAreSilentButKeepCounting) {
    const struct {
        int32_t timer;
        bool sounds;
    } cases[] = {{0, false}, {1, false}, {2, false}, {3, true}, {100, true}};
    for (const auto& test_case : cases) {
        apu_reset();
        square().output = 0;
        start(0x00, test_case.timer);  // envelope, not looping
        const int32_t length = square().length;
        int32_t loudest = 0;
        for (int sample = 0; sample < 400; ++sample) {
            const int32_t level = apu_square_sample(square());
            loudest = std::max(loudest, std::abs(level));
        }
        EXPECT_EQ(loudest != 0, test_case.sounds) << "timer " << test_case.timer;
        EXPECT_EQ(square().length, length - 400) << "timer " << test_case.timer;
        EXPECT_GT(square().env_count, 1) << "timer " << test_case.timer;
    }
}

TEST_F(SquareChannel, PeriodsPastTheSweepLimitAreSilentAndDoNotSweep) {
    // Shift 1 allows periods up to 0x555; a negating sweep has no upper limit.
    const struct {
        int32_t timer;
        uint8_t sweep;
        bool sounds;
        bool period_moves;
    } cases[] = {
        {0x554, 0x81, true, true},    // within the limit: sounds, the sweep lengthens the period
        {0x600, 0x81, false, false},  // beyond the limit: silent, the sweep stands still
        {0x600, 0x89, true, true},    // negating: sounds and shortens the period
        {0x600, 0x01, false, false},  // the limit applies with the sweep off too
        {0x300, 0x80, true, false},   // shift 0: the sweep does not run
    };
    for (const auto& test_case : cases) {
        apu_reset();
        square().output = 0;
        start(0x1F, test_case.timer, test_case.sweep);
        const int32_t period = square().period;
        int32_t loudest = 0;
        for (int sample = 0; sample < 2000; ++sample)
            loudest = std::max(loudest, std::abs(apu_square_sample(square())));
        EXPECT_EQ(loudest != 0, test_case.sounds)
            << std::hex << test_case.timer << " sweep " << int{test_case.sweep};
        EXPECT_EQ(square().period != period, test_case.period_moves)
            << std::hex << test_case.timer << " sweep " << int{test_case.sweep};
    }
}

TEST_F(SquareChannel, SweepStepsAtTheProgrammedRate) {
    // Delay index 1: one step every 2 x 735 / 2 = 735 samples (120 / 2 Hz); shift 2 adds a quarter.
    start(0x1F, 0x100, 0x92);
    square().sweep_phase = 0;
    const int32_t period = square().period;
    apu_square_sample(square());
    EXPECT_EQ(square().period, period + (period >> 2)) << "the first sample passes zero";
    for (int sample = 0; sample < 734; ++sample) apu_square_sample(square());
    EXPECT_EQ(square().period, period + (period >> 2));
    apu_square_sample(square());
    const int32_t once = period + (period >> 2);
    EXPECT_EQ(square().period, once + (once >> 2));
}

TEST_F(SquareChannel, EnvelopeLoopsWithHoldAndStopsWithout) {
    const struct {
        uint8_t control;
        bool loops;
    } cases[] = {{0x20, true}, {0x00, false}};
    for (const auto& test_case : cases) {
        apu_reset();
        start(test_case.control, 0x100);
        std::vector<int32_t> levels;  // 15 - env_count, each time it changes
        levels.push_back(15 - square().env_count);
        for (int sample = 0; sample < 40 * 184; ++sample) {
            apu_square_sample(square());
            if (15 - square().env_count != levels.back()) levels.push_back(15 - square().env_count);
        }
        if (test_case.loops) {
            ASSERT_GT(levels.size(), 32u);
            for (size_t index = 0; index < 32; ++index)
                EXPECT_EQ(levels[index], 15 - static_cast<int32_t>(index % 16)) << "change " << index;
        } else {
            std::vector<int32_t> descending;
            for (int32_t level = 15; level >= 0; --level) descending.push_back(level);
            EXPECT_EQ(levels, descending);
        }
    }
}

TEST_F(SquareChannel, EnvelopeLevelsScaleTheOutput) {
    // Fixed volume 9 at duty 8/16 and a period a sample long: each step's level is exactly +-9 x 256.
    start(0x99, 0x100);
    std::vector<int32_t> steps;
    for (int sample = 0; sample < 200; ++sample) {
        const int32_t before = square().output;
        const int32_t level = apu_square_sample(square());
        if (level != before - (before >> 7)) steps.push_back(level);
    }
    ASSERT_FALSE(steps.empty());
    for (int32_t level : steps) EXPECT_EQ(std::abs(level), 9 * 256);
}

TEST_F(SquareChannel, LongPeriodsRepeatTheLastLevelFading) {
    start(0x9F, 0x200);  // 513 cycles: a step about every 12.6 samples
    int32_t previous = apu_square_sample(square());
    int faded = 0;
    for (int sample = 0; sample < 300; ++sample) {
        const int32_t phase_before = square().phase;
        const int32_t level = apu_square_sample(square());
        if (phase_before - apu->cycle_rate >= 0) {
            EXPECT_EQ(level, previous - (previous >> 7));
            faded += 1;
        }
        previous = level;
    }
    EXPECT_GT(faded, 250);
}

TEST_F(SquareChannel, LengthRunsOutAndHoldStopsIt) {
    apply({{0x4015, 0x01}, {0x4000, 0x1F}, {0x4002, 0x80}, {0x4003, 0x18}});  // length index 3: 1/60 s
    EXPECT_EQ(square().length, 735);
    for (int sample = 0; sample < 735; ++sample) apu_square_sample(square());
    EXPECT_EQ(square().length, 0);
    EXPECT_EQ(apu_read(0x4015) & 0x01, 0);
    const int32_t level = square().output;
    EXPECT_EQ(apu_square_sample(square()), level - (level >> 7)) << "a silent channel only fades";

    apply({{0x4000, 0x3F}, {0x4003, 0x18}});
    for (int sample = 0; sample < 2000; ++sample) apu_square_sample(square());
    EXPECT_EQ(square().length, 735);
}

}  // namespace
