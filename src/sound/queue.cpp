// The CPU's side of the sound unit: status and port reads, and the ring of timestamped register writes
// that the sample generator applies when its clock reaches them.
#include "input/joypad.h"
#include "machine/machine.h"
#include "sound/unit.h"

namespace {
int32_t next_index(int32_t index) { return (index + 1) % APU_QUEUE_SIZE; }

bool queue_empty(const Apu& apu) { return apu.queue_head == apu.queue_tail; }

void apply_oldest(Apu& apu) {
    const ApuWriteEvent& event = apu.queue[apu.queue_tail];
    apu.queue_tail = next_index(apu.queue_tail);
    apu_apply_write(event.address, event.value);
}

uint8_t status_bits(const Apu& apu) {
    uint8_t status = 0x40;
    if (apu.square[0].enabled && apu.square[0].length != 0) status |= 0x01;
    if (apu.square[1].enabled && apu.square[1].length != 0) status |= 0x02;
    if (apu.triangle.enabled && apu.triangle.length != 0) status |= 0x04;
    if (apu.noise.enabled && apu.noise.length != 0) status |= 0x08;
    if (apu.dmc.enabled) status |= 0x10;
    if (apu.dmc.irq_flag) status |= 0x80;
    return status;
}
}  // namespace

uint8_t apu_read(uint32_t address) {
    if (address == 0x4015 && current_apu != nullptr) return status_bits(*current_apu);
    if (address == 0x4016 || address == 0x4017) return joypad_read(address & 0xFFFF) & 0xFF;
    return (address >> 8) & 0xFF;
}

void apu_write(uint32_t address, uint8_t value) {
    if (address < 0x4000 || address > 0x4017) return;
    if (address == 0x4014 || address == 0x4016 || address == 0x4017) {
        io_write(address & 0xFFFF, value);
        return;
    }
    Apu* apu = current_apu;
    if (apu == nullptr) return;
    // A game polls status bit 4 right after starting a sample; it must not wait for the next frame.
    if (address == 0x4015) apu->dmc.enabled = (value >> 4) & 1;
    // A full ring gives up no write: the oldest is applied early instead, keeping the order.
    if (next_index(apu->queue_head) == apu->queue_tail) apply_oldest(*apu);
    apu->queue[apu->queue_head] = ApuWriteEvent{machine_cycles, address, value};
    apu->queue_head = next_index(apu->queue_head);
}

void apu_drain_queue(Apu& apu, uint32_t sample_clock) {
    // Compared by signed difference, so the drain stays right when machine_cycles wraps (about every 40
    // minutes of play).
    while (!queue_empty(apu) && static_cast<int32_t>(apu.queue[apu.queue_tail].time - sample_clock) <= 0)
        apply_oldest(apu);
}
