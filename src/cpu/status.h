// The status register and the working form it takes while instructions run.
//
// P keeps the 6502's layout. While cpu_exec runs, the bits that arithmetic touches (N, Z, V, C) live in
// `work_flags`, laid out like the low byte of the x86 flags register (sign 7, zero 6, adjust 4, carry 0),
// and the bits that only a few instructions change (I, D, B, bit 5) live in `held_status`.
#pragma once

#include <array>
#include <cstdint>

namespace cpu {

// Bits of P.
constexpr uint8_t STATUS_CARRY = 0x01;
constexpr uint8_t STATUS_ZERO = 0x02;
constexpr uint8_t STATUS_INTERRUPT_DISABLE = 0x04;
constexpr uint8_t STATUS_DECIMAL = 0x08;
constexpr uint8_t STATUS_BREAK = 0x10;
constexpr uint8_t STATUS_BIT_5 = 0x20;
constexpr uint8_t STATUS_OVERFLOW = 0x40;
constexpr uint8_t STATUS_NEGATIVE = 0x80;

// The bits of P that are held apart from the working flags.
constexpr uint8_t HELD_STATUS_MASK = 0x3C;

// Bits of the working flags.
constexpr uint8_t WORK_CARRY = 0x01;
constexpr uint8_t WORK_OVERFLOW = 0x10;
constexpr uint8_t WORK_ZERO = 0x40;
constexpr uint8_t WORK_NEGATIVE = 0x80;

constexpr uint8_t status_to_work_rule(uint8_t p) {
    // I is copied into bit 1 as well; nothing reads it back.
    return (p & STATUS_NEGATIVE) | ((p & STATUS_ZERO) << 5) | ((p & STATUS_OVERFLOW) >> 2) |
           ((p & STATUS_INTERRUPT_DISABLE) >> 1) | (p & STATUS_CARRY);
}

constexpr uint8_t work_to_status_rule(uint8_t work) {
    return (work & WORK_NEGATIVE) | ((work & WORK_ZERO) >> 5) | ((work & WORK_OVERFLOW) << 2) |
           (work & WORK_CARRY);
}

template <uint8_t (*rule)(uint8_t)>
constexpr std::array<uint8_t, 256> conversion_table() {
    std::array<uint8_t, 256> table{};
    for (int value = 0; value < 256; value++) table[value] = rule(static_cast<uint8_t>(value));
    return table;
}

inline constexpr std::array<uint8_t, 256> status_to_work = conversion_table<status_to_work_rule>();
inline constexpr std::array<uint8_t, 256> work_to_status = conversion_table<work_to_status_rule>();

constexpr bool conversions_round_trip() {
    for (int p = 0; p < 256; p++) {
        if ((work_to_status[status_to_work[p]] | (p & HELD_STATUS_MASK)) != p) return false;
    }
    return true;
}
// A run of instructions that changes no flag must hand back all eight bits of P, B and bit 5 included.
static_assert(conversions_round_trip());

}  // namespace cpu
