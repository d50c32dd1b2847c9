// The delta-modulation channel: the memory reader fetches the sample's bytes from the CPU's address space
// into a one-byte buffer; the output unit plays each byte low bit first, every bit moving the 7-bit delta
// counter up or down by 2.
#include "machine/machine.h"
#include "sound/unit.h"

void dmc_restart(ApuDmc& dmc) {
    dmc.address = dmc.start_address;
    dmc.bytes_left = dmc.sample_length;
}

// The reader fills the buffer as soon as it is empty and bytes are left. Fetching the sample's last byte
// ends the sample: it starts over when looping, and otherwise raises the interrupt when enabled; that
// byte and the one playing still play out.
void dmc_fill_buffer(ApuDmc& dmc) {
    if (dmc.buffer_full || dmc.bytes_left == 0) return;
    // A plain read of the CPU's memory image: the console's reader reaches no register either.
    dmc.sample_buffer = CpuSpace[dmc.address];
    dmc.buffer_full = 1;
    // The sample pointer wraps from the top of memory back to the start of the program area.
    dmc.address = dmc.address == 0xFFFF ? 0x8000 : dmc.address + 1;
    dmc.bytes_left -= 1;
    if (dmc.bytes_left == 0) {
        if (dmc.looping)
            dmc_restart(dmc);
        else if (dmc.irq_enabled)
            dmc.irq_flag = 1;
    }
}

namespace {
// One tick of the output unit: a bit played (the counter stays inside 0-127), then at the end of each
// eight the next byte taken from the buffer, or silence when the buffer is empty.
inline void output_clock(ApuDmc& dmc) {
    if (!dmc.silence) {
        if (dmc.shift_register & 1) {
            if (dmc.regs[1] <= 125) dmc.regs[1] += 2;
        } else if (dmc.regs[1] >= 2) {
            dmc.regs[1] -= 2;
        }
    }
    dmc.shift_register >>= 1;
    dmc.bits_remaining -= 1;
    if (dmc.bits_remaining != 0) return;
    dmc.bits_remaining = 8;
    dmc.silence = dmc.buffer_full ? 0 : 1;
    if (dmc.buffer_full) {
        dmc.shift_register = dmc.sample_buffer;
        dmc.buffer_full = 0;
        dmc_fill_buffer(dmc);
    }
}
}  // namespace

// Idle: nothing to play and nothing to fetch; the output unit goes on ticking through silent bytes.
bool channel_sounding(const ApuDmc& dmc) { return !dmc.silence || dmc.buffer_full || dmc.bytes_left != 0; }

// An idle channel's output unit is only counted on, so that a sample started later begins where the
// console's would.
int32_t channel_rest(ApuDmc& dmc, int32_t count) {
    int64_t phase = dmc.phase - static_cast<int64_t>(current_apu->cycle_rate) * count;
    if (phase < 0) {
        const int64_t ticks = (-phase + dmc.period - 1) / dmc.period;
        phase += ticks * dmc.period;
        dmc.bits_remaining = static_cast<uint8_t>(1 + ((dmc.bits_remaining - 1 - ticks % 8) % 8 + 8) % 8);
        dmc.shift_register = 0;
    }
    dmc.phase = static_cast<int32_t>(phase);
    return level_of(dmc.regs[1]);
}

inline int32_t channel_held(const ApuDmc& dmc) { return level_of(dmc.regs[1]); }

inline int32_t channel_sample(ApuDmc& dmc, int32_t rate) {
    dmc.phase -= rate;
    while (dmc.phase < 0) {
        dmc.phase += dmc.period;
        output_clock(dmc);
    }
    return level_of(dmc.regs[1]);
}

int32_t apu_dmc_sample(ApuDmc& dmc) {
    return channel_sounding(dmc) ? channel_sample(dmc, current_apu->cycle_rate) : channel_rest(dmc, 1);
}

void apu_dmc_add(ApuDmc& dmc, int32_t* mix, int32_t count) { add_channel<DMC_WEIGHT>(dmc, mix, count); }
