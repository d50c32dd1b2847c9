// The noise channel: a 15-bit linear feedback shift register with envelope and length counter. Its
// output is the volume while bit 0 of the register is clear and 0 while it is set.
#include <array>
#include <bit>

#include "sound/unit.h"

int32_t noise_shift = 0x4000;

namespace {
// A table rather than std::popcount, which without a population-count instruction is a library call.
constexpr auto ONES_IN_BYTE = [] {
    std::array<uint8_t, 256> ones{};
    for (int byte = 0; byte < 256; ++byte) ones[byte] = static_cast<uint8_t>((byte & 1) + ones[byte >> 1]);
    return ones;
}();

// Steps the register `steps` times and answers how many of them played a set bit 0 (a silent step).
// Each step plays bit 0, shifts right and feeds bit 0 XOR the tap bit (bit 1 for the long sequence,
// bit 6 for the short, metallic one) in at bit 14. Until a fed-back bit could reach the tap, a run of
// steps plays and feeds bits the register already holds, so the run is taken in one go: 14 steps at a
// time with tap bit 1, 9 with tap bit 6.
int32_t shift_register_run(uint32_t tap, int32_t steps) {
    const int32_t tap_bit = tap != 0 ? std::countr_zero(tap) : 0;
    const int32_t run_limit = tap != 0 ? 15 - tap_bit : 15;
    const auto run_of = [tap, tap_bit](int32_t run) {
        const uint32_t run_mask = (1u << run) - 1;
        const uint32_t shift = static_cast<uint32_t>(noise_shift);
        const uint32_t tapped = tap != 0 ? shift >> tap_bit : 0;
        const uint32_t played = shift & run_mask;
        noise_shift = static_cast<int32_t>((shift >> run) | (((shift ^ tapped) & run_mask) << (15 - run)));
        return ONES_IN_BYTE[played & 0xFF] + ONES_IN_BYTE[played >> 8];
    };
    // At 44100 Hz even the shortest timer makes no more steps in a sample than a run of the long sequence
    // holds (10 or 11 of 14): such a sample is one run, made without the loop around it.
    if (steps <= run_limit) return run_of(steps);
    int32_t ones = 0;
    for (int32_t left = steps; left > 0;) {
        const int32_t run = left < run_limit ? left : run_limit;
        ones += run_of(run);
        left -= run;
    }
    return ones;
}
}  // namespace

bool channel_sounding(const ApuNoise& noise) { return noise.length != 0 && envelope_volume(noise) != 0; }

int32_t channel_rest(ApuNoise&, int32_t) { return 0; }

inline int32_t channel_held(const ApuNoise& noise) { return noise.output; }

// One step of the register as shift_register_run makes it, the fed-back bit being bit 0 XOR the tap bit.
inline void channel_step_when(ApuNoise& noise, bool due) {
    const auto shift = static_cast<uint32_t>(noise_shift);
    const uint32_t fed = (shift ^ ((shift & noise.tap) != 0 ? 1u : 0u)) & 1;
    noise_shift = static_cast<int32_t>(due ? (shift >> 1) | (fed << 14) : shift);
    const int32_t level = (shift & 1) != 0 ? 0 : level_of(envelope_volume(noise));
    noise.output = due ? level : noise.output;
}

// The dividers by the step counts of one sample at 44100 Hz and above: the average of the steps' levels
// taken by a multiplication instead of a division in every sample.
constexpr int32_t DIVIDED_STEPS = 16;
constexpr auto STEP_DIVIDERS = [] {
    std::array<ApuDivider, DIVIDED_STEPS> dividers{};
    for (int32_t steps = 1; steps < DIVIDED_STEPS; ++steps)
        dividers[static_cast<size_t>(steps)] = ApuDivider(static_cast<uint32_t>(steps));
    return dividers;
}();

inline void channel_steps(ApuNoise& noise, int32_t steps) {
    const int32_t sounding_steps = steps - shift_register_run(noise.tap, steps);
    const int32_t total = level_of(envelope_volume(noise)) * sounding_steps;
    noise.output = steps < DIVIDED_STEPS
                       ? static_cast<int32_t>(
                             STEP_DIVIDERS[static_cast<size_t>(steps)].quotient(static_cast<uint32_t>(total)))
                       : total / steps;
}

inline int32_t channel_sample(ApuNoise& noise, int32_t rate) {
    const int32_t steps = timer_steps(noise, rate);
    if (steps != 0) channel_steps(noise, steps);
    return noise.output;
}

int32_t apu_noise_sample(ApuNoise& noise) {
    return channel_sounding(noise) ? channel_sample(noise, current_apu->cycle_rate) : channel_rest(noise, 1);
}

void apu_noise_add(ApuNoise& noise, int32_t* mix, int32_t count) {
    add_channel<NOISE_WEIGHT>(noise, mix, count);
}
