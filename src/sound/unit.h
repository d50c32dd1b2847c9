// What the files of the sound unit share among themselves: the current record and the envelope that the
// pulse and noise channels have in common.
#pragma once

#include <cstdint>

#include "sound/apu.h"

extern Apu* current_apu;

// Whole CPU cycles per output sample: the sample clock's step and the triangle's latency divisor.
inline int32_t whole_cycles_per_sample(const Apu& apu) { return static_cast<int16_t>(apu.cycle_rate >> 16); }

// The envelope falls by 4 per sample, so a delay of samples_per_frame x (i + 1) steps it at 240 / (i + 1)
// Hz. Looping (hold) wraps the count, so the level cycles 15 ... 0 and starts over; otherwise it stays at 0.
inline void envelope_advance(int32_t& env_phase, int32_t env_delay, uint8_t& env_count, uint8_t hold) {
    env_phase -= 4;
    while (env_phase < 0) {
        env_phase += env_delay;
        if (hold)
            env_count = (env_count + 1) & 15;
        else if (env_count < 15)
            env_count += 1;
    }
}

inline int32_t envelope_level(uint8_t fixed_volume, uint8_t volume, uint8_t env_count) {
    return (fixed_volume ? volume : 15 - env_count) * 256;
}

// A channel that has fallen silent only fades: its output loses a 128th of itself each sample until that
// rounds to nothing, and from then on every sample adds the same scaled value. Silence lasts to the end of
// a block, since only a queued register write can wake a channel.
template <typename Scale>
inline void add_fading(int32_t& output, int32_t* mix, int32_t count, Scale scale) {
    int32_t index = 0;
    for (; index < count && (output >> 7) != 0; ++index) {
        output -= output >> 7;
        mix[index] += scale(output);
    }
    const int32_t held = scale(output);
    if (held == 0) return;
    for (; index < count; ++index) mix[index] += held;
}

// Turns the hardware's frame-rate timers into sample counts for `samples_per_frame` samples a frame.
void apu_build_tables(int32_t samples_per_frame);
// Applies, in order, every queued write stamped at or before `sample_clock`.
void apu_drain_queue(Apu& apu, uint32_t sample_clock);
