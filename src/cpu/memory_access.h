// How instructions reach memory: operand bytes straight from the image, data through the handler lists,
// except on the pages the machine marked as plain memory (cpu.h).
#pragma once

#include <cstdint>

#include "cpu/state.h"

namespace cpu {

// Instruction bytes run on from $FFFF to $0000.
inline uint8_t fetch_byte(Registers& registers) {
    uint8_t byte = registers.memory[registers.pc];
    registers.pc = (registers.pc + 1) & 0xFFFF;
    return byte;
}

// Puts pc back on the opcode just fetched.
inline void step_back(Registers& registers) { registers.pc = (registers.pc - 1) & 0xFFFF; }

inline uint16_t fetch_word(Registers& registers) {
    uint8_t low = fetch_byte(registers);
    return static_cast<uint16_t>(low | fetch_byte(registers) << 8);
}

// A handler sees the running registers in the context (with the working flags where P belongs, state.h)
// and may change them; the interpreter takes them back when it returns. The cycle counts are brought up
// to date by the calls through the lists themselves (handler_calls.cpp), so that cpu_exec holds nothing of
// them but its budget.
inline void store_registers(const Registers& registers) {
    cycles_left = registers.cycles_left;
    context.a = registers.a;
    context.x = registers.x;
    context.y = registers.y;
    context.pc = registers.pc;
    handler_call_negative_zero = registers.flags.negative_zero;
    handler_call_carry = registers.flags.carry;
    handler_call_overflow = registers.flags.overflow;
}

inline void load_registers(Registers& registers) {
    registers.a = context.a;
    registers.x = context.x;
    registers.y = context.y;
    registers.pc = context.pc;
    registers.flags.negative_zero = handler_call_negative_zero;
    registers.flags.carry = handler_call_carry;
    registers.flags.overflow = handler_call_overflow;
    registers.memory = context.memory;
    registers.cycles_left = cycles_left;
}

// The calls through the lists, out of line (handler_calls.cpp): each one is a call that needs the registers
// in the context anyway, and keeping them out of cpu_exec's loop leaves the compiler the machine registers
// for the interpreter's own values. The running registers are in the context while they run.
uint8_t read_through_lists(uint16_t address);
void write_through_lists(uint16_t address, uint8_t value);

inline uint8_t read_data(Registers& registers, uint16_t address) {
    if (plain_pages[address >> 8] & CPU_PAGE_READS) [[likely]] {
        return registers.memory[address];
    }
    store_registers(registers);
    uint8_t value = read_through_lists(address);
    load_registers(registers);
    return value;
}

inline void write_data(Registers& registers, uint16_t address, uint8_t value) {
    lasting_effects++;
    if (plain_pages[address >> 8] & CPU_PAGE_WRITES) [[likely]] {
        registers.memory[address] = value;
        return;
    }
    store_registers(registers);
    write_through_lists(address, value);
    load_registers(registers);
}

}  // namespace cpu
