// The two pulse channels: a 16-step duty sequencer with envelope, sweep and length counter.
#include "sound/unit.h"

namespace {
// Periods below 4 CPU cycles are muted, as are periods the sweep would carry past the 11-bit timer.
bool square_silenced(const ApuSquare& square) {
    if (square.sweep_negate == 0 && square.period > square.period_limit) return true;
    return square.period < 4 * 65536;
}

void sweep_advance(ApuSquare& square) {
    if (square.sweep_on == 0 || square.sweep_shift == 0) return;
    square.sweep_phase -= 2;
    while (square.sweep_phase < 0) {
        square.sweep_phase += square.sweep_delay;
        if (square.sweep_negate)
            square.period -= square.period >> square.sweep_shift;
        else
            square.period += square.period >> square.sweep_shift;
    }
}
}  // namespace

int32_t apu_square_sample(ApuSquare& square) {
    square.output -= square.output >> 7;
    if (square.enabled == 0 || square.length == 0) return square.output;
    if (square.hold == 0) square.length -= 1;
    envelope_advance(square.env_phase, square.env_delay, square.env_count, square.hold);
    if (square_silenced(square)) return square.output;
    sweep_advance(square);

    square.phase -= current_apu->cycle_rate;
    // A period longer than a sample repeats the last averaged level (fading) until the next step.
    if (square.phase >= 0) return square.output;
    const int32_t level = envelope_level(square.fixed_volume, square.volume, square.env_count);
    int32_t total = 0;
    int32_t steps = 0;
    do {
        square.phase += square.period;
        square.step = (square.step + 1) & 15;
        total += square.step < square.duty ? level : -level;
        steps += 1;
    } while (square.phase < 0);
    square.output = total / steps;
    return square.output;
}

// In the same file as the sample itself, so that the loop has it inline.
void apu_square_add(ApuSquare& square, int32_t* mix, int32_t count) {
    int32_t index = 0;
    for (; index < count && square.enabled != 0 && square.length != 0; ++index)
        mix[index] += apu_square_sample(square);
    add_fading(square.output, mix + index, count - index, [](int32_t output) { return output; });
}
