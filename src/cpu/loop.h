// Loops that wait: a game that waits for the next frame spins in a loop such as LDA flag / BEQ back, whose
// every iteration reads the same bytes and leaves the registers as it found them. Once one iteration has
// come back to its start with the same registers and without a write, a push or a handler call (reads
// whose handler said they left no trace, cpu_read_left_no_trace, do not count), each further one is the
// same, so the budget that whole iterations would use up is charged at once. An iteration that starts
// with at least its own cost left always runs to its end, so all of them can be charged; what is left,
// less than one, runs one instruction at a time, and cpu_exec stops where it would have stopped.
#pragma once

#include <cstdint>

#include "cpu/state.h"

namespace cpu {

// The registers, the effect count and the budget at the last backward jump of this cpu_exec.
struct LoopWatch {
    uint64_t registers_key;  // pc, a, x, y, s and both halves of the status in one word
    uint32_t effects;
    int32_t cycles_left;
};

extern LoopWatch loop_watch;

// No backward jump has been seen yet: no key has pc above $FFFF.
constexpr uint64_t NO_LOOP_SEEN = ~uint64_t{0};

inline uint64_t registers_key(const Registers& registers) {
    return uint64_t{registers.pc} << 48 | uint64_t{registers.a} << 40 | uint64_t{registers.x} << 32 |
           uint64_t{registers.y} << 24 | uint64_t{context.s} << 16 | uint64_t{registers.work_flags} << 8 |
           registers.held_status;
}

// Called after a taken jump or branch to an earlier address.
inline void follow_backward_jump(Registers& registers) {
    uint64_t key = registers_key(registers);
    if (key == loop_watch.registers_key && lasting_effects == loop_watch.effects) {
        int32_t iteration = loop_watch.cycles_left - registers.cycles_left;
        // A budget already below zero (a taken branch's cycles past its end) holds no whole iteration.
        int32_t whole_iterations = iteration > 0 ? registers.cycles_left / iteration : 0;
        registers.cycles_left -= whole_iterations * iteration;
    }
    loop_watch = {key, lasting_effects, registers.cycles_left};
}

}  // namespace cpu
