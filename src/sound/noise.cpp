// The noise channel: a 15-bit linear feedback shift register with envelope and length counter, scaled by
// 3/4.
#include <array>
#include <bit>

#include "sound/unit.h"

namespace {
// A table rather than std::popcount, which without a population-count instruction is a library call.
constexpr auto ONES_IN_BYTE = [] {
    std::array<uint8_t, 256> ones{};
    for (int byte = 0; byte < 256; ++byte) ones[byte] = static_cast<uint8_t>((byte & 1) + ones[byte >> 1]);
    return ones;
}();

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
    // As many register steps as period additions bring the phase back to 0 or above.
    int32_t steps = 0;
    do {
        noise.phase += noise.period;
        steps += 1;
    } while (noise.phase < 0);
    // Each step plays bit 0 (+level for 0, -level for 1), shifts right and feeds bit 0 XOR the tap bit
    // (bit 1 for the long sequence, bit 6 for the short, metallic one) in at bit 14. Until a fed-back
    // bit could reach the tap, a run of steps plays and feeds bits the register already holds, so the
    // run is taken in one go: 14 steps at a time with tap bit 1, 9 with tap bit 6.
    const uint32_t tap = noise.tap;
    const int32_t tap_bit = tap != 0 ? std::countr_zero(tap) : 0;
    const int32_t run_limit = tap != 0 ? 15 - tap_bit : 15;
    int32_t ones = 0;
    for (int32_t left = steps; left > 0;) {
        const int32_t run = left < run_limit ? left : run_limit;
        const uint32_t run_mask = (1u << run) - 1;
        const uint32_t shift = static_cast<uint32_t>(noise_shift);
        const uint32_t tapped = tap != 0 ? shift >> tap_bit : 0;
        const uint32_t played = shift & run_mask;
        ones += ONES_IN_BYTE[played & 0xFF] + ONES_IN_BYTE[played >> 8];
        noise_shift = static_cast<int32_t>((shift >> run) | (((shift ^ tapped) & run_mask) << (15 - run)));
        left -= run;
    }
    const int32_t total = level * (steps - 2 * ones);
    noise.output = total / steps;
    return scaled(noise.output);
}

// In the same file as the sample itself, so that the loop has it inline.
void apu_noise_add(ApuNoise& noise, int32_t* mix, int32_t count) {
    int32_t index = 0;
    for (; index < count && noise.enabled != 0 && noise.length != 0; ++index)
        mix[index] += apu_noise_sample(noise);
    add_fading(noise.output, mix + index, count - index, scaled);
}
