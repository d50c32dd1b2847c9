// One frame of output: each channel mixed in blocks between the queued writes that change it and the
// frame-counter steps, then the mixes turned into samples by the output stage.
#include <algorithm>

#include "machine/machine.h"
#include "sound/unit.h"

void apu_clear_mixes(Apu& apu, int32_t from, int32_t to) {
    std::fill(apu.pulse_mix + (from - apu.mix_start), apu.pulse_mix + (to - apu.mix_start), 0);
    std::fill(apu.tnd_mix + (from - apu.mix_start), apu.tnd_mix + (to - apu.mix_start), 0);
}

void apu_mix_channel(Apu& apu, int32_t channel, int32_t from, int32_t to) {
    if (!apu.channel_mix[channel]) return;
    const int32_t count = to - from;
    int32_t* pulse_mix = apu.pulse_mix + (from - apu.mix_start);
    int32_t* tnd_mix = apu.tnd_mix + (from - apu.mix_start);
    switch (channel) {
        case 0:
            apu_square_add(apu.square[0], pulse_mix, count);
            break;
        case 1:
            apu_square_add(apu.square[1], pulse_mix, count);
            break;
        case 2:
            apu_triangle_add(apu.triangle, tnd_mix, count);
            break;
        case 3:
            apu_noise_add(apu.noise, tnd_mix, count);
            break;
        default:
            apu_dmc_add(apu.dmc, tnd_mix, count);
            break;
    }
}

void apu_process(uint8_t* buffer, int32_t count) {
    Apu* apu = current_apu;
    if (apu == nullptr) return;
    apu->last_buffer = buffer;
    uint8_t* out = buffer;
    // Status reads may have made the start of the frame already. A count longer than the mixes hold
    // (only a caller other than the scheduler asks for one) is made and stored a mixes' worth at a time.
    for (int32_t stored = 0; stored < count;) {
        const int32_t end = std::min(count, apu->mix_start + apu->mix_capacity);
        // Sample n sees every write stamped up to its clock. The last samples' clocks lie a little past the
        // CPU's (735 samples span 29829 cycles, a frame 29606): frame-counter steps there wait for the CPU
        // to reach them, so that a status read or a $4017 write in between comes before them.
        uint32_t last_event = sample_clock(*apu, end - 1);
        if (static_cast<int32_t>(machine_cycles - last_event) < 0) last_event = machine_cycles;
        apu_advance_events(*apu, last_event, end);
        out = apu_store_samples(*apu, stored, end, out);
        stored = end;
        apu->mix_start = end;
    }
    apu->frame_start_cycles = machine_cycles;
    apu->mix_start = 0;
    apu->mixed = 0;
    apu_plan_interrupt(*apu);
}
