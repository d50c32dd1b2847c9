#include <array>

#include "input/joypad.h"
#include "sound_fixture.h"

namespace {

class RegisterQueue : public SoundTest {};

TEST_F(RegisterQueue, StatusReadsReportPlayingChannels) {
    EXPECT_EQ(apu_read(0x4015), 0x40) << "after power-on";
    struct StatusCase {
        std::vector<std::pair<uint32_t, uint8_t>> writes;
        uint8_t expected;
    };
    const std::vector<StatusCase> cases = {
        {{{0x4015, 0x01}}, 0x40},                  // enabled, but no length yet
        {{{0x4015, 0x01}, {0x4003, 0x08}}, 0x41},  // square 0
        {{{0x4015, 0x02}, {0x4007, 0x08}}, 0x42},  // square 1
        {{{0x4015, 0x04}, {0x400B, 0x08}}, 0x44},  // triangle
        {{{0x4015, 0x08}, {0x400F, 0x08}}, 0x48},  // noise
        {{{0x4015, 0x10}}, 0x50},                  // DMC
        {{{0x4015, 0x01}, {0x4003, 0x08}, {0x4015, 0x00}, {0x4015, 0x01}}, 0x40},  // disabling cleared it
        {{{0x4015, 0x0F}, {0x4003, 0x08}, {0x4007, 0x08}, {0x400B, 0x08}, {0x400F, 0x08}}, 0x4F},
    };
    for (const StatusCase& test_case : cases) {
        apu_reset();
        for (const auto& [address, value] : test_case.writes) apu_apply_write(address, value);
        EXPECT_EQ(apu_read(0x4015), test_case.expected);
    }
    apu_reset();
    apu->dmc.irq_flag = 1;
    EXPECT_EQ(apu_read(0x4015), 0xC0);
    EXPECT_EQ(apu_read(0x4015), 0xC0) << "reading acknowledges nothing";
}

TEST_F(RegisterQueue, OtherAddressesReadAsTheirHighByte) {
    const std::pair<uint32_t, uint8_t> cases[] = {
        {0x4000, 0x40}, {0x4014, 0x40}, {0x4018, 0x40}, {0x5FFF, 0x5F}};
    for (const auto& [address, expected] : cases)
        EXPECT_EQ(apu_read(address), expected) << std::hex << address;
}

TEST_F(RegisterQueue, DmcEnableShowsInStatusBeforeTheFrameIsProcessed) {
    apu_write(0x4015, 0x10);
    EXPECT_EQ(apu_read(0x4015), 0x50);
    EXPECT_EQ(apu->dmc.bits_left, 0) << "the rest of the write waits in the queue";
    EXPECT_EQ(apu->queue_head, 1);
}

TEST_F(RegisterQueue, WritesWaitUntilTheSampleClockReachesThem) {
    apu_write(0x4015, 0x01);
    EXPECT_EQ(apu->square[0].enabled, 0);
    process(1, 0);
    EXPECT_EQ(apu->square[0].enabled, 1);
}

TEST_F(RegisterQueue, WritesAreAppliedBeforeTheSampleWhoseClockHasPassedThem) {
    // Samples are 40 whole cycles apart: sample k sees the writes stamped up to start + 40 k.
    const struct {
        uint32_t offset;
        int32_t first_sample_with_it;
    } cases[] = {{0, 0}, {1, 1}, {40, 1}, {41, 2}, {80, 2}, {81, 3}};
    for (const auto& test_case : cases) {
        apu_reset();
        apu->frame_start_cycles = 1000;
        machine_cycles = 1000 + test_case.offset;
        // The DMC's level jumps with the $4011 write, so the stored samples show when it was applied.
        apu_write(0x4011, 0x7F);
        apu_set_filter(0);
        std::vector<uint8_t> buffer(8);
        apu->dmc.output = 0;
        apu_process(buffer.data(), 4);
        for (int32_t sample = 0; sample < 4; ++sample) {
            const bool applied = buffer[sample] != 0x80;
            EXPECT_EQ(applied, sample >= test_case.first_sample_with_it)
                << "write at +" << test_case.offset << ", sample " << sample;
        }
    }
}

TEST_F(RegisterQueue, WritesAfterTheLastSampleWaitForTheNextFrame) {
    // 735 samples advance the clock by 29400 cycles, a frame by 29606.
    apu->frame_start_cycles = 0;
    machine_cycles = 29500;
    apu_write(0x4015, 0x04);
    machine_cycles = 29606;
    std::vector<uint8_t> buffer(735);
    apu_process(buffer.data(), 735);
    EXPECT_EQ(apu->triangle.enabled, 0);
    EXPECT_EQ(apu->frame_start_cycles, 29606u);
    machine_cycles += 29606;
    apu_process(buffer.data(), 1);
    EXPECT_EQ(apu->triangle.enabled, 1);
}

TEST_F(RegisterQueue, DrainStaysInOrderAcrossTheCycleCounterWrap) {
    apu->frame_start_cycles = 0xFFFFFF00u;
    machine_cycles = 0xFFFFFFF0u;
    apu_write(0x4002, 0x10);
    machine_cycles = 0x00000010u;  // wrapped
    apu_write(0x4002, 0x20);
    std::vector<uint8_t> buffer(16);
    apu_process(buffer.data(), 7);  // the clock reaches 0xFFFFFFF0 before the seventh sample, not 0x10
    EXPECT_EQ(apu->square[0].regs[2], 0x10) << "the write stamped after the wrap is not due yet";
    apu_process(buffer.data(), 1);  // frame starts at 0x10 now
    EXPECT_EQ(apu->square[0].regs[2], 0x20);
}

TEST_F(RegisterQueue, AFullRingAppliesItsOldestWriteInsteadOfLosingOne) {
    apply({{0x4002, 0x99}});
    machine_cycles = 100000;  // far in the future of the sample clock
    for (int index = 0; index < APU_QUEUE_SIZE - 1; ++index) apu_write(0x4002, static_cast<uint8_t>(index));
    EXPECT_EQ(apu->square[0].regs[2], 0x99) << "4095 writes still fit";
    apu_write(0x4002, 0xEE);
    EXPECT_EQ(apu->square[0].regs[2], 0) << "the oldest write (value 0) went early";
    apu_write(0x4002, 0xEF);
    EXPECT_EQ(apu->square[0].regs[2], 1);
    // Everything left is applied in order when its time comes: the last one wins.
    std::vector<uint8_t> buffer(735);
    machine_cycles = 200000;
    apu->frame_start_cycles = 100000;
    apu_process(buffer.data(), 1);
    EXPECT_EQ(apu->square[0].regs[2], 0xEF);
    EXPECT_EQ(apu->queue_head, apu->queue_tail);
}

TEST_F(RegisterQueue, OutOfRangeWritesAreIgnored) {
    for (uint32_t address : {0x3FFFu, 0x4018u, 0x5000u}) apu_write(address, 0xFF);
    EXPECT_EQ(apu->queue_head, 0);
}

TEST_F(RegisterQueue, SpriteDmaAndJoypadPortsPassStraightThrough) {
    std::array<uint8_t, 256> sprites{};
    uint8_t* saved_sprite_ram = SpriteRam;
    SpriteRam = sprites.data();
    for (int index = 0; index < 256; ++index) memory[0x0300 + index] = static_cast<uint8_t>(index ^ 0x5A);
    apu_write(0x4014, 0x03);
    for (int index = 0; index < 256; ++index) EXPECT_EQ(sprites[index], index ^ 0x5A);
    SpriteRam = saved_sprite_ram;

    joypad_state.pad1_buttons = 0x09;  // A and Start
    apu_write(0x4016, 1);
    apu_write(0x4016, 0);
    const uint8_t expected[] = {1, 0, 0, 1, 0, 0, 0, 0, 1};
    for (uint8_t bit : expected) EXPECT_EQ(apu_read(0x4016), bit);
    EXPECT_EQ(apu->queue_head, 0) << "port writes are never queued";
}

TEST_F(RegisterQueue, ResetKeepsWhatNoRegisterTouches) {
    apply({{0x4015, 0x1F}, {0x4003, 0x08}, {0x4011, 0x40}});
    apu->square[0].phase = 12345;
    apu->triangle.step = 17;
    apu->dmc.address = 0xC123;
    noise_shift = 0x1234;
    filter_memory = -77;
    const int32_t dmc_output = apu->dmc.output;
    apu_write(0x4000, 0x3F);
    apu_reset();
    EXPECT_EQ(apu->queue_head, 0);
    EXPECT_EQ(apu->queue_tail, 0);
    EXPECT_EQ(apu->frame_start_cycles, 0u);
    EXPECT_EQ(apu->square[0].phase, 12345);
    EXPECT_EQ(apu->square[0].length, 0);
    EXPECT_EQ(apu->square[0].period, 65536);
    EXPECT_EQ(apu->square[0].duty, 2);
    EXPECT_EQ(apu->square[0].period_limit, 0x3FF * 65536);
    EXPECT_EQ(apu->triangle.step, 17);
    EXPECT_EQ(apu->dmc.address, 0xC123);
    EXPECT_EQ(apu->dmc.start_address, 0xC000);
    EXPECT_EQ(apu->dmc.start_bits, 8);
    EXPECT_EQ(apu->dmc.period, 428 * 65536);
    EXPECT_EQ(apu->dmc.output, dmc_output - 0x40 * 256) << "only the $4011 write moves it";
    EXPECT_EQ(apu->noise.period, 4 * 65536);
    EXPECT_EQ(apu->noise.tap, 0x02);
    EXPECT_EQ(noise_shift, 0x1234);
    EXPECT_EQ(filter_memory, -77);
    EXPECT_EQ(apu_read(0x4015), 0x40);
}

TEST_F(RegisterQueue, DestroyingTheCurrentUnitLeavesNothingDangling) {
    apu_destroy(nullptr);
    apu_destroy(apu);
    apu = nullptr;
    EXPECT_EQ(apu_get_current(), nullptr);
    EXPECT_EQ(apu_read(0x4015), 0x40);
    apu_write(0x4015, 0x1F);
    std::vector<uint8_t> buffer(4, 0xAA);
    apu_process(buffer.data(), 4);
    EXPECT_EQ(buffer[0], 0xAA) << "no unit, nothing produced";
}

}  // namespace
