// What each sound register write changes, applied when the sample clock reaches the write.
#include "sound/unit.h"

namespace {
// The CPU clock divided by 7860: the triangle waits this many CPU cycles after a $400B write before its
// counters start.
constexpr double TRIANGLE_LATENCY_CYCLES = (21477272.7272 / 12) / 7860;

int32_t timer_period(uint8_t high, uint8_t low) { return ((high & 7) * 256 + low + 1) * 65536; }

// The pulse and noise channels share the layout of their first register: volume or envelope rate in bits
// 0-3, constant volume in bit 4, length halt and envelope loop in bit 5.
template <typename Channel>
void write_envelope_control(Channel& channel, uint8_t value) {
    channel.volume = value & 0x0F;
    channel.env_delay = envelope_delays[value & 0x0F];
    channel.hold = (value >> 5) & 1;
    channel.fixed_volume = (value >> 4) & 1;
}

void write_square(ApuSquare& square, uint32_t register_index, uint8_t value) {
    square.regs[register_index] = value;
    switch (register_index) {
        case 0:
            write_envelope_control(square, value);
            square.duty = duty_thresholds[value >> 6];
            break;
        case 1:
            square.sweep_on = (value >> 7) & 1;
            square.sweep_shift = value & 7;
            square.sweep_delay = envelope_delays[(value >> 4) & 7];
            square.sweep_negate = (value >> 3) & 1;
            square.period_limit = sweep_limits[value & 7] * 65536;
            break;
        case 2:
            square.period = timer_period(square.regs[3], value);
            break;
        default:
            square.length = length_samples[value >> 3];
            square.env_count = 0;
            square.period = timer_period(value, square.regs[2]);
            square.step = 0;
            break;
    }
}

// The triangle and the noise channel keep three of their four registers: the second ($4009, $400D) does
// nothing, so the slot of the others closes the gap. -1 for that unused one.
int kept_register_slot(uint32_t address) {
    const int index = static_cast<int>(address & 3);
    return index == 0 ? 0 : index == 1 ? -1 : index - 1;
}

void write_triangle(ApuTriangle& triangle, uint32_t address, uint8_t value, const Apu& apu) {
    const int slot = kept_register_slot(address);
    if (slot < 0) return;
    triangle.regs[slot] = value;
    switch (slot) {
        case 0:
            triangle.hold = (value >> 7) & 1;
            if (triangle.counter_started == 0 && triangle.length != 0)
                triangle.linear = linear_samples[value & 0x7F];
            break;
        case 1:
            triangle.period = timer_period(triangle.regs[2], value);
            break;
        default:
            triangle.write_latency =
                static_cast<int32_t>(TRIANGLE_LATENCY_CYCLES / whole_cycles_per_sample(apu));
            triangle.period = timer_period(value, triangle.regs[1]);
            triangle.length = length_samples[value >> 3];
            triangle.counter_started = 0;
            triangle.linear = linear_samples[triangle.regs[0] & 0x7F];
            break;
    }
}

void write_noise(ApuNoise& noise, uint32_t address, uint8_t value) {
    const int slot = kept_register_slot(address);
    if (slot < 0) return;
    noise.regs[slot] = value;
    switch (slot) {
        case 0:
            write_envelope_control(noise, value);
            break;
        case 1:
            noise.period = noise_periods[value & 0x0F] * 65536;
            noise.tap = (value & 0x80) ? 0x40 : 0x02;
            break;
        default:
            noise.length = length_samples[value >> 3];
            noise.env_count = 0;
            break;
    }
}

void write_dmc(ApuDmc& dmc, uint32_t address, uint8_t value) {
    switch (address) {
        case 0x4010:
            dmc.regs[0] = value;
            dmc.period = dmc_periods[value & 0x0F] * 65536;
            dmc.looping = (value >> 6) & 1;
            dmc.irq_enabled = (value >> 7) & 1;
            if (dmc.irq_enabled == 0) dmc.irq_flag = 0;
            break;
        case 0x4011:
            // A direct load of the delta counter moves the level by the step at once (games play sampled
            // speech this way).
            dmc.output += ((value & 0x7F) - dmc.regs[1]) * 256;
            dmc.regs[1] = value & 0x7F;
            break;
        case 0x4012:
            dmc.regs[2] = value;
            dmc.start_address = 0xC000 + value * 64;
            break;
        default:
            dmc.regs[3] = value;
            dmc.start_bits = value * 128 + 8;  // 16 x value + 1 bytes
            break;
    }
}

void write_status(Apu& apu, uint8_t value) {
    apu.dmc.enabled = (value >> 4) & 1;
    for (int channel = 0; channel < 2; ++channel) {
        ApuSquare& square = apu.square[channel];
        square.enabled = (value >> channel) & 1;
        if (square.enabled == 0) square.length = 0;
    }
    ApuTriangle& triangle = apu.triangle;
    triangle.enabled = (value >> 2) & 1;
    if (triangle.enabled == 0) {
        triangle.length = 0;
        triangle.linear = 0;
        triangle.counter_started = 0;
        triangle.write_latency = 0;
    }
    apu.noise.enabled = (value >> 3) & 1;
    if (apu.noise.enabled == 0) apu.noise.length = 0;
    ApuDmc& dmc = apu.dmc;
    if (value & 0x10) {
        if (dmc.bits_left == 0) {
            dmc.address = dmc.start_address;
            dmc.bits_left = dmc.start_bits;
            dmc.irq_flag = 0;
        }
    } else {
        dmc.bits_left = 0;
    }
    dmc.irq_flag = 0;
}
}  // namespace

void apu_apply_write(uint32_t address, uint8_t value) {
    Apu* apu = current_apu;
    if (apu == nullptr) return;
    if (address >= 0x4000 && address <= 0x4007)
        write_square(apu->square[(address >> 2) & 1], address & 3, value);
    else if (address >= 0x4008 && address <= 0x400B)
        write_triangle(apu->triangle, address, value, *apu);
    else if (address >= 0x400C && address <= 0x400F)
        write_noise(apu->noise, address, value);
    else if (address >= 0x4010 && address <= 0x4013)
        write_dmc(apu->dmc, address, value);
    else if (address == 0x4015)
        write_status(*apu, value);
}
