// The addressing modes, and the kinds of instruction that combine a mode with an operation.
//
// A mode fetches its operand bytes and yields the effective address; page and zero-page wraps are the
// 6502's. The modes ending in _crossing are those of reads, which cost one more cycle across a page. The
// kinds below are instantiated once per opcode in the opcode table, so nothing is decoded at run time.
#pragma once

#include <cstdint>

#include "cpu/memory_access.h"

namespace cpu {

using AddressMode = uint16_t (*)(Registers&);
using ReadOperation = void (*)(Registers&, uint8_t value);
using ModifyOperation = uint8_t (*)(Registers&, uint8_t value);
using StoreSource = uint8_t (*)(const Registers&);

inline uint16_t zero_page(Registers& registers) { return fetch_byte(registers); }

inline uint16_t zero_page_x(Registers& registers) {
    return static_cast<uint8_t>(fetch_byte(registers) + registers.x);
}

inline uint16_t zero_page_y(Registers& registers) {
    return static_cast<uint8_t>(fetch_byte(registers) + registers.y);
}

inline uint16_t absolute(Registers& registers) { return fetch_word(registers); }

inline uint16_t absolute_x(Registers& registers) {
    return static_cast<uint16_t>(fetch_word(registers) + registers.x);
}

inline uint16_t absolute_y(Registers& registers) {
    return static_cast<uint16_t>(fetch_word(registers) + registers.y);
}

// The pointer's second byte is counted in 16 bits: a pointer at $FF takes its high byte from $0100.
inline uint16_t read_pointer(Registers& registers, uint16_t pointer) {
    uint8_t low = read_data(registers, pointer);
    return static_cast<uint16_t>(low | read_data(registers, static_cast<uint16_t>(pointer + 1)) << 8);
}

inline uint16_t indirect_x(Registers& registers) {
    return read_pointer(registers, static_cast<uint8_t>(fetch_byte(registers) + registers.x));
}

// The base address of (indirect),Y: the pointer in page 0 that the operand names.
inline uint16_t indirect_pointer(Registers& registers) {
    return read_pointer(registers, fetch_byte(registers));
}

inline uint16_t indirect_y(Registers& registers) {
    return static_cast<uint16_t>(indirect_pointer(registers) + registers.y);
}

// Reads through an indexed mode take one more cycle when the index carries into the high byte: the
// processor first reads from the page the base address lies in, then again from the right one. A carry
// always flips bit 8, so that bit of base XOR address is the extra cycle.
inline uint16_t charge_page_crossing(Registers& registers, uint16_t base, uint32_t index) {
    uint16_t address = static_cast<uint16_t>(base + index);
    registers.cycles_left -= ((base ^ address) >> 8) & 1;
    return address;
}

inline uint16_t absolute_x_crossing(Registers& registers) {
    return charge_page_crossing(registers, fetch_word(registers), registers.x);
}

inline uint16_t absolute_y_crossing(Registers& registers) {
    return charge_page_crossing(registers, fetch_word(registers), registers.y);
}

inline uint16_t indirect_y_crossing(Registers& registers) {
    return charge_page_crossing(registers, indirect_pointer(registers), registers.y);
}

// Loads, logic, arithmetic, compares and BIT: one read at the effective address.
template <AddressMode mode, ReadOperation operation>
void read(Registers& registers) {
    uint16_t address = mode(registers);
    operation(registers, read_data(registers, address));
}

// The operand byte is the value; it is an instruction byte, so no handler sees it.
template <ReadOperation operation>
void immediate(Registers& registers) {
    operation(registers, fetch_byte(registers));
}

// Stores write once and never read the target first.
template <AddressMode mode, StoreSource source>
void write(Registers& registers) {
    uint16_t address = mode(registers);
    write_data(registers, address, source(registers));
}

// Read-modify-write: one read, then two writes, as the processor makes them: the unchanged value on the
// instruction's next-to-last cycle and the result on its last. A board that counts writes sees both (MMC1
// takes the first and ignores the second, which is how a game resets it with an INC of a ROM byte), and a
// handler reading cpu_elapsed_ticks finds the first write one cycle before the second (cpu.h). On a page
// marked plain for both (RAM), the first write would put back the byte that is there: the result is
// stored once, and both writes are counted.
template <AddressMode mode, ModifyOperation operation>
void modify(Registers& registers) {
    uint16_t address = mode(registers);
    constexpr uint32_t PLAIN_BOTH_WAYS = CPU_PAGE_READS | CPU_PAGE_WRITES;
    if ((plain_pages[address >> 8] & PLAIN_BOTH_WAYS) == PLAIN_BOTH_WAYS) [[likely]] {
        lasting_effects += 2;
        registers.memory[address] = operation(registers, registers.memory[address]);
        return;
    }
    uint8_t value = read_data(registers, address);
    registers.cycles_left++;
    write_data(registers, address, value);
    registers.cycles_left--;
    write_data(registers, address, operation(registers, value));
}

template <ModifyOperation operation>
void accumulator(Registers& registers) {
    registers.a = operation(registers, registers.a);
}

}  // namespace cpu
