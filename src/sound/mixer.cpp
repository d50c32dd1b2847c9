// One frame of output: the queued writes applied on time, the channels mixed, filtered and stored.
#include "machine/machine.h"
#include "sound/unit.h"

namespace {
int32_t mix_channels(Apu& apu) {
    int32_t sum = 0;
    if (apu.channel_mix[0]) sum += apu_square_sample(apu.square[0]);
    if (apu.channel_mix[1]) sum += apu_square_sample(apu.square[1]);
    if (apu.channel_mix[2]) sum += apu_triangle_sample(apu.triangle);
    if (apu.channel_mix[3]) sum += apu_noise_sample(apu.noise);
    if (apu.channel_mix[4]) sum += apu_dmc_sample(apu.dmc);
    if (apu.channel_mix[5] && apu.extension != nullptr && apu.extension->process != nullptr)
        sum += apu.extension->process();
    return sum;
}

// Mode 1 averages with the previous sample; other non-zero modes weight the current one by 3/4.
int32_t filter(int32_t mode, int32_t sum) {
    if (mode == 0) return sum;
    const int32_t filtered = mode == 1 ? (sum + filter_memory) >> 1 : (3 * sum + filter_memory) >> 2;
    filter_memory = sum;
    return filtered;
}

int32_t clip(int32_t value) { return value < -32768 ? -32768 : value > 32767 ? 32767 : value; }
}  // namespace

void apu_process(uint8_t* buffer, int32_t count) {
    Apu* apu = current_apu;
    if (apu == nullptr) return;
    apu->last_buffer = buffer;
    uint32_t sample_clock = apu->frame_start_cycles;
    const int32_t clock_step = whole_cycles_per_sample(*apu);
    uint8_t* out = buffer;
    for (int32_t index = 0; index < count; ++index) {
        apu_drain_queue(*apu, sample_clock);
        sample_clock += clock_step;
        const int32_t sample = clip(2 * filter(apu->filter_mode, mix_channels(*apu)));
        if (apu->sample_bits == 16) {
            out[0] = static_cast<uint8_t>(sample & 0xFF);
            out[1] = static_cast<uint8_t>((sample >> 8) & 0xFF);
            out += 2;
        } else {
            *out++ = static_cast<uint8_t>(((sample >> 8) & 0xFF) ^ 0x80);
        }
    }
    apu->frame_start_cycles = machine_cycles;
}
