// The two pulse channels: a 16-step duty sequencer with envelope, sweep and length counter. The output
// is the volume while the step is high and 0 while it is low, as on the console, so each duty cycle
// carries its own DC level into the mixer.
#include "sound/unit.h"

namespace {
int32_t sweep_target(const ApuSquare& square) {
    const int32_t change = square.timer >> square.sweep_shift;
    // Pulse 1 negates with one's complement (one more down), pulse 2 with two's complement.
    return square.sweep_negate ? square.timer - change - square.sweep_borrow : square.timer + change;
}
}  // namespace

// The console mutes the pulse whenever the target the sweep would reach is past the 11-bit timer, even
// while the sweep is off; with shift 0 that is every timer from $400 up.
bool square_muted(const ApuSquare& square) { return square.timer < 8 || sweep_target(square) > 0x7FF; }

void square_set_timer(ApuSquare& square, int32_t timer) {
    square.timer = timer;
    square.period = (timer + 1) * 65536;
}

void square_half_frame(ApuSquare& square) {
    length_clock(square);
    if (square.sweep_divider == 0 && square.sweep_on && square.sweep_shift != 0 && !square_muted(square))
        square_set_timer(square, sweep_target(square));
    if (square.sweep_divider == 0 || square.sweep_reload) {
        square.sweep_divider = square.sweep_period;
        square.sweep_reload = 0;
    } else {
        square.sweep_divider -= 1;
    }
}

bool channel_sounding(const ApuSquare& square) {
    return square.length != 0 && envelope_volume(square) != 0 && !square_muted(square);
}

int32_t channel_rest(ApuSquare&, int32_t) { return 0; }

inline int32_t channel_held(const ApuSquare& square) { return square.output; }

// The rest of the duty cycle's high or low part, when the held level is that part's; none when it is an
// average of both or was made at an older volume.
inline int32_t channel_alike_steps(const ApuSquare& square) {
    const int32_t level = level_of(envelope_volume(square));
    const int32_t next = (square.step + 1) & 15;
    if (square.output == level && level != 0) return next < square.duty ? square.duty - next : 0;
    if (square.output == 0) return next >= square.duty ? 16 - next : 0;
    return 0;
}

inline void channel_skip_steps(ApuSquare& square, int32_t steps) {
    square.step = static_cast<uint8_t>((square.step + steps) & 15);
}

inline int32_t channel_sample(ApuSquare& square, int32_t rate) {
    const int32_t level = level_of(envelope_volume(square));
    const int32_t duty = square.duty;
    return sequencer_sample<16>(square, rate,
                                [level, duty](uint8_t step) { return step < duty ? level : 0; });
}

int32_t apu_square_sample(ApuSquare& square) {
    return channel_sounding(square) ? channel_sample(square, current_apu->cycle_rate)
                                    : channel_rest(square, 1);
}

void apu_square_add(ApuSquare& square, int32_t* mix, int32_t count) { add_channel<1>(square, mix, count); }
