// cpu_exec: runs whole instructions within a cycle budget.
#include "cpu/cpu.h"
#include "cpu/opcode_table.h"
#include "cpu/state.h"

uint32_t cpu_exec(uint32_t cycle_budget) {
    using namespace cpu;
    cycles_left = cycle_budget;
    Registers registers{context.memory, context.pc, context.a, context.x, context.y, 0, 0};
    set_status(registers, context.p);

    uint32_t result;
    for (;;) {
        const Instruction& instruction = opcode_table[registers.memory[registers.pc++]];
        // What is left of the budget when the next instruction does not fit is dropped, not carried over.
        if (cycles_left < instruction.cost) {
            registers.pc--;
            result = instruction.routine == nullptr ? registers.pc : CPU_OUT_OF_CYCLES;
            break;
        }
        cycles_left -= static_cast<uint32_t>(instruction.cost);
        elapsed_cycles += static_cast<uint32_t>(instruction.cost);
        instruction.routine(registers);
    }

    context.a = registers.a;
    context.x = registers.x;
    context.y = registers.y;
    context.pc = registers.pc;
    context.p = build_status(registers);
    return result;
}
