#include "sound_fixture.h"

namespace {

class TriangleChannel : public SoundTest {
protected:
    ApuTriangle& triangle() { return apu->triangle; }
};

TEST_F(TriangleChannel, CountersStartOnlyAfterTheWriteLatencyAndNeverWhileHeld) {
    const int32_t linear = 735 * 32 / 4;
    const int32_t length = 127 * 735;
    const struct {
        uint8_t control;
        int samples;
        int32_t linear;
        int32_t length;
    } cases[] = {
        {0x20, 4, linear, length},                // latency still running
        {0x20, 5, linear, length},                // the fifth sample starts the counters
        {0x20, 6, linear - 1, length - 1},        // counting from the sixth
        {0x20, 105, linear - 100, length - 100},  //
        {0xA0, 1000, linear, length},             // held: the counters never start
    };
    for (const auto& test_case : cases) {
        apu_reset();
        apply({{0x4015, 0x04}, {0x4008, test_case.control}, {0x400A, 0x40}, {0x400B, 0x08}});
        for (int sample = 0; sample < test_case.samples; ++sample) apu_triangle_sample(triangle());
        EXPECT_EQ(triangle().linear, test_case.linear)
            << int{test_case.control} << " after " << test_case.samples;
        EXPECT_EQ(triangle().length, test_case.length)
            << int{test_case.control} << " after " << test_case.samples;
    }
}

TEST_F(TriangleChannel, LinearCounterRunsOutBeforeALongerLength) {
    apply({{0x4015, 0x04}, {0x4008, 0x04}, {0x400A, 0x40}, {0x400B, 0x08}});  // linear 4/240 s = 735 samples
    for (int sample = 0; sample < 5 + 735; ++sample) apu_triangle_sample(triangle());
    EXPECT_EQ(triangle().linear, 0);
    EXPECT_GT(triangle().length, 0);
    EXPECT_EQ(apu_read(0x4015) & 0x04, 0x04) << "status follows the length counter, not the linear one";
}

TEST_F(TriangleChannel, HoldsOnlyFadingWhileTheLinearCounterIsZero) {
    apply({{0x4015, 0x04}, {0x4008, 0x00}, {0x400A, 0x40}, {0x400B, 0x08}});
    triangle().output = 4096;
    const uint8_t step = triangle().step;
    int32_t level = 4096;
    for (int sample = 0; sample < 50; ++sample) {
        level -= level >> 7;
        EXPECT_EQ(apu_triangle_sample(triangle()), level + (level >> 2));
    }
    EXPECT_EQ(triangle().step, step);
}

TEST_F(TriangleChannel, RampRisesForSixteenStepsAndFallsForSixteen) {
    // A timer of 255: 256 cycles a step, so each sample takes at most one step.
    apply({{0x4015, 0x04}, {0x4008, 0x7F}, {0x400A, 0xFF}, {0x400B, 0x08}});
    triangle().output = 0;
    triangle().step = 31;
    int rises = 0;
    int falls = 0;
    int32_t previous = 0;
    while (rises + falls < 32) {
        apu_triangle_sample(triangle());
        const int32_t faded = previous - (previous >> 7);
        if (triangle().output != faded) {
            const bool rising = triangle().output == faded + 512;
            EXPECT_EQ(rising, triangle().step < 16) << "step " << int{triangle().step};
            EXPECT_EQ(triangle().output, faded + (rising ? 512 : -512));
            rising ? ++rises : ++falls;
        }
        previous = triangle().output;
    }
    EXPECT_EQ(rises, 16);
    EXPECT_EQ(falls, 16);
}

}  // namespace
