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

// A handler sees the running registers in the context (with the working flags where P belongs) and may
// change them; the interpreter takes them back when it returns.
inline void store_registers(const Registers& registers) {
    store_cycles(registers);
    context.a = registers.a;
    context.x = registers.x;
    context.y = registers.y;
    context.pc = registers.pc;
    context.p = registers.work_flags;
}

inline void load_registers(Registers& registers) {
    registers.a = context.a;
    registers.x = context.x;
    registers.y = context.y;
    registers.pc = context.pc;
    registers.work_flags = context.p;
    registers.memory = context.memory;
    load_cycles(registers);
}

// The first entry whose range holds the address, or null when the terminator comes first.
template <typename Entry>
inline const Entry* claiming_entry(const Entry* entry, uint16_t address) {
    for (; static_cast<uint16_t>(entry->low) != 0xFFFF; ++entry) {
        if (static_cast<uint16_t>(entry->low) <= address && address <= static_cast<uint16_t>(entry->high)) {
            return entry;
        }
    }
    return nullptr;
}

inline uint8_t read_data(Registers& registers, uint16_t address) {
    if (plain_pages[address >> 8] & CPU_PAGE_READS) return registers.memory[address];
    const ReadHandlerEntry* entry = claiming_entry(context.read_handlers, address);
    if (entry == nullptr) return registers.memory[address];
    read_left_no_trace = false;
    store_registers(registers);
    uint8_t value = static_cast<uint8_t>(entry->handler(address, entry));
    load_registers(registers);
    if (!read_left_no_trace) lasting_effects++;
    return value;
}

inline void write_data(Registers& registers, uint16_t address, uint8_t value) {
    lasting_effects++;
    if (plain_pages[address >> 8] & CPU_PAGE_WRITES) {
        registers.memory[address] = value;
        return;
    }
    const WriteHandlerEntry* entry = claiming_entry(context.write_handlers, address);
    if (entry == nullptr) {
        registers.memory[address] = value;
        return;
    }
    store_registers(registers);
    entry->handler(address, value, entry);
    load_registers(registers);
}

}  // namespace cpu
