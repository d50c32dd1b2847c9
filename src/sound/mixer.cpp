// One frame of output: the channels mixed in blocks between the queued writes and frame-counter steps,
// then turned into samples by the output stage.
#include <algorithm>

#include "machine/machine.h"
#include "sound/unit.h"

void apu_mix_channels(Apu& apu, int32_t from, int32_t to) {
    // Each channel in turn over the whole block; the sums are the same as sample by sample, since no
    // channel reads another's state.
    const int32_t count = to - from;
    int32_t* pulse_mix = apu.pulse_mix + (from - apu.mix_start);
    int32_t* tnd_mix = apu.tnd_mix + (from - apu.mix_start);
    std::fill(pulse_mix, pulse_mix + count, 0);
    std::fill(tnd_mix, tnd_mix + count, 0);
    if (apu.channel_mix[0]) apu_square_add(apu.square[0], pulse_mix, count);
    if (apu.channel_mix[1]) apu_square_add(apu.square[1], pulse_mix, count);
    if (apu.channel_mix[2]) apu_triangle_add(apu.triangle, tnd_mix, count);
    if (apu.channel_mix[3]) apu_noise_add(apu.noise, tnd_mix, count);
    if (apu.channel_mix[4]) apu_dmc_add(apu.dmc, tnd_mix, count);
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
