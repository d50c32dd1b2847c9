// The operations on data: loads and stores, logic, arithmetic, compares, shifts, increments, transfers.
//
// Each updates only the flags it defines (status.h keeps the form they take). Decimal mode is never
// consulted: the console's processor has no decimal arithmetic.
#pragma once

#include <cstdint>

#include "cpu/state.h"

namespace cpu {

inline void set_negative_zero(Registers& registers, uint8_t value) { registers.flags.negative_zero = value; }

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
    uint32_t sum = registers.a + value + registers.flags.carry;
    uint8_t result = static_cast<uint8_t>(sum);
    // Overflow (bit 7): both inputs share a sign bit that the result does not.
    registers.flags.overflow = ~(registers.a ^ value) & (registers.a ^ result);
    registers.flags.carry = sum >> 8;
    lda(registers, result);
}

inline void adc(Registers& registers, uint8_t value) { add_with_carry(registers, value); }

// A - M - (1 - C) is A + (M xor $FF) + C, with the carry out meaning "no borrow".
inline void sbc(Registers& registers, uint8_t value) { add_with_carry(registers, value ^ 0xFF); }

inline void compare(Registers& registers, uint8_t register_value, uint8_t value) {
    set_negative_zero(registers, static_cast<uint8_t>(register_value - value));
    registers.flags.carry = register_value >= value;
}

inline void cmp(Registers& registers, uint8_t value) { compare(registers, registers.a, value); }
inline void cpx(Registers& registers, uint8_t value) { compare(registers, registers.x, value); }
inline void cpy(Registers& registers, uint8_t value) { compare(registers, registers.y, value); }

// N and V are bits 7 and 6 of M, Z says whether A AND M is 0; bit 8 of the result word carries N when
// Z is set with it.
inline void bit(Registers& registers, uint8_t value) {
    registers.flags.negative_zero = (value & 0x80u) << 1 | (registers.a & value);
    registers.flags.overflow = value << 1;
}

inline uint8_t shift_result(Registers& registers, uint8_t result, uint32_t carry) {
    registers.flags.carry = carry;
    set_negative_zero(registers, result);
    return result;
}

inline uint8_t asl(Registers& registers, uint8_t value) {
    return shift_result(registers, static_cast<uint8_t>(value << 1), value >> 7);
}

inline uint8_t lsr(Registers& registers, uint8_t value) {
    return shift_result(registers, value >> 1, value & 0x01);
}

inline uint8_t rol(Registers& registers, uint8_t value) {
    return shift_result(registers, static_cast<uint8_t>(value << 1 | registers.flags.carry), value >> 7);
}

inline uint8_t ror(Registers& registers, uint8_t value) {
    return shift_result(registers, static_cast<uint8_t>(value >> 1 | registers.flags.carry << 7),
                        value & 0x01);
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
