// Branches, jumps, subroutines, interrupts, the stack and the flag instructions.
#pragma once

#include <cstdint>

#include "cpu/addressing.h"
#include "cpu/loop.h"
#include "cpu/operations.h"

namespace cpu {

using BranchCondition = bool (*)(const Registers&);

inline bool negative_set(const Registers& registers) { return negative(registers.flags); }
inline bool negative_clear(const Registers& registers) { return !negative(registers.flags); }
inline bool overflow_set(const Registers& registers) { return overflow(registers.flags); }
inline bool overflow_clear(const Registers& registers) { return !overflow(registers.flags); }
inline bool carry_set(const Registers& registers) { return registers.flags.carry != 0; }
inline bool carry_clear(const Registers& registers) { return registers.flags.carry == 0; }
inline bool zero_set(const Registers& registers) { return zero(registers.flags); }
inline bool zero_clear(const Registers& registers) { return !zero(registers.flags); }

constexpr BranchCondition bpl = negative_clear;
constexpr BranchCondition bmi = negative_set;
constexpr BranchCondition bvc = overflow_clear;
constexpr BranchCondition bvs = overflow_set;
constexpr BranchCondition bcc = carry_clear;
constexpr BranchCondition bcs = carry_set;
constexpr BranchCondition bne = zero_clear;
constexpr BranchCondition beq = zero_set;

// A branch costs 2 not taken, 3 taken, and 4 taken to another page than that of the next instruction,
// where the processor spends a cycle fixing the high byte. The extra cycles are charged before a backward
// jump is looked at, so that a waiting loop's iteration counts them.
template <BranchCondition condition>
void branch(Registers& registers) {
    int8_t displacement = static_cast<int8_t>(fetch_byte(registers));
    if (!condition(registers)) return;
    uint16_t target = static_cast<uint16_t>(registers.pc + displacement);
    registers.cycles_left -= 1 + (((registers.pc ^ target) >> 8) & 1);
    registers.pc = target;
    if (displacement < 0) follow_backward_jump(registers);
}

inline void jmp_absolute(Registers& registers) {
    uint16_t target = fetch_word(registers);
    bool backward = target < registers.pc;
    registers.pc = target;
    if (backward) follow_backward_jump(registers);
}

// The pointer's second byte is read from the next address even across a page: a pointer at $xxFF takes
// the target's high byte from $(xx+1)00, not from $xx00 as the processor does.
inline void jmp_indirect(Registers& registers) {
    registers.pc = read_pointer(registers, fetch_word(registers));
}

// Both operand bytes are fetched before the return address is pushed.
inline void jsr(Registers& registers) {
    uint16_t target = fetch_word(registers);
    push_word(registers.memory, static_cast<uint16_t>(registers.pc - 1));
    registers.pc = target;
}

inline void rts(Registers& registers) {
    registers.pc = static_cast<uint16_t>(pull_word(registers.memory) + 1);
}

// An IRQ that waited while I was set is taken the moment CLI or RTI clears I.
inline void take_pending_irq(Registers& registers) {
    context.pc = registers.pc;
    context.a = registers.a;
    context.p = build_status(registers);
    context.irq_pending = 0;
    interrupt_sequence(IRQ_VECTOR);
    registers.pc = context.pc;
    set_status(registers, context.p);
}

// BRK sets B and I before pushing P, and keeps them.
inline void brk(Registers& registers) {
    registers.flags.held |= STATUS_BREAK | STATUS_INTERRUPT_DISABLE;
    push_word(registers.memory, static_cast<uint16_t>(registers.pc + 1));
    uint8_t status = build_status(registers);
    push(registers.memory, status);
    registers.pc = read_vector(registers.memory, IRQ_VECTOR);
    set_status(registers, status);
}

inline void rti(Registers& registers) {
    uint8_t status = pull(registers.memory) | STATUS_BIT_5;
    registers.pc = pull_word(registers.memory);
    set_status(registers, status);
    if (!(status & STATUS_INTERRUPT_DISABLE) && context.irq_pending) take_pending_irq(registers);
}

inline void pha(Registers& registers) { push(registers.memory, registers.a); }

inline void pla(Registers& registers) {
    registers.a = pull(registers.memory);
    set_negative_zero(registers, registers.a);
}

// P goes onto the stack as it is: B and bit 5 are not forced to 1.
inline void php(Registers& registers) { push(registers.memory, build_status(registers)); }

// All eight bits come from the stack, and a pending IRQ keeps waiting even when I is cleared.
inline void plp(Registers& registers) { set_status(registers, pull(registers.memory)); }

inline void clc(Registers& registers) { registers.flags.carry = 0; }
inline void sec(Registers& registers) { registers.flags.carry = 1; }
inline void clv(Registers& registers) { registers.flags.overflow = 0; }
inline void sei(Registers& registers) { registers.flags.held |= STATUS_INTERRUPT_DISABLE; }
inline void cld(Registers& registers) { registers.flags.held &= ~STATUS_DECIMAL; }
inline void sed(Registers& registers) { registers.flags.held |= STATUS_DECIMAL; }

inline void cli(Registers& registers) {
    registers.flags.held &= ~STATUS_INTERRUPT_DISABLE;
    if (context.irq_pending) take_pending_irq(registers);
}

}  // namespace cpu
