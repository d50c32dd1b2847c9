// The CPU's context and the operations with which the machine drives it between scanlines.
#include <atomic>

#include "cpu/cpu.h"
#include "cpu/loop.h"
#include "cpu/state.h"

namespace cpu {

CpuContext context;
int32_t cycles_left = 0;
uint32_t elapsed_cycles = 0;
int32_t cycles_left_when_counted = 0;
uint32_t lasting_effects = 0;
bool read_left_no_trace = false;
LoopWatch loop_watch = {NO_LOOP_SEEN, 0, 0};

void interrupt_sequence(uint16_t vector) {
    push_word(context.memory, context.pc);
    push(context.memory, context.p);
    context.p = static_cast<uint8_t>((context.p & ~STATUS_BREAK) | STATUS_INTERRUPT_DISABLE | STATUS_BIT_5);
    context.pc = read_vector(context.memory, vector);
}

}  // namespace cpu

using cpu::context;

void cpu_get_context(CpuContext* copy) { *copy = context; }

void cpu_set_context(const CpuContext* copy) { context = *copy; }

int cpu_context_size() { return static_cast<int>(sizeof(CpuContext)); }

void cpu_reset() {
    context.a = 0;
    context.x = 0;
    context.y = 0;
    context.s = 0xFF;
    context.p = cpu::STATUS_BIT_5 | cpu::STATUS_ZERO;
    context.irq_pending = 0;
    context.pc = cpu::read_vector(context.memory, cpu::RESET_VECTOR);
}

int cpu_nmi() {
    cpu::interrupt_sequence(cpu::NMI_VECTOR);
    return 0;
}

int cpu_irq() {
    // With I set the request waits; CLI, an RTI that pulls I clear, or a later request takes it.
    if (context.p & cpu::STATUS_INTERRUPT_DISABLE) {
        context.irq_pending = 1;
        return 1;
    }
    context.irq_pending = 0;
    cpu::interrupt_sequence(cpu::IRQ_VECTOR);
    return 0;
}

uint32_t cpu_elapsed_ticks(int clear) {
    std::atomic_ref<uint32_t> elapsed(cpu::elapsed_cycles);
    return clear ? elapsed.exchange(0) : elapsed.load();
}

// Every instruction costs at least 2, so a budget of 1 ends cpu_exec after the instruction in progress.
void cpu_release_timeslice() { cpu::cycles_left = 1; }

void cpu_read_left_no_trace() { cpu::read_left_no_trace = true; }
