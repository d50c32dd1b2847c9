// The one CPU's state and the registers the interpreter holds while cpu_exec runs.
#pragma once

#include <cstdint>

#include "cpu/cpu.h"
#include "cpu/status.h"

namespace cpu {

constexpr uint16_t NMI_VECTOR = 0xFFFA;
constexpr uint16_t RESET_VECTOR = 0xFFFC;
constexpr uint16_t IRQ_VECTOR = 0xFFFE;
constexpr uint16_t STACK_PAGE = 0x0100;

extern CpuContext context;
extern uint32_t cycles_left;     // budget left to the running cpu_exec
extern uint32_t elapsed_cycles;  // costs of all instructions since last cleared; wraps

// What cpu_exec keeps in locals. `s` and `irq_pending` stay in the context throughout.
struct Registers {
    uint8_t* memory;
    uint16_t pc;
    uint8_t a;
    uint8_t x;
    uint8_t y;
    uint8_t work_flags;
    uint8_t held_status;
};

inline uint8_t build_status(const Registers& registers) {
    return work_to_status[registers.work_flags] | registers.held_status;
}

inline void set_status(Registers& registers, uint8_t p) {
    registers.held_status = p & HELD_STATUS_MASK;
    registers.work_flags = status_to_work[p];
}

inline uint16_t read_vector(const uint8_t* memory, uint16_t vector) {
    return static_cast<uint16_t>(memory[vector] | memory[vector + 1] << 8);
}

// The stack is page 1 of memory, reached directly and never through the handler lists; `s` wraps
// within the page, so every byte of a multi-byte push lands in $0100-$01FF.
inline void push(uint8_t* memory, uint8_t value) {
    memory[STACK_PAGE + context.s] = value;
    context.s--;
}

inline uint8_t pull(const uint8_t* memory) {
    context.s++;
    return memory[STACK_PAGE + context.s];
}

inline void push_word(uint8_t* memory, uint16_t value) {
    push(memory, static_cast<uint8_t>(value >> 8));
    push(memory, static_cast<uint8_t>(value));
}

inline uint16_t pull_word(const uint8_t* memory) {
    uint8_t low = pull(memory);
    return static_cast<uint16_t>(low | pull(memory) << 8);
}

// Pushes PC and P (unchanged, B and bit 5 as they are), then enters the handler with B clear and I and
// bit 5 set. Works on the context; charges nothing.
void interrupt_sequence(uint16_t vector);

}  // namespace cpu
