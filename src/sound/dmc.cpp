// The delta-modulation channel: plays 1-bit deltas fetched from the CPU's address space, scaled by 3/4.
#include "cpu/cpu.h"
#include "machine/machine.h"
#include "sound/unit.h"

namespace {
int32_t scaled(int32_t output) { return (output * 3) >> 2; }

void fetch_byte(ApuDmc& dmc) {
    dmc.current_byte = CpuSpace[dmc.address];
    // The sample pointer wraps from the top of memory back to the start of the program area.
    dmc.address = dmc.address == 0xFFFF ? 0x8000 : dmc.address + 1;
}

// The delta counter moves in steps of 2 and stops at the ends of its 7-bit range.
void apply_delta(ApuDmc& dmc, bool rising) {
    if (rising) {
        if (dmc.regs[1] <= 124) {
            dmc.regs[1] += 2;
            dmc.output += 512;
        }
    } else if (dmc.regs[1] >= 2) {
        dmc.regs[1] -= 2;
        dmc.output -= 512;
    }
}
}  // namespace

int32_t apu_dmc_sample(ApuDmc& dmc) {
    dmc.output -= dmc.output >> 7;
    if (dmc.bits_left == 0) return scaled(dmc.output);

    dmc.phase -= current_apu->cycle_rate;
    while (dmc.phase < 0) {
        dmc.phase += dmc.period;
        // The bits of a byte play in the order 7, 0, 1, ... 6.
        const int32_t bit = 7 - (dmc.bits_left & 7);
        if ((dmc.bits_left & 7) == 0) fetch_byte(dmc);
        dmc.bits_left -= 1;
        if (dmc.bits_left == 0) {
            if (dmc.looping) {
                dmc.address = dmc.start_address;
                dmc.bits_left = dmc.start_bits;
                dmc.irq_flag = 0;
            } else {
                if (dmc.irq_enabled) {
                    dmc.irq_flag = 1;
                    cpu_irq();
                }
                dmc.enabled = 0;
                break;
            }
        }
        apply_delta(dmc, (dmc.current_byte >> bit) & 1);
    }
    return scaled(dmc.output);
}

// In the same file as the sample itself, so that the loop has it inline.
void apu_dmc_add(ApuDmc& dmc, int32_t* mix, int32_t count) {
    int32_t index = 0;
    for (; index < count && dmc.bits_left != 0; ++index) mix[index] += apu_dmc_sample(dmc);
    add_fading(dmc.output, mix + index, count - index, scaled);
}
