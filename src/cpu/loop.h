// Loops that wait: a game that waits for the next frame spins in a loop such as LDA flag / BEQ back, whose
// every iteration reads the same bytes and leaves the registers as it found them. Once one iteration has
// come back to its start with the same registers and without a write, a push that changes the stack (a
// loop that calls a subroutine to look at the flag pushes the same return address every time) or a handler
// call (reads whose handler said they left no trace, cpu_read_left_no_trace, do not count), each further
// one is the same, so the budget that whole iterations would use up is charged at once. An iteration that
// starts with at least its own cost left always runs to its end, so all of them can be charged; what is
// left, less than one, runs one instruction at a time, and cpu_exec stops where it would have stopped.
#pragma once

#include <cstdint>

#include "cpu/state.h"

namespace cpu {

// The registers, the effect count and the budget at the last backward jump of this cpu_exec (or of the
// one before, when the caller kept the watch).
struct LoopWatch {
    uint32_t pc;  // NO_LOOP_SEEN before the first backward jump
    uint32_t a;
    uint32_t x;
    uint32_t y;
    uint32_t s;
    uint32_t negative_zero;
    uint32_t carry;
    uint32_t overflow;
    uint32_t held_status;
    uint32_t effects;
    int32_t cycles_left;
};

extern LoopWatch loop_watch;
// Whether the watch goes on into the next cpu_exec: only when the caller kept it (cpu_keep_loop_watch) and
// a loop was found whole in this call (a delay loop that counts down comes back with other registers each
// turn and is never found, so its watch is not worth carrying).
constexpr uint8_t LOOP_FOUND = 1;
constexpr uint8_t LOOP_WATCH_KEPT = 2;
extern uint8_t loop_watch_carry;
void forget_loop();

// No backward jump has been seen yet: no pc is above $FFFF.
constexpr uint32_t NO_LOOP_SEEN = ~uint32_t{0};

// The flags are compared in the form they are held in: two forms of the same P only delay the match by
// one iteration, after which the loop leaves the same form behind each time. Only bit 7 of the overflow
// word is V.
inline bool same_as_watched(const Registers& registers) {
    return registers.pc == loop_watch.pc && lasting_effects == loop_watch.effects &&
           registers.a == loop_watch.a && registers.x == loop_watch.x && registers.y == loop_watch.y &&
           context.s == loop_watch.s && registers.flags.negative_zero == loop_watch.negative_zero &&
           registers.flags.carry == loop_watch.carry &&
           (registers.flags.overflow & OVERFLOW_BIT) == loop_watch.overflow &&
           registers.flags.held == loop_watch.held_status;
}

// Called after a taken jump or branch to an earlier address. The pc is compared first: a loop that
// counts (a delay loop) comes back to the same pc with other registers, and others jump elsewhere.
inline void follow_backward_jump(Registers& registers) {
    if (same_as_watched(registers)) {
        loop_watch_carry |= LOOP_FOUND;
        int32_t iteration = loop_watch.cycles_left - registers.cycles_left;
        // A budget already below zero (a taken branch's cycles past its end) holds no whole iteration.
        int32_t whole_iterations = iteration > 0 ? registers.cycles_left / iteration : 0;
        registers.cycles_left -= whole_iterations * iteration;
    }
    loop_watch = {registers.pc,
                  registers.a,
                  registers.x,
                  registers.y,
                  context.s,
                  registers.flags.negative_zero,
                  registers.flags.carry,
                  registers.flags.overflow & OVERFLOW_BIT,
                  registers.flags.held,
                  lasting_effects,
                  registers.cycles_left};
}

// The watch of the call before goes on, counting the cycles it has seen run against this call's budget.
void keep_loop_watch_going(int32_t budget);

// At the start of cpu_exec, before the budget is set, while cycles_left still holds what the call before
// left: a loop found in that call goes on being watched if the caller kept the watch.
inline void start_loop_watch(int32_t budget) {
    if (loop_watch_carry == (LOOP_FOUND | LOOP_WATCH_KEPT)) {
        keep_loop_watch_going(budget);
    } else {
        forget_loop();
    }
    loop_watch_carry = 0;
}

}  // namespace cpu
