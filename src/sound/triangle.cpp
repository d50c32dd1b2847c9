// The triangle channel: a 32-step staircase (15 down to 0, then 0 up to 15) gated by the length and the
// linear counter. A stopped triangle holds the step it stopped on, as the console's does.
#include "sound/unit.h"

namespace {
int32_t staircase(uint8_t step) { return step < 16 ? 15 - step : step - 16; }

int32_t step_level(uint8_t step) { return level_of(staircase(step)); }
}  // namespace

void triangle_quarter_frame(ApuTriangle& triangle) {
    if (triangle.linear_reload)
        triangle.linear = triangle.regs[0] & 0x7F;
    else if (triangle.linear > 0)
        triangle.linear -= 1;
    // While the control flag is set the reload stays armed, so the counter is held at its reload value.
    if (triangle.hold == 0) triangle.linear_reload = 0;
}

// Timers 0 and 1 would step at 900 kHz and more, far above hearing: the channel holds instead of
// sounding the average that the output filter would leave of it.
bool channel_sounding(const ApuTriangle& triangle) {
    return triangle.length != 0 && triangle.linear != 0 && triangle.period >= 3 * 65536;
}

int32_t channel_rest(ApuTriangle& triangle, int32_t) { return triangle.output; }

inline int32_t channel_held(const ApuTriangle& triangle) { return triangle.output; }

inline void channel_steps(ApuTriangle& triangle, int32_t steps) {
    sequencer_steps<32>(triangle, steps, step_level);
}

inline void channel_step_when(ApuTriangle& triangle, bool due) {
    const auto next = static_cast<uint8_t>((triangle.step + 1) & 31);
    const int32_t level = step_level(next);
    triangle.step = due ? next : triangle.step;
    triangle.output = due ? level : triangle.output;
}

inline int32_t channel_sample(ApuTriangle& triangle, int32_t rate) {
    return sequencer_sample<32>(triangle, rate, step_level);
}

int32_t apu_triangle_sample(ApuTriangle& triangle) {
    return channel_sounding(triangle) ? channel_sample(triangle, current_apu->cycle_rate)
                                      : channel_rest(triangle, 1);
}

void apu_triangle_add(ApuTriangle& triangle, int32_t* mix, int32_t count) {
    add_channel<TRIANGLE_WEIGHT>(triangle, mix, count);
}
