// The effect of each sound register's write on the channels' fields, the status write included.
#include <cstring>
#include <functional>
#include <string>

#include "sound_fixture.h"

namespace {

// One row of the table: writes applied in order to a reset unit, then a single field compared.
struct RegisterCase {
    std::string name;
    std::vector<std::pair<uint32_t, uint8_t>> writes;
    // The reader turns flags, bytes and counters alike into int32_t, so fields of different types
    // fit one table. It takes the unit as an argument because it runs only after the writes.
    std::function<int32_t(const Apu&)> field;
    // The largest value in the table is the noise period of 4068 x 65536 = 266600448, which still
    // fits 32 bits.
    int32_t expected;
};

class RegisterEffects : public SoundTest {};

TEST_F(RegisterEffects, EachWriteSetsTheFieldsItsRegisterControls) {
    // Some rows split one value into several fields. $4001 with 0xAB is 1 010 1 011 in binary:
    // sweep on, period 2, negate, shift 3. Duty is counted in sixteenths, so 0xBF gives 8 and 0xC3
    // gives 12. DMC addresses go in steps of 64 and lengths in steps of 16 plus 1: 0xC000 + 0xFF x
    // 64 = 0xFFC0, and 0xFF x 16 + 1 = 4081.
    const std::vector<RegisterCase> cases = {
        // Lengths in half frames, index = value >> 3, loaded only while the channel is enabled.
        {"$4003 0x08 length",
         {{0x4015, 0x01}, {0x4003, 0x08}},
         [](const Apu& a) { return a.square[0].length; },
         254},
        {"$4003 0x20 length",
         {{0x4015, 0x01}, {0x4003, 0x20}},
         [](const Apu& a) { return a.square[0].length; },
         40},
        {"$4007 0xF8 length",
         {{0x4015, 0x02}, {0x4007, 0xF8}},
         [](const Apu& a) { return a.square[1].length; },
         30},
        {"$400B 0x10 length",
         {{0x4015, 0x04}, {0x400B, 0x10}},
         [](const Apu& a) { return a.triangle.length; },
         20},
        {"$400F 0x00 length",
         {{0x4015, 0x08}, {0x400F, 0x00}},
         [](const Apu& a) { return a.noise.length; },
         10},
        {"$4003 disabled", {{0x4003, 0x08}}, [](const Apu& a) { return a.square[0].length; }, 0},
        {"$400B disabled", {{0x400B, 0x08}}, [](const Apu& a) { return a.triangle.length; }, 0},
        {"$400F disabled", {{0x400F, 0x08}}, [](const Apu& a) { return a.noise.length; }, 0},
        // Periods: (timer + 1) x 65536 from the high 3 bits and the low byte, in either write order.
        {"$4002 then $4003 period",
         {{0x4002, 0xFD}, {0x4003, 0x00}},
         [](const Apu& a) { return a.square[0].period; },
         254 * 65536},
        {"$4003 then $4002 timer",
         {{0x4003, 0x05}, {0x4002, 0x10}},
         [](const Apu& a) { return a.square[0].timer; },
         0x510},
        {"$4006/$4007 period",
         {{0x4006, 0xFF}, {0x4007, 0x07}},
         [](const Apu& a) { return a.square[1].period; },
         0x800 * 65536},
        {"$400A/$400B period",
         {{0x400A, 0x34}, {0x400B, 0x02}},
         [](const Apu& a) { return a.triangle.period; },
         (0x234 + 1) * 65536},
        {"$400E 0x0F period", {{0x400E, 0x0F}}, [](const Apu& a) { return a.noise.period; }, 4068 * 65536},
        {"$400E 0x83 period", {{0x400E, 0x83}}, [](const Apu& a) { return a.noise.period; }, 32 * 65536},
        {"$400E 0x83 short tap", {{0x400E, 0x83}}, [](const Apu& a) { return int32_t{a.noise.tap}; }, 0x40},
        {"$400E 0x03 long tap",
         {{0x400E, 0x83}, {0x400E, 0x03}},
         [](const Apu& a) { return int32_t{a.noise.tap}; },
         0x02},
        {"$4010 0x0F period", {{0x4010, 0x0F}}, [](const Apu& a) { return a.dmc.period; }, 54 * 65536},
        {"$4010 0x0D period", {{0x4010, 0x0D}}, [](const Apu& a) { return a.dmc.period; }, 84 * 65536},
        {"$4010 0x00 period", {{0x4010, 0x00}}, [](const Apu& a) { return a.dmc.period; }, 428 * 65536},
        // Envelope and duty setup.
        {"$4000 0xBF volume", {{0x4000, 0xBF}}, [](const Apu& a) { return int32_t{a.square[0].volume}; }, 15},
        {"$4000 0xBF hold", {{0x4000, 0xBF}}, [](const Apu& a) { return int32_t{a.square[0].hold}; }, 1},
        {"$4000 0xBF fixed",
         {{0x4000, 0xBF}},
         [](const Apu& a) { return int32_t{a.square[0].fixed_volume}; },
         1},
        {"$4000 0xBF duty", {{0x4000, 0xBF}}, [](const Apu& a) { return a.square[0].duty; }, 8},
        {"$4004 0xC3 duty", {{0x4004, 0xC3}}, [](const Apu& a) { return a.square[1].duty; }, 12},
        {"$4003 restarts the envelope",
         {{0x4003, 0x00}},
         [](const Apu& a) { return int32_t{a.square[0].envelope.start}; },
         1},
        {"$400C 0x27 hold", {{0x400C, 0x27}}, [](const Apu& a) { return int32_t{a.noise.hold}; }, 1},
        {"$400C 0x27 fixed", {{0x400C, 0x27}}, [](const Apu& a) { return int32_t{a.noise.fixed_volume}; }, 0},
        {"$400F restarts the envelope",
         {{0x400F, 0x00}},
         [](const Apu& a) { return int32_t{a.noise.envelope.start}; },
         1},
        // Sweep setup.
        {"$4001 0xAB on", {{0x4001, 0xAB}}, [](const Apu& a) { return int32_t{a.square[0].sweep_on}; }, 1},
        {"$4001 0xAB shift",
         {{0x4001, 0xAB}},
         [](const Apu& a) { return int32_t{a.square[0].sweep_shift}; },
         3},
        {"$4001 0xAB period",
         {{0x4001, 0xAB}},
         [](const Apu& a) { return int32_t{a.square[0].sweep_period}; },
         2},
        {"$4001 0xAB negate",
         {{0x4001, 0xAB}},
         [](const Apu& a) { return int32_t{a.square[0].sweep_negate}; },
         1},
        {"$4001 reloads",
         {{0x4001, 0x00}},
         [](const Apu& a) { return int32_t{a.square[0].sweep_reload}; },
         1},
        // Triangle: the $400B write arms the linear counter's reload.
        {"$400B linear reload",
         {{0x400B, 0x08}},
         [](const Apu& a) { return int32_t{a.triangle.linear_reload}; },
         1},
        {"$4008 control", {{0x4008, 0x80}}, [](const Apu& a) { return int32_t{a.triangle.hold}; }, 1},
        // DMC.
        {"$4011 0x90 stores 7 bits",
         {{0x4011, 0x90}},
         [](const Apu& a) { return int32_t{a.dmc.regs[1]}; },
         0x10},
        {"$4012 0xFF start", {{0x4012, 0xFF}}, [](const Apu& a) { return a.dmc.start_address; }, 0xFFC0},
        {"$4012 0x00 start", {{0x4012, 0x00}}, [](const Apu& a) { return a.dmc.start_address; }, 0xC000},
        {"$4013 0xFF bytes", {{0x4013, 0xFF}}, [](const Apu& a) { return a.dmc.sample_length; }, 4081},
        {"$4013 0x01 bytes", {{0x4013, 0x01}}, [](const Apu& a) { return a.dmc.sample_length; }, 17},
        {"$4010 0xC0 looping", {{0x4010, 0xC0}}, [](const Apu& a) { return int32_t{a.dmc.looping}; }, 1},
        {"$4010 0xC0 interrupt",
         {{0x4010, 0xC0}},
         [](const Apu& a) { return int32_t{a.dmc.irq_enabled}; },
         1},
        // Frame counter.
        {"$4017 0x80 five steps",
         {{0x4017, 0x80}},
         [](const Apu& a) { return int32_t{a.frame_counter.five_step}; },
         1},
        {"$4017 0x40 inhibit",
         {{0x4017, 0x40}},
         [](const Apu& a) { return int32_t{a.frame_counter.irq_inhibit}; },
         1},
    };
    for (const RegisterCase& test_case : cases) {
        // The reset keeps the rows independent of their order. Without it, the rows that expect no
        // length from a disabled channel would find it enabled by an earlier row.
        apu_reset();
        // The writes go past the queue, so the field can be read without making a sample first.
        for (const auto& [address, value] : test_case.writes) apu_apply_write(address, value);
        // EXPECT lets the loop go on after a mismatch, and the name tells which row failed.
        EXPECT_EQ(test_case.field(*apu), test_case.expected) << test_case.name;
    }
}

TEST_F(RegisterEffects, ClearingTheInterruptEnableDropsAPendingFlag) {
    apu->dmc.irq_flag = 1;
    // Bit 7 is the interrupt enable. Writing it set must leave a pending flag alone; only a write
    // with the bit clear drops it.
    apply({{0x4010, 0x80}});
    EXPECT_EQ(apu->dmc.irq_flag, 1);
    apply({{0x4010, 0x00}});
    EXPECT_EQ(apu->dmc.irq_flag, 0);
}

TEST_F(RegisterEffects, StatusWriteEnablesAndSilencesChannels) {
    // The enable bits come first because the length writes after them have no effect on a disabled
    // channel. The value 0x08 picks index 1, a length of 254.
    apply({{0x4015, 0x0F}, {0x4003, 0x08}, {0x4007, 0x08}, {0x400B, 0x08}, {0x400F, 0x08}});
    EXPECT_EQ(apu->triangle.length, 254);
    // Disabling clears the lengths at once instead of letting them run down.
    apply({{0x4015, 0x00}});
    EXPECT_EQ(apu->square[0].enabled, 0);
    EXPECT_EQ(apu->square[0].length, 0);
    EXPECT_EQ(apu->square[1].length, 0);
    EXPECT_EQ(apu->noise.length, 0);
    EXPECT_EQ(apu->triangle.length, 0);
    // The lengths cleared above must not come back: a channel sounds again only after a new write
    // to its length register.
    apply({{0x4015, 0x0F}});
    EXPECT_EQ(apu->square[0].enabled, 1);
    EXPECT_EQ(apu->triangle.enabled, 1);
    EXPECT_EQ(apu->noise.enabled, 1);
    EXPECT_EQ(apu->square[0].length, 0) << "enabling alone gives no length";
}

TEST_F(RegisterEffects, StatusWriteStartsAnEndedSampleAndLeavesAPlayingOne) {
    // This is where the sample will start: 0xC000 + 0x10 x 64 = 0xC400.
    memory[0xC400] = 0x5A;
    apply({{0x4012, 0x10}, {0x4013, 0x02}});
    // The flag is raised by hand, so that the status write has something to acknowledge.
    apu->dmc.irq_flag = 1;
    apply({{0x4015, 0x10}});
    EXPECT_EQ(apu->dmc.sample_buffer, 0x5A) << "the reader fills the empty buffer at once";
    // The fetch at the start has already moved the read position on by one byte.
    EXPECT_EQ(apu->dmc.address, 0xC401);
    // A $4013 value of 2 means 33 bytes, and the one fetched at once leaves 32.
    EXPECT_EQ(apu->dmc.bytes_left, 2 * 16);
    EXPECT_EQ(apu->dmc.irq_flag, 0);

    // Both values differ from those of a fresh start, 33 bytes from 0xC400, so a restart by
    // mistake would show in either of them.
    apu->dmc.bytes_left = 7;
    apu->dmc.address = 0xC409;
    apu->dmc.irq_flag = 1;
    apply({{0x4015, 0x10}});
    EXPECT_EQ(apu->dmc.bytes_left, 7) << "a playing sample is not restarted";
    EXPECT_EQ(apu->dmc.address, 0xC409);
    EXPECT_EQ(apu->dmc.irq_flag, 0) << "every status write acknowledges the interrupt";

    apply({{0x4015, 0x00}});
    // Clearing the DMC's bit drops only the bytes not yet fetched. The one in the buffer is left
    // for the output to finish.
    EXPECT_EQ(apu->dmc.bytes_left, 0);
    EXPECT_EQ(apu->dmc.buffer_full, 1) << "the fetched byte still plays";
}

TEST_F(RegisterEffects, UnusedRegistersChangeNothing) {
    // The unit is put into a busy state first, so that a stray write has lengths, enable bits and
    // a level to disturb.
    apply({{0x4015, 0x1F}, {0x4003, 0x08}, {0x400B, 0x08}, {0x400F, 0x08}, {0x4011, 0x22}});
    // $4014 and $4016 belong to the sprite DMA and the joypads, which apu_write serves itself.
    // Applied here as sound registers, they have to do nothing.
    for (uint32_t address : {0x4009u, 0x400Du, 0x4014u, 0x4016u, 0x4018u}) {
        std::vector<uint8_t> before(sizeof(Apu));
        // The whole unit is compared byte by byte, fields without a check of their own included.
        // Copying raw bytes also keeps any padding equal, which a copy member by member need not
        // do.
        std::memcpy(before.data(), apu, sizeof(Apu));
        apu_apply_write(address, 0xFF);
        EXPECT_EQ(std::memcmp(before.data(), apu, sizeof(Apu)), 0) << std::hex << address;
    }
}

TEST_F(RegisterEffects, DerivedTimingAtTheProgramsRates) {
    EXPECT_EQ(apu->samples_per_frame, 735);
    // This is the number of CPU cycles per sample in 1/65536 of a cycle: 2659740 / 65536 = 40.58.
    EXPECT_EQ(apu->cycle_rate, 2659740);
    EXPECT_EQ(apu_get_cycle_rate(), 2659740);
    // The product is 735 x 2659740 / 65536 = 29829.54, and the clock is rounded down to whole
    // cycles.
    EXPECT_EQ(sample_clock(*apu, 735), 29829u) << "a frame of samples spans 735 x 40.58 cycles";
}

TEST_F(RegisterEffects, RatesFollowTheSampleRate) {
    // The coefficient is copied before the unit that holds it is destroyed.
    const int32_t high_pass_at_44100 = apu->output_filter.high_pass_coefficient[0];
    apu_destroy(apu);
    apu = apu_create(22050, 60, 16);
    ASSERT_NE(apu, nullptr);
    // The exact quotient is 367.5, and the half sample is dropped.
    EXPECT_EQ(apu->samples_per_frame, 367);
    EXPECT_EQ(apu->mix_capacity, 367);
    // The constant is the CPU clock times 65536. Half the sample rate doubles the cycles per
    // sample, to about 81.17.
    EXPECT_EQ(apu->cycle_rate, static_cast<int32_t>(117294545454.14827 / 22050));
    // A smaller coefficient keeps less of the level from one sample to the next, which makes up
    // for the samples being further apart.
    EXPECT_LT(apu->output_filter.high_pass_coefficient[0], high_pass_at_44100)
        << "the same corner is fewer samples away at half the rate";
    // A coefficient of 65536 is 1.0: the low-pass then moves the whole way to its input at each
    // sample and so changes nothing. Half of 22050 Hz is 11025 Hz, below the corner.
    EXPECT_EQ(apu->output_filter.low_pass_coefficient, 65536) << "14 kHz is past what 22050 Hz carries";
}

TEST_F(RegisterEffects, CreationRefusesRatesWithoutAWholeSamplePerFrame) {
    // The refused pairs hold a zero or negative rate, a rate of 50 that leaves less than one
    // sample for each of 60 frames, and one that would need 33333 samples a frame.
    const int32_t refused[][2] = {{0, 60}, {44100, 0}, {-44100, 60}, {50, 60}, {2000000, 60}};
    for (const auto& rates : refused)
        EXPECT_EQ(apu_create(rates[0], rates[1], 8), nullptr) << rates[0] << " Hz, " << rates[1] << " fps";
    // The rates therefore have to be checked before the current unit is replaced or changed.
    EXPECT_EQ(apu_get_current(), apu) << "a refused creation leaves the current unit alone";
}

}  // namespace
