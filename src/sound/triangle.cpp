// The triangle channel: a 32-step ramp gated by the length and linear counters, scaled by 5/4.
#include "sound/unit.h"

namespace {
int32_t scaled(int32_t output) { return output + (output >> 2); }

void counters_advance(ApuTriangle& triangle) {
    if (triangle.counter_started) {
        if (triangle.linear > 0) triangle.linear -= 1;
        if (triangle.length != 0 && triangle.hold == 0) triangle.length -= 1;
    } else if (triangle.hold == 0 && triangle.write_latency != 0) {
        // The counters start a few samples after the $400B write; while the control flag is set they
        // never do, so the last reload holds.
        triangle.write_latency -= 1;
        if (triangle.write_latency == 0) triangle.counter_started = 1;
    }
}
}  // namespace

int32_t apu_triangle_sample(ApuTriangle& triangle) {
    triangle.output -= triangle.output >> 7;
    if (triangle.enabled == 0 || triangle.length == 0) return scaled(triangle.output);
    counters_advance(triangle);
    if (triangle.linear == 0 || triangle.period < 4 * 65536) return scaled(triangle.output);

    // A running level, not an average: it climbs on steps 0-15 and falls on steps 16-31.
    triangle.phase -= current_apu->cycle_rate;
    while (triangle.phase < 0) {
        triangle.phase += triangle.period;
        triangle.step = (triangle.step + 1) & 31;
        triangle.output += (triangle.step & 0x10) ? -512 : 512;
    }
    return scaled(triangle.output);
}

// In the same file as the sample itself, so that the loop has it inline.
void apu_triangle_add(ApuTriangle& triangle, int32_t* mix, int32_t count) {
    int32_t index = 0;
    for (; index < count && triangle.enabled != 0 && triangle.length != 0; ++index)
        mix[index] += apu_triangle_sample(triangle);
    add_fading(triangle.output, mix + index, count - index, scaled);
}
