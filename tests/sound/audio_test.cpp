#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless.h"
#include "sound/audio.h"

namespace {

// The headless stream counts every frame it is handed.
TEST(AudioStream, WritingWithoutAnOpenStreamHandsNothingOver) {
    const std::vector<uint8_t> frame(2 * 735, 0);  // a silent frame of 16-bit samples
    const uint64_t frames = headless_emulated_frames();
    EXPECT_EQ(audio_write_frame(frame.data(), 735), 1);
    audio_close();  // closing what was never opened is harmless
    EXPECT_EQ(audio_write_frame(frame.data(), 735), 1);
    EXPECT_EQ(headless_emulated_frames(), frames);
}

TEST(AudioStream, FramesGoToAnOpenStreamUntilItIsClosed) {
    ASSERT_EQ(audio_open("cfg.ini"), 1);
    const std::vector<uint8_t> frame(2 * 735, 0);  // a silent frame of 16-bit samples
    const uint64_t frames = headless_emulated_frames();
    for (int index = 0; index < 3; ++index) EXPECT_EQ(audio_write_frame(frame.data(), 735), 1);
    EXPECT_EQ(headless_emulated_frames(), frames + 3);
    audio_close();
    EXPECT_EQ(audio_write_frame(frame.data(), 735), 1);
    EXPECT_EQ(headless_emulated_frames(), frames + 3);
}

}  // namespace
