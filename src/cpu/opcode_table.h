// The dispatch table: one routine and one cost for each of the 256 opcode values.
#pragma once

#include <array>
#include <cstdint>

#include "cpu/state.h"

namespace cpu {

using Routine = void (*)(Registers&);

struct Instruction {
    Routine routine;  // null for an undefined opcode
    uint64_t cost;    // cycles; wider than any budget so that an undefined opcode never fits one
};

// An undefined opcode stops cpu_exec in front of itself: its cost exceeds every 32-bit budget, so the
// budget test fails and the stop path tells the two reasons apart by the missing routine.
constexpr uint64_t UNDEFINED_OPCODE_COST = uint64_t{1} << 32;
constexpr Instruction undefined_opcode{nullptr, UNDEFINED_OPCODE_COST};

extern const std::array<Instruction, 256> opcode_table;

}  // namespace cpu
