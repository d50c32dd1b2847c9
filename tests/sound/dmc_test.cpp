#include "cpu/cpu.h"
#include "sound_fixture.h"

namespace {

class DmcChannel : public SoundTest {
protected:
    ApuDmc& dmc() { return apu->dmc; }

    // Plays the sample bits until the delta counter has moved `bits` times (the fastest rate is 54
    // cycles a bit, so no sample holds two bits).
    void play_bits(int bits) {
        for (int played = 0; played < bits;) {
            const int32_t left = dmc().bits_left;
            apu_dmc_sample(dmc());
            if (dmc().bits_left != left) ++played;
        }
    }
};

TEST_F(DmcChannel, DeltaCounterMovesByTwoInsideItsRange) {
    const struct {
        uint8_t start;
        uint8_t byte;  // only bit 7 plays
        uint8_t expected;
    } cases[] = {{124, 0x80, 126}, {125, 0x80, 125}, {126, 0x80, 126}, {127, 0x80, 127}, {64, 0x80, 66},
                 {2, 0x00, 0},     {1, 0x00, 1},     {0, 0x00, 0},     {3, 0x00, 1},     {64, 0x00, 62}};
    for (const auto& test_case : cases) {
        apu_reset();
        memory[0xC000] = test_case.byte;
        apply({{0x4010, 0x0F}, {0x4011, test_case.start}, {0x4015, 0x10}});
        dmc().output = 0;
        play_bits(1);
        EXPECT_EQ(dmc().regs[1], test_case.expected)
            << int{test_case.start} << " byte " << int{test_case.byte};
        EXPECT_EQ(dmc().output, (test_case.expected - test_case.start) * 256)
            << int{test_case.start} << " byte " << int{test_case.byte};
    }
}

TEST_F(DmcChannel, BitsPlaySevenFirstThenZeroToSix) {
    memory[0xC000] = 0b10000110;  // order 7,0,1,...,6: 1 0 1 1 0 0 0 0
    apply({{0x4010, 0x0F}, {0x4011, 64}, {0x4013, 0x01}, {0x4015, 0x10}});
    const uint8_t expected[] = {66, 64, 66, 68, 66, 64, 62, 60};
    for (uint8_t counter : expected) {
        play_bits(1);
        EXPECT_EQ(dmc().regs[1], counter);
    }
}

TEST_F(DmcChannel, SampleAddressWrapsFromFFFFTo8000) {
    memory[0xFFFF] = 0xFF;
    memory[0x8000] = 0x00;
    apply({{0x4010, 0x0F}, {0x4011, 64}, {0x4012, 0xFF}, {0x4013, 0x04}, {0x4015, 0x10}});
    EXPECT_EQ(dmc().address, 0xFFC0);
    memory[0xFFC0] = 0xFF;
    play_bits(63 * 8 + 1);  // into the byte at $FFFF
    EXPECT_EQ(dmc().current_byte, 0xFF);
    EXPECT_EQ(dmc().address, 0x8000);
    play_bits(8);
    EXPECT_EQ(dmc().current_byte, 0x00);
    EXPECT_EQ(dmc().address, 0x8001);
}

TEST_F(DmcChannel, AnEndingSampleInterruptsOnceAndDisables) {
    CpuContext context{};
    context.memory = memory.data();
    context.s = 0xFD;
    context.p = 0x20;  // interrupts allowed
    context.pc = 0xC123;
    memory[0xFFFE] = 0x00;
    memory[0xFFFF] = 0x90;
    cpu_set_context(&context);

    apply({{0x4010, 0x8F}, {0x4013, 0x00}, {0x4015, 0x10}});  // one byte, interrupt on
    play_bits(7);
    EXPECT_EQ(dmc().irq_flag, 0);
    play_bits(1);
    EXPECT_EQ(dmc().bits_left, 0);
    EXPECT_EQ(dmc().irq_flag, 1);
    EXPECT_EQ(dmc().enabled, 0);
    EXPECT_EQ(apu_read(0x4015), 0xC0);
    for (int sample = 0; sample < 100; ++sample) apu_dmc_sample(dmc());

    cpu_get_context(&context);
    EXPECT_EQ(context.s, 0xFA) << "one interrupt taken: three bytes pushed";
    EXPECT_EQ(context.pc, 0x9000);
    EXPECT_EQ(context.irq_pending, 0) << "and no second request";
}

TEST_F(DmcChannel, ALoopingSampleRestartsWithoutInterrupting) {
    CpuContext context{};
    context.memory = memory.data();
    context.s = 0xFD;
    context.p = 0x20;
    cpu_set_context(&context);

    memory[0xC040] = 0xFF;
    memory[0xC041] = 0xAA;
    apply({{0x4010, 0xCF}, {0x4012, 0x01}, {0x4013, 0x00}, {0x4015, 0x10}});  // loop + interrupt, one byte
    dmc().irq_flag = 1;
    play_bits(8);
    EXPECT_EQ(dmc().bits_left, 8) << "restarted";
    EXPECT_EQ(dmc().address, 0xC040);
    EXPECT_EQ(dmc().irq_flag, 0);
    play_bits(8 * 20);
    EXPECT_EQ(dmc().current_byte, 0xFF) << "the same byte again and again";
    EXPECT_EQ(dmc().enabled, 1);
    cpu_get_context(&context);
    EXPECT_EQ(context.s, 0xFD);
    EXPECT_EQ(context.irq_pending, 0);
}

TEST_F(DmcChannel, IdleChannelOnlyFades) {
    apply({{0x4011, 0x7F}});
    int32_t level = dmc().output;
    for (int sample = 0; sample < 20; ++sample) {
        level -= level >> 7;
        EXPECT_EQ(apu_dmc_sample(dmc()), (level * 3) >> 2);
    }
}

}  // namespace
