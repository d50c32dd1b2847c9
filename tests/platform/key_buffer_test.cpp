// The key buffer: unread presses come back oldest first, and a full buffer drops new ones.
#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/host_common.h"

namespace {

constexpr int BUFFER_SIZE = 64;

class KeyBufferTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(headless_configure(HeadlessOptions()), 1);
        input_reset();
    }
    void TearDown() override { input_reset(); }
    // Distinct presses: the key cycles through the table and the character counts up.
    static int press_value(int index) { return (1 + index % (KEY_MAX - 1)) << 8 | (index & 0xFF); }
    static void buffer_press(int index) {
        input_buffer_key(press_value(index) >> 8, press_value(index) & 0xFF);
    }
};

TEST_F(KeyBufferTest, PressesBeyondSixtyFourUnreadOnesAreDropped) {
    for (int index = 0; index < BUFFER_SIZE + 10; index++) buffer_press(index);
    for (int index = 0; index < BUFFER_SIZE; index++) ASSERT_EQ(readkey(), press_value(index)) << index;
    EXPECT_FALSE(keypressed());
    EXPECT_EQ(readkey(), 0);
}

// Reading and pressing in turns carries the buffer round its end many times without losing the order.
TEST_F(KeyBufferTest, OrderHoldsWhileReadsAndPressesTakeTurns) {
    int pressed = 0, read = 0;
    for (int round = 0; round < 20; round++) {
        for (int step = 0; step < 50; step++) buffer_press(pressed++);
        for (int step = 0; step < 50; step++) ASSERT_EQ(readkey(), press_value(read++)) << read;
    }
    EXPECT_FALSE(keypressed());
}

TEST_F(KeyBufferTest, ClearingEmptiesAFullBuffer) {
    for (int index = 0; index < BUFFER_SIZE; index++) buffer_press(index);
    clear_keybuf();
    EXPECT_FALSE(keypressed());
    buffer_press(7);
    EXPECT_EQ(readkey(), press_value(7));
}

}  // namespace
