// The operations on data: loads and stores, logic, arithmetic, compares, shifts, increments, transfers.
//
// Each updates only the working-flag bits it defines. Decimal mode is never consulted: the console's
// processor has no decimal arithmetic.
#pragma once

#include <cstdint>

#include "cpu/state.h"

namespace cpu {

inline void set_flags(Registers& registers, uint8_t mask, uint8_t bits) {
    registers.work_flags = static_cast<uint8_t>((registers.work_flags & ~mask) | bits);
}

inline uint8_t negative_zero_bits(uint8_t value) {
    return static_cast<uint8_t>((value & WORK_NEGATIVE) | (value == 0 ? WORK_ZERO : 0));
}

inline void set_negative_zero(Registers& registers, uint8_t value) {
    set_flags(registers, WORK_NEGATIVE | WORK_ZERO, negative_zero_bits(value));
}

inline void lda(Registers& registers, uint8_t value) {
    registers.a = value;
    set_negative_zero(registers, value);
}

inline void ldx(Registers& registers, uint8_t value) {
    registers.x = value;
    set_negative_zero(registers, value);
}

inline void ldy(Registers& registers, uint8_t value) {
    registers.y = value;
    set_negative_zero(registers, value);
}

inline uint8_t sta(const Registers& registers) { return registers.a; }
inline uint8_t stx(const Registers& registers) { return registers.x; }
inline uint8_t sty(const Registers& registers) { return registers.y; }

inline void ora(Registers& registers, uint8_t value) { lda(registers, registers.a | value); }
inline void and_(Registers& registers, uint8_t value) { lda(registers, registers.a & value); }
inline void eor(Registers& registers, uint8_t value) { lda(registers, registers.a ^ value); }

inline void add_with_carry(Registers& registers, uint8_t value) {
    unsigned sum = registers.a + value + (registers.work_flags & WORK_CARRY);
    uint8_t result = static_cast<uint8_t>(sum);
    // Overflow: both inputs share a sign bit that the result does not.
    bool overflow = (~(registers.a ^ value) & (registers.a ^ result) & 0x80) != 0;
    registers.a = result;
    set_flags(registers, WORK_NEGATIVE | WORK_ZERO | WORK_OVERFLOW | WORK_CARRY,
              negative_zero_bits(result) | (overflow ? WORK_OVERFLOW : 0) | (sum > 0xFF ? WORK_CARRY : 0));
}

inline void adc(Registers& registers, uint8_t value) { add_with_carry(registers, value); }

// A - M - (1 - C) is A + (M xor $FF) + C, with the carry out meaning "no borrow".
inline void sbc(Registers& registers, uint8_t value) { add_with_carry(registers, value ^ 0xFF); }

inline void compare(Registers& registers, uint8_t register_value, uint8_t value) {
    uint8_t difference = static_cast<uint8_t>(register_value - value);
    set_flags(registers, WORK_NEGATIVE | WORK_ZERO | WORK_CARRY,
              negative_zero_bits(difference) | (register_value >= value ? WORK_CARRY : 0));
}

inline void cmp(Registers& registers, uint8_t value) { compare(registers, registers.a, value); }
inline void cpx(Registers& registers, uint8_t value) { compare(registers, registers.x, value); }
inline void cpy(Registers& registers, uint8_t value) { compare(registers, registers.y, value); }

inline void bit(Registers& registers, uint8_t value) {
    set_flags(registers, WORK_NEGATIVE | WORK_ZERO | WORK_OVERFLOW,
              (value & WORK_NEGATIVE) | ((registers.a & value) == 0 ? WORK_ZERO : 0) |
                  ((value & 0x40) ? WORK_OVERFLOW : 0));
}

inline uint8_t shift_result(Registers& registers, uint8_t result, bool carry) {
    set_flags(registers, WORK_NEGATIVE | WORK_ZERO | WORK_CARRY,
              negative_zero_bits(result) | (carry ? WORK_CARRY : 0));
    return result;
}

inline uint8_t asl(Registers& registers, uint8_t value) {
    return shift_result(registers, static_cast<uint8_t>(value << 1), value & 0x80);
}

inline uint8_t lsr(Registers& registers, uint8_t value) {
    return shift_result(registers, value >> 1, value & 0x01);
}

inline uint8_t rol(Registers& registers, uint8_t value) {
    uint8_t carry_in = registers.work_flags & WORK_CARRY;
    return shift_result(registers, static_cast<uint8_t>(value << 1 | carry_in), value & 0x80);
}

inline uint8_t ror(Registers& registers, uint8_t value) {
    uint8_t carry_in = (registers.work_flags & WORK_CARRY) ? 0x80 : 0;
    return shift_result(registers, static_cast<uint8_t>(value >> 1 | carry_in), value & 0x01);
}

inline uint8_t inc(Registers& registers, uint8_t value) {
    uint8_t result = static_cast<uint8_t>(value + 1);
    set_negative_zero(registers, result);
    return result;
}

inline uint8_t dec(Registers& registers, uint8_t value) {
    uint8_t result = static_cast<uint8_t>(value - 1);
    set_negative_zero(registers, result);
    return result;
}

inline void inx(Registers& registers) { registers.x = inc(registers, registers.x); }
inline void iny(Registers& registers) { registers.y = inc(registers, registers.y); }
inline void dex(Registers& registers) { registers.x = dec(registers, registers.x); }
inline void dey(Registers& registers) { registers.y = dec(registers, registers.y); }

inline void tax(Registers& registers) { ldx(registers, registers.a); }
inline void tay(Registers& registers) { ldy(registers, registers.a); }
inline void txa(Registers& registers) { lda(registers, registers.x); }
inline void tya(Registers& registers) { lda(registers, registers.y); }
inline void tsx(Registers& registers) { ldx(registers, context.s); }
inline void txs(Registers& registers) { context.s = registers.x; }

inline void nop(Registers&) {}

}  // namespace cpu
