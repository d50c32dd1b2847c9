// The triangle channel: the linear counter, the status, the staircase and the stopped step.
#include "sound_fixture.h"

namespace {

// Sets the channel up through register writes, then clocks it by hand and reads its fields back.
// Frame clocks move the two counters and apu_triangle_sample moves the staircase, so a test
// controls each apart. The $400B write loads the length and arms the linear reload, which waits
// for the next quarter frame.
class TriangleChannel : public SoundTest {
protected:
    ApuTriangle& triangle() { return apu->triangle; }
};

TEST_F(TriangleChannel, LinearCounterReloadsOnceAndCountsDownUnlessTheControlFlagHoldsIt) {
    const struct {
        uint8_t control;
        int quarters;
        int32_t linear;
    } cases[] = {
        {0x05, 1, 5},                              // the first quarter frame after $400B reloads it
        {0x05, 2, 4},                              // then it counts down
        {0x05, 6, 0}, {0x05, 9, 0}, {0x85, 9, 5},  // control set: reloaded on every quarter frame
    };
    for (const auto& test_case : cases) {
        apu_reset();
        // The upper five bits of $400B pick length entry 1, which is 254. With $05 the linear
        // counter reads 5, 4, 3, 2, 1, 0 over six quarter frames and then stays at 0.
        apply({{0x4015, 0x04}, {0x4008, test_case.control}, {0x400A, 0x40}, {0x400B, 0x08}});
        EXPECT_EQ(triangle().length, 254);
        for (int quarter = 0; quarter < test_case.quarters; ++quarter) triangle_quarter_frame(triangle());
        EXPECT_EQ(triangle().linear, test_case.linear)
            << int{test_case.control} << " after " << test_case.quarters;
    }
}

TEST_F(TriangleChannel, StatusFollowsTheLengthCounterNotTheLinearOne) {
    apply({{0x4015, 0x04}, {0x4008, 0x01}, {0x400A, 0x40}, {0x400B, 0x08}});
    // The linear counter has run from 1 to 0 by the end of these, while the length has only gone
    // from 254 to 251.
    half_frames(3);
    EXPECT_EQ(triangle().linear, 0);
    EXPECT_EQ(triangle().length, 251);
    EXPECT_EQ(apu_read(0x4015) & 0x04, 0x04);
}

TEST_F(TriangleChannel, StaircaseFallsFrom15To0AndRisesBack) {
    // A timer of 255: 256 cycles a step, so each sample takes at most one step.
    apply({{0x4015, 0x04}, {0x4008, 0x7F}, {0x400A, 0xFF}, {0x400B, 0x08}});
    half_frames(1);
    // From the last step the next one wraps to 0, so the recorded levels begin at the top, 15.
    triangle().step = 31;
    std::vector<int32_t> levels;
    while (levels.size() < 32) {
        const uint8_t step = triangle().step;
        const int32_t level = apu_triangle_sample(triangle());
        if (triangle().step != step) levels.push_back(level / 256);
    }
    const std::vector<int32_t> expected = {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5,  4,  3,  2,  1,  0,
                                           0,  1,  2,  3,  4,  5,  6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    EXPECT_EQ(levels, expected);
}

TEST_F(TriangleChannel, AStoppedTriangleHoldsItsStep) {
    const struct {
        const char* name;
        std::vector<std::pair<uint32_t, uint8_t>> writes;
    } cases[] = {
        {"linear counter at 0", {{0x4008, 0x00}, {0x400B, 0x08}}},
        {"length at 0", {{0x4015, 0x00}}},
        {"ultrasonic timer", {{0x400A, 0x01}, {0x400B, 0x08}}},
    };
    for (const auto& test_case : cases) {
        apu_reset();
        apply({{0x4015, 0x04}, {0x4008, 0x7F}, {0x400A, 0xFF}, {0x400B, 0x08}});
        half_frames(1);
        for (int sample = 0; sample < 50; ++sample) apu_triangle_sample(triangle());
        // A stop freezes the output instead of silencing it, so the level from before the writes
        // must persist.
        const int32_t level = triangle().output;
        // The linear case needs its $400B write: without it the counter would count on from its
        // old value instead of reloading to 0 at the half frame below.
        for (const auto& [address, value] : test_case.writes) apu_apply_write(address, value);
        half_frames(1);
        const uint8_t step = triangle().step;
        for (int sample = 0; sample < 100; ++sample)
            ASSERT_EQ(apu_triangle_sample(triangle()), level) << test_case.name;
        EXPECT_EQ(triangle().step, step) << test_case.name;
    }
}

}  // namespace
