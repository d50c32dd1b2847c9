// One frame of output: the queued writes applied on time, the channels mixed, filtered and stored.
#include <algorithm>

#include "machine/machine.h"
#include "sound/unit.h"

namespace {
// Samples mixed in one go: a block ends early where a queued write comes due.
constexpr int32_t MIX_BLOCK = 1024;

// Each channel in turn over the whole block; the sums are the same as sample by sample, since no channel
// reads another's state.
void mix_channels(Apu& apu, int32_t* mix, int32_t count) {
    std::fill(mix, mix + count, 0);
    if (apu.channel_mix[0]) apu_square_add(apu.square[0], mix, count);
    if (apu.channel_mix[1]) apu_square_add(apu.square[1], mix, count);
    if (apu.channel_mix[2]) apu_triangle_add(apu.triangle, mix, count);
    if (apu.channel_mix[3]) apu_noise_add(apu.noise, mix, count);
    if (apu.channel_mix[4]) apu_dmc_add(apu.dmc, mix, count);
    if (apu.channel_mix[5] && apu.extension != nullptr && apu.extension->process != nullptr)
        for (int32_t index = 0; index < count; ++index) mix[index] += apu.extension->process();
}

// How many samples from the one at `sample_clock` on come before the oldest queued write is due: the
// drain before sample n applies the writes stamped at or before that sample's clock.
int32_t samples_before_next_write(const Apu& apu, uint32_t sample_clock, int32_t clock_step, int32_t limit) {
    if (apu.queue_head == apu.queue_tail) return limit;
    if (clock_step <= 0) return 1;
    const int32_t ahead = static_cast<int32_t>(apu.queue[apu.queue_tail].time - sample_clock);
    if (ahead <= 0) return 1;
    const int64_t samples = (static_cast<int64_t>(ahead) + clock_step - 1) / clock_step;
    return samples < limit ? static_cast<int32_t>(samples) : limit;
}

int32_t clip(int32_t value) { return value < -32768 ? -32768 : value > 32767 ? 32767 : value; }

// Mode 1 averages with the previous sample; other non-zero modes weight the current one by 3/4.
int32_t filter(int32_t mode, int32_t sum, int32_t& previous) {
    if (mode == 0) return sum;
    const int32_t filtered = mode == 1 ? (sum + previous) >> 1 : (3 * sum + previous) >> 2;
    previous = sum;
    return filtered;
}

// The output bytes could alias any variable, so the format, the filter mode and the filter's memory are
// held in locals for the block rather than read back after every byte stored.
uint8_t* store_block(const Apu& apu, const int32_t* mix, int32_t count, uint8_t* out) {
    const int32_t mode = apu.filter_mode;
    int32_t previous = filter_memory;
    if (apu.sample_bits == 16) {
        for (int32_t position = 0; position < count; ++position) {
            const int32_t sample = clip(2 * filter(mode, mix[position], previous));
            out[0] = static_cast<uint8_t>(sample & 0xFF);
            out[1] = static_cast<uint8_t>((sample >> 8) & 0xFF);
            out += 2;
        }
    } else {
        for (int32_t position = 0; position < count; ++position) {
            const int32_t sample = clip(2 * filter(mode, mix[position], previous));
            *out++ = static_cast<uint8_t>(((sample >> 8) & 0xFF) ^ 0x80);
        }
    }
    filter_memory = previous;
    return out;
}
}  // namespace

void apu_process(uint8_t* buffer, int32_t count) {
    Apu* apu = current_apu;
    if (apu == nullptr) return;
    apu->last_buffer = buffer;
    uint32_t sample_clock = apu->frame_start_cycles;
    const int32_t clock_step = whole_cycles_per_sample(*apu);
    uint8_t* out = buffer;
    int32_t mix[MIX_BLOCK];
    for (int32_t index = 0; index < count;) {
        apu_drain_queue(*apu, sample_clock);
        const int32_t limit = count - index < MIX_BLOCK ? count - index : MIX_BLOCK;
        const int32_t block = samples_before_next_write(*apu, sample_clock, clock_step, limit);
        mix_channels(*apu, mix, block);
        out = store_block(*apu, mix, block, out);
        sample_clock += static_cast<uint32_t>(block * clock_step);
        index += block;
    }
    apu->frame_start_cycles = machine_cycles;
}
