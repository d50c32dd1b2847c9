// The output stage: the channels' two mixes through the console's non-linear mixer (looked up in tables
// instead of computed per sample), its filters, and the stored samples.
#include <cmath>

#include "sound/unit.h"

namespace {
// The pulse mix is looked up at a sixteenth of an output step (a level of 256 per step, shifted by 4),
// the other at the same share of a DMC step.
constexpr int32_t PULSE_INDEX_SHIFT = 4;
constexpr int32_t TND_INDEX_SHIFT = 12;
constexpr int32_t PULSE_ENTRIES = (30 * 256 >> PULSE_INDEX_SHIFT) + 1;  // p1 + p2 up to 30
constexpr int32_t TND_ENTRIES =
    ((15 * TRIANGLE_WEIGHT + 15 * NOISE_WEIGHT + 127 * DMC_WEIGHT) * 256 >> TND_INDEX_SHIFT) + 1;
constexpr double FULL_SCALE = 65536.0;

int32_t pulse_table[PULSE_ENTRIES];
int32_t tnd_table[TND_ENTRIES];

// The console's mixer: pulse_out = 95.88 / (8128 / (p1 + p2) + 100) and
// tnd_out = 159.79 / (1 / (t / 8227 + n / 12241 + d / 22638) + 100), the sum in the second taken from
// the weighted mix, in which one DMC step is 256 x DMC_WEIGHT.
void build_tables() {
    for (int32_t index = 1; index < PULSE_ENTRIES; ++index) {
        const double sum = static_cast<double>(index << PULSE_INDEX_SHIFT) / 256;
        pulse_table[index] = static_cast<int32_t>(std::lround(FULL_SCALE * 95.88 / (8128.0 / sum + 100.0)));
    }
    for (int32_t index = 1; index < TND_ENTRIES; ++index) {
        const double sum = static_cast<double>(index << TND_INDEX_SHIFT) / (256.0 * DMC_WEIGHT * 22638.0);
        tnd_table[index] = static_cast<int32_t>(std::lround(FULL_SCALE * 159.79 / (1.0 / sum + 100.0)));
    }
}

// A first-order filter's coefficient, 1.0 = 65536: RC / (RC + dt) for a high-pass, dt / (RC + dt) for a
// low-pass, with its corner at `corner` Hz.
int32_t filter_coefficient(double corner, int32_t sample_rate, bool high_pass) {
    const double rc = 1.0 / (2.0 * M_PI * corner);
    const double dt = 1.0 / sample_rate;
    return static_cast<int32_t>(std::lround(FULL_SCALE * (high_pass ? rc : dt) / (rc + dt)));
}

int32_t table_entry(const int32_t* table, int32_t entries, int32_t index) {
    return table[index < 0 ? 0 : index >= entries ? entries - 1 : index];
}

// Products are taken in 64 bits and rounded toward 0, so that a level left alone decays to 0 rather than
// stopping at -1 (written as a shift: the division by a constant compiles to a real division).
int32_t scaled(int32_t value, int32_t coefficient) {
    const int64_t product = static_cast<int64_t>(value) * coefficient;
    return static_cast<int32_t>((product + (product < 0 ? 65535 : 0)) >> 16);
}

// The console's output stage: two high-passes take the mixer's DC away (a note starting or stopping
// then only ticks instead of thumping), a low-pass takes the edges' hiss.
int32_t filtered(ApuOutputFilter& filter, int32_t input) {
    int32_t value = input;
    for (int stage = 0; stage < 2; ++stage) {
        const int32_t output = scaled(filter.high_pass_output[stage] + value - filter.high_pass_input[stage],
                                      filter.high_pass_coefficient[stage]);
        filter.high_pass_input[stage] = value;
        filter.high_pass_output[stage] = output;
        value = output;
    }
    filter.low_pass_output += scaled(value - filter.low_pass_output, filter.low_pass_coefficient);
    return filter.low_pass_output;
}

int32_t clip(int32_t value) { return value < -32768 ? -32768 : value > 32767 ? 32767 : value; }
}  // namespace

void apu_build_mixer(Apu& apu) {
    build_tables();
    ApuOutputFilter& filter = apu.output_filter;
    filter = ApuOutputFilter{};
    filter.high_pass_coefficient[0] = filter_coefficient(90.0, apu.sample_rate, true);
    filter.high_pass_coefficient[1] = filter_coefficient(440.0, apu.sample_rate, true);
    // At rates that cannot carry 14 kHz the low-pass lets everything through.
    filter.low_pass_coefficient =
        apu.sample_rate > 28000 ? filter_coefficient(14000.0, apu.sample_rate, false) : 65536;
}

int32_t apu_mix_output(int32_t pulse_mix, int32_t tnd_mix) {
    return table_entry(pulse_table, PULSE_ENTRIES, pulse_mix >> PULSE_INDEX_SHIFT) +
           table_entry(tnd_table, TND_ENTRIES, tnd_mix >> TND_INDEX_SHIFT);
}

uint8_t* apu_store_samples(Apu& apu, int32_t from, int32_t to, uint8_t* out) {
    // The output bytes could alias any variable, so the format, the filter mode and the filter itself are
    // held in locals for the run rather than read back after every byte stored.
    const bool filtering = apu.filter_mode != 0;
    const bool sixteen_bits = apu.sample_bits == 16;
    ApuOutputFilter filter = apu.output_filter;
    const int32_t* pulse_mix = apu.pulse_mix - apu.mix_start;
    const int32_t* tnd_mix = apu.tnd_mix - apu.mix_start;
    ApuExtension* extension =
        apu.channel_mix[5] && apu.extension != nullptr && apu.extension->process != nullptr ? apu.extension
                                                                                            : nullptr;
    for (int32_t index = from; index < to; ++index) {
        int32_t mixed = apu_mix_output(pulse_mix[index], tnd_mix[index]);
        if (extension != nullptr) mixed += extension->process();
        const int32_t sample = clip(filtering ? filtered(filter, mixed) : mixed);
        if (sixteen_bits) {
            out[0] = static_cast<uint8_t>(sample & 0xFF);
            out[1] = static_cast<uint8_t>((sample >> 8) & 0xFF);
            out += 2;
        } else {
            *out++ = static_cast<uint8_t>(((sample >> 8) & 0xFF) ^ 0x80);
        }
    }
    apu.output_filter = filter;
    return out;
}
