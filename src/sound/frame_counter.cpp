// The frame counter ($4017): a sequence of 4 or 5 steps on the CPU's clock, each clocking the envelopes
// and the triangle's linear counter (a quarter frame) and some also the length counters and the sweeps
// (a half frame). The 4-step sequence ends by raising the frame interrupt unless it is inhibited.
#include "sound/unit.h"

namespace {
// CPU cycles from the start of the sequence to each step, and to the start of the next sequence.
constexpr uint32_t STEP_CYCLES[2][5] = {{7457, 14913, 22371, 29829, 0}, {7457, 14913, 22371, 29829, 37281}};
constexpr uint32_t SEQUENCE_CYCLES[2] = {29830, 37282};
constexpr uint8_t STEPS[2] = {4, 5};
// What each step clocks. The 5-step sequence's fourth step clocks nothing.
constexpr bool QUARTER_STEP[2][5] = {{true, true, true, true, false}, {true, true, true, false, true}};
constexpr bool HALF_STEP[2][5] = {{false, true, false, true, false}, {false, true, false, false, true}};
constexpr uint8_t LAST_FOUR_STEP = 3;

void quarter_frame(Apu& apu) {
    envelope_clock(apu.square[0]);
    envelope_clock(apu.square[1]);
    envelope_clock(apu.noise);
    triangle_quarter_frame(apu.triangle);
}

void half_frame(Apu& apu) {
    square_half_frame(apu.square[0]);
    square_half_frame(apu.square[1]);
    length_clock(apu.triangle);
    length_clock(apu.noise);
}
}  // namespace

void frame_counter_reset(Apu& apu) {
    apu.frame_counter = ApuFrameCounter{0, 0, 0, 0, apu.frame_start_cycles};
}

void frame_counter_write(Apu& apu, uint8_t value, uint32_t time) {
    ApuFrameCounter& counter = apu.frame_counter;
    counter.five_step = (value >> 7) & 1;
    counter.irq_inhibit = (value >> 6) & 1;
    if (counter.irq_inhibit) counter.irq_flag = 0;
    // The sequence starts over 3 CPU cycles after a write made on an APU cycle (every other CPU cycle),
    // 4 after one made between two.
    counter.sequence_start = time + ((time & 1) == 0 ? 3 : 4);
    counter.step = 0;
    // Entering the 5-step sequence clocks everything at once.
    if (counter.five_step) {
        quarter_frame(apu);
        half_frame(apu);
    }
}

uint32_t frame_counter_next_step(const Apu& apu) {
    const ApuFrameCounter& counter = apu.frame_counter;
    return counter.sequence_start + STEP_CYCLES[counter.five_step][counter.step];
}

void frame_counter_step(Apu& apu) {
    ApuFrameCounter& counter = apu.frame_counter;
    const uint8_t mode = counter.five_step;
    if (QUARTER_STEP[mode][counter.step]) quarter_frame(apu);
    if (HALF_STEP[mode][counter.step]) half_frame(apu);
    if (mode == 0 && counter.step == LAST_FOUR_STEP && counter.irq_inhibit == 0) counter.irq_flag = 1;
    counter.step += 1;
    if (counter.step == STEPS[mode]) {
        counter.step = 0;
        counter.sequence_start += SEQUENCE_CYCLES[mode];
    }
}

bool frame_counter_next_interrupt(const Apu& apu, uint32_t& time) {
    const ApuFrameCounter& counter = apu.frame_counter;
    if (counter.five_step || counter.irq_inhibit) return false;
    time = counter.sequence_start + STEP_CYCLES[0][LAST_FOUR_STEP];
    return true;
}
