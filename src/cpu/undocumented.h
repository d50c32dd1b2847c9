// The undocumented instructions that do not jam. The processor's decoder runs two documented operations
// at once on some opcodes (a read-modify-write feeding the accumulator, a load into two registers), and
// ANDs registers onto the bus on others; games use them (fff.nes and lunarlimit.nes among the shared ones).
// The unstable ones take the form most chips show.
#pragma once

#include <cstdint>

#include "cpu/addressing.h"
#include "cpu/operations.h"

namespace cpu {

// SLO, RLA, SRE, RRA, DCP and ISC: a read-modify-write whose result then goes through a register
// operation, with the carry the first left for the second.
template <ModifyOperation modify_operation, ReadOperation register_operation>
uint8_t modify_then(Registers& registers, uint8_t value) {
    uint8_t result = modify_operation(registers, value);
    register_operation(registers, result);
    return result;
}

constexpr ModifyOperation slo = modify_then<asl, ora>;
constexpr ModifyOperation rla = modify_then<rol, and_>;
constexpr ModifyOperation sre = modify_then<lsr, eor>;
constexpr ModifyOperation rra = modify_then<ror, adc>;
constexpr ModifyOperation dcp = modify_then<dec, cmp>;
constexpr ModifyOperation isc = modify_then<inc, sbc>;

inline void lax(Registers& registers, uint8_t value) {
    registers.x = value;
    lda(registers, value);
}

inline uint8_t sax(const Registers& registers) { return static_cast<uint8_t>(registers.a & registers.x); }

// ANC: AND, with the carry taking the result's bit 7 as if it had been shifted out.
inline void anc(Registers& registers, uint8_t value) {
    and_(registers, value);
    registers.flags.carry = registers.a >> 7;
}

// ALR: AND, then LSR of the accumulator.
inline void alr(Registers& registers, uint8_t value) {
    registers.a = lsr(registers, static_cast<uint8_t>(registers.a & value));
}

// ARR: AND, then ROR of the accumulator, with C from bit 6 of the result and V from bit 6 XOR bit 5, as
// the adder that the processor runs alongside leaves them.
inline void arr(Registers& registers, uint8_t value) {
    uint8_t result = static_cast<uint8_t>((registers.a & value) >> 1 | registers.flags.carry << 7);
    lda(registers, result);
    registers.flags.carry = (result >> 6) & 1;
    // Bit 6 XOR bit 5, moved up to bit 7.
    registers.flags.overflow = (result ^ result << 1) << 1;
}

// AXS: X = (A AND X) - M, with the flags of a compare (no borrow in).
inline void axs(Registers& registers, uint8_t value) {
    uint8_t both = static_cast<uint8_t>(registers.a & registers.x);
    compare(registers, both, value);
    registers.x = static_cast<uint8_t>(both - value);
}

// LAS: A, X and S all take M AND S.
inline void las(Registers& registers, uint8_t value) {
    uint8_t result = static_cast<uint8_t>(value & context.s);
    context.s = result;
    registers.x = result;
    lda(registers, result);
}

// ANE and LXA OR the accumulator with a constant that differs from chip to chip (and with temperature)
// before the AND; $EE is the value most chips show.
constexpr uint8_t UNSTABLE_CONSTANT = 0xEE;

inline void ane(Registers& registers, uint8_t value) {
    lda(registers, static_cast<uint8_t>((registers.a | UNSTABLE_CONSTANT) & registers.x & value));
}

inline void lxa(Registers& registers, uint8_t value) {
    lax(registers, static_cast<uint8_t>((registers.a | UNSTABLE_CONSTANT) & value));
}

// What SHA, SHX, SHY and TAS AND with the high byte of the address.
inline uint8_t sha(const Registers& registers) { return static_cast<uint8_t>(registers.a & registers.x); }
inline uint8_t shx(const Registers& registers) { return static_cast<uint8_t>(registers.x); }
inline uint8_t shy(const Registers& registers) { return static_cast<uint8_t>(registers.y); }

// TAS first puts A AND X into S, then stores it like SHA.
inline uint8_t tas(const Registers& registers) {
    context.s = static_cast<uint8_t>(registers.a & registers.x);
    return context.s;
}

// SHA, SHX, SHY and TAS store the register ANDed with the high byte of the address plus one. When the
// index carries into the high byte the chips differ (on some the AND reaches the address too); this is the
// form the measured chips show: the address as indexed, and its high byte after the carry in the AND.
template <AddressMode mode, StoreSource source>
void store_and_high(Registers& registers) {
    uint16_t address = mode(registers);
    write_data(registers, address, static_cast<uint8_t>(source(registers) & ((address >> 8) + 1)));
}

// The multi-byte NOPs read their operand as a load would, and keep nothing of it.
inline void ignore(Registers&, uint8_t) {}

}  // namespace cpu
