// The noise channel: a 15-bit linear feedback shift register with envelope and length counter, scaled by
// 3/4.
#include "sound/unit.h"

namespace {
int32_t scaled(int32_t output) { return (output * 3) >> 2; }
}  // namespace

int32_t apu_noise_sample(ApuNoise& noise) {
    noise.output -= noise.output >> 7;
    if (noise.enabled == 0 || noise.length == 0) return scaled(noise.output);
    if (noise.hold == 0) noise.length -= 1;
    envelope_advance(noise.env_phase, noise.env_delay, noise.env_count, noise.hold);

    noise.phase -= current_apu->cycle_rate;
    if (noise.phase >= 0) return scaled(noise.output);
    const int32_t level = envelope_level(noise.fixed_volume, noise.volume, noise.env_count);
    int32_t total = 0;
    int32_t steps = 0;
    do {
        noise.phase += noise.period;
        // Tap 0x02 feeds back bit 1 (the long sequence), tap 0x40 bit 6 (the short, metallic one).
        const int32_t low_bit = noise_shift & 1;
        const int32_t feedback = low_bit ^ ((noise_shift & noise.tap) != 0 ? 1 : 0);
        noise_shift = (noise_shift >> 1) | (feedback << 14);
        total += low_bit ? -level : level;
        steps += 1;
    } while (noise.phase < 0);
    noise.output = total / steps;
    return scaled(noise.output);
}
