// The dispatch table: one line per opcode, naming its routine (mode and operation) and its cost in cycles.
// The switch compiles to one jump through a 256-entry table, and each routine is inlined into cpu_exec, so
// the registers stay in locals.
//
// Costs are the processor's: the cost named here is charged before the routine runs, and the routine adds
// what the processor adds on the way. A read through a mode ending in _crossing costs one more when the
// index carries into the high byte; a branch (2) costs one more when taken and another when it lands in
// another page. Stores and read-modify-writes through indexed modes always cost the same.
//
// Besides the documented instructions, the undocumented ones that do not jam run as on the processor
// (undocumented.h). The twelve that jam it (the $x2 column but $82, $A2, $C2, $E2) stop the CPU in front of
// themselves.
#pragma once

#include <cstdint>

#include "cpu/addressing.h"
#include "cpu/control_flow.h"
#include "cpu/memory_access.h"
#include "cpu/operations.h"
#include "cpu/state.h"
#include "cpu/undocumented.h"

namespace cpu {

// What execute_opcode answers while cpu_exec should go on; it is neither an address nor CPU_OUT_OF_CYCLES.
constexpr uint32_t KEEP_RUNNING = 0xFFFFFFFF;

using Routine = void (*)(Registers&);

// Charges the cost in one comparison and one subtraction, then runs the routine. An instruction whose cost
// does not fit the budget is not executed, and pc is stepped back onto its opcode; the cycles that the
// routine adds may take the budget below zero, which ends cpu_exec after it.
template <Routine routine, int32_t cost>
inline uint32_t run(Registers& registers) {
    if (registers.cycles_left < cost) {
        step_back(registers);
        return CPU_OUT_OF_CYCLES;
    }
    registers.cycles_left -= cost;
    routine(registers);
    return KEEP_RUNNING;
}

// The processor jams on these opcodes until it is reset. Nothing is charged, and pc stays on the opcode,
// so every later cpu_exec stops here again at once.
inline uint32_t undefined_opcode(Registers& registers) {
    step_back(registers);
    return registers.pc;
}

// Runs the instruction whose opcode was just fetched, with pc on its first operand byte.
inline uint32_t execute_opcode(Registers& registers, uint8_t opcode) {
    // One line per opcode, kept so by hand.
    // clang-format off
    switch (opcode) {
    case 0x00: return run<brk, 7>(registers);
    case 0x01: return run<read<indirect_x, ora>, 6>(registers);
    case 0x02: return undefined_opcode(registers);
    case 0x03: return run<modify<indirect_x, slo>, 8>(registers);
    case 0x04: return run<read<zero_page, ignore>, 3>(registers);
    case 0x05: return run<read<zero_page, ora>, 3>(registers);
    case 0x06: return run<modify<zero_page, asl>, 5>(registers);
    case 0x07: return run<modify<zero_page, slo>, 5>(registers);
    case 0x08: return run<php, 3>(registers);
    case 0x09: return run<immediate<ora>, 2>(registers);
    case 0x0A: return run<accumulator<asl>, 2>(registers);
    case 0x0B: return run<immediate<anc>, 2>(registers);
    case 0x0C: return run<read<absolute, ignore>, 4>(registers);
    case 0x0D: return run<read<absolute, ora>, 4>(registers);
    case 0x0E: return run<modify<absolute, asl>, 6>(registers);
    case 0x0F: return run<modify<absolute, slo>, 6>(registers);

    case 0x10: return run<branch<bpl>, 2>(registers);
    case 0x11: return run<read<indirect_y_crossing, ora>, 5>(registers);
    case 0x12: return undefined_opcode(registers);
    case 0x13: return run<modify<indirect_y, slo>, 8>(registers);
    case 0x14: return run<read<zero_page_x, ignore>, 4>(registers);
    case 0x15: return run<read<zero_page_x, ora>, 4>(registers);
    case 0x16: return run<modify<zero_page_x, asl>, 6>(registers);
    case 0x17: return run<modify<zero_page_x, slo>, 6>(registers);
    case 0x18: return run<clc, 2>(registers);
    case 0x19: return run<read<absolute_y_crossing, ora>, 4>(registers);
    case 0x1A: return run<nop, 2>(registers);
    case 0x1B: return run<modify<absolute_y, slo>, 7>(registers);
    case 0x1C: return run<read<absolute_x_crossing, ignore>, 4>(registers);
    case 0x1D: return run<read<absolute_x_crossing, ora>, 4>(registers);
    case 0x1E: return run<modify<absolute_x, asl>, 7>(registers);
    case 0x1F: return run<modify<absolute_x, slo>, 7>(registers);

    case 0x20: return run<jsr, 6>(registers);
    case 0x21: return run<read<indirect_x, and_>, 6>(registers);
    case 0x22: return undefined_opcode(registers);
    case 0x23: return run<modify<indirect_x, rla>, 8>(registers);
    case 0x24: return run<read<zero_page, bit>, 3>(registers);
    case 0x25: return run<read<zero_page, and_>, 3>(registers);
    case 0x26: return run<modify<zero_page, rol>, 5>(registers);
    case 0x27: return run<modify<zero_page, rla>, 5>(registers);
    case 0x28: return run<plp, 4>(registers);
    case 0x29: return run<immediate<and_>, 2>(registers);
    case 0x2A: return run<accumulator<rol>, 2>(registers);
    case 0x2B: return run<immediate<anc>, 2>(registers);
    case 0x2C: return run<read<absolute, bit>, 4>(registers);
    case 0x2D: return run<read<absolute, and_>, 4>(registers);
    case 0x2E: return run<modify<absolute, rol>, 6>(registers);
    case 0x2F: return run<modify<absolute, rla>, 6>(registers);

    case 0x30: return run<branch<bmi>, 2>(registers);
    case 0x31: return run<read<indirect_y_crossing, and_>, 5>(registers);
    case 0x32: return undefined_opcode(registers);
    case 0x33: return run<modify<indirect_y, rla>, 8>(registers);
    case 0x34: return run<read<zero_page_x, ignore>, 4>(registers);
    case 0x35: return run<read<zero_page_x, and_>, 4>(registers);
    case 0x36: return run<modify<zero_page_x, rol>, 6>(registers);
    case 0x37: return run<modify<zero_page_x, rla>, 6>(registers);
    case 0x38: return run<sec, 2>(registers);
    case 0x39: return run<read<absolute_y_crossing, and_>, 4>(registers);
    case 0x3A: return run<nop, 2>(registers);
    case 0x3B: return run<modify<absolute_y, rla>, 7>(registers);
    case 0x3C: return run<read<absolute_x_crossing, ignore>, 4>(registers);
    case 0x3D: return run<read<absolute_x_crossing, and_>, 4>(registers);
    case 0x3E: return run<modify<absolute_x, rol>, 7>(registers);
    case 0x3F: return run<modify<absolute_x, rla>, 7>(registers);

    case 0x40: return run<rti, 6>(registers);
    case 0x41: return run<read<indirect_x, eor>, 6>(registers);
    case 0x42: return undefined_opcode(registers);
    case 0x43: return run<modify<indirect_x, sre>, 8>(registers);
    case 0x44: return run<read<zero_page, ignore>, 3>(registers);
    case 0x45: return run<read<zero_page, eor>, 3>(registers);
    case 0x46: return run<modify<zero_page, lsr>, 5>(registers);
    case 0x47: return run<modify<zero_page, sre>, 5>(registers);
    case 0x48: return run<pha, 3>(registers);
    case 0x49: return run<immediate<eor>, 2>(registers);
    case 0x4A: return run<accumulator<lsr>, 2>(registers);
    case 0x4B: return run<immediate<alr>, 2>(registers);
    case 0x4C: return run<jmp_absolute, 3>(registers);
    case 0x4D: return run<read<absolute, eor>, 4>(registers);
    case 0x4E: return run<modify<absolute, lsr>, 6>(registers);
    case 0x4F: return run<modify<absolute, sre>, 6>(registers);

    case 0x50: return run<branch<bvc>, 2>(registers);
    case 0x51: return run<read<indirect_y_crossing, eor>, 5>(registers);
    case 0x52: return undefined_opcode(registers);
    case 0x53: return run<modify<indirect_y, sre>, 8>(registers);
    case 0x54: return run<read<zero_page_x, ignore>, 4>(registers);
    case 0x55: return run<read<zero_page_x, eor>, 4>(registers);
    case 0x56: return run<modify<zero_page_x, lsr>, 6>(registers);
    case 0x57: return run<modify<zero_page_x, sre>, 6>(registers);
    case 0x58: return run<cli, 2>(registers);
    case 0x59: return run<read<absolute_y_crossing, eor>, 4>(registers);
    case 0x5A: return run<nop, 2>(registers);
    case 0x5B: return run<modify<absolute_y, sre>, 7>(registers);
    case 0x5C: return run<read<absolute_x_crossing, ignore>, 4>(registers);
    case 0x5D: return run<read<absolute_x_crossing, eor>, 4>(registers);
    case 0x5E: return run<modify<absolute_x, lsr>, 7>(registers);
    case 0x5F: return run<modify<absolute_x, sre>, 7>(registers);

    case 0x60: return run<rts, 6>(registers);
    case 0x61: return run<read<indirect_x, adc>, 6>(registers);
    case 0x62: return undefined_opcode(registers);
    case 0x63: return run<modify<indirect_x, rra>, 8>(registers);
    case 0x64: return run<read<zero_page, ignore>, 3>(registers);
    case 0x65: return run<read<zero_page, adc>, 3>(registers);
    case 0x66: return run<modify<zero_page, ror>, 5>(registers);
    case 0x67: return run<modify<zero_page, rra>, 5>(registers);
    case 0x68: return run<pla, 4>(registers);
    case 0x69: return run<immediate<adc>, 2>(registers);
    case 0x6A: return run<accumulator<ror>, 2>(registers);
    case 0x6B: return run<immediate<arr>, 2>(registers);
    case 0x6C: return run<jmp_indirect, 5>(registers);
    case 0x6D: return run<read<absolute, adc>, 4>(registers);
    case 0x6E: return run<modify<absolute, ror>, 6>(registers);
    case 0x6F: return run<modify<absolute, rra>, 6>(registers);

    case 0x70: return run<branch<bvs>, 2>(registers);
    case 0x71: return run<read<indirect_y_crossing, adc>, 5>(registers);
    case 0x72: return undefined_opcode(registers);
    case 0x73: return run<modify<indirect_y, rra>, 8>(registers);
    case 0x74: return run<read<zero_page_x, ignore>, 4>(registers);
    case 0x75: return run<read<zero_page_x, adc>, 4>(registers);
    case 0x76: return run<modify<zero_page_x, ror>, 6>(registers);
    case 0x77: return run<modify<zero_page_x, rra>, 6>(registers);
    case 0x78: return run<sei, 2>(registers);
    case 0x79: return run<read<absolute_y_crossing, adc>, 4>(registers);
    case 0x7A: return run<nop, 2>(registers);
    case 0x7B: return run<modify<absolute_y, rra>, 7>(registers);
    case 0x7C: return run<read<absolute_x_crossing, ignore>, 4>(registers);
    case 0x7D: return run<read<absolute_x_crossing, adc>, 4>(registers);
    case 0x7E: return run<modify<absolute_x, ror>, 7>(registers);
    case 0x7F: return run<modify<absolute_x, rra>, 7>(registers);

    case 0x80: return run<immediate<ignore>, 2>(registers);
    case 0x81: return run<write<indirect_x, sta>, 6>(registers);
    case 0x82: return run<immediate<ignore>, 2>(registers);
    case 0x83: return run<write<indirect_x, sax>, 6>(registers);
    case 0x84: return run<write<zero_page, sty>, 3>(registers);
    case 0x85: return run<write<zero_page, sta>, 3>(registers);
    case 0x86: return run<write<zero_page, stx>, 3>(registers);
    case 0x87: return run<write<zero_page, sax>, 3>(registers);
    case 0x88: return run<dey, 2>(registers);
    case 0x89: return run<immediate<ignore>, 2>(registers);
    case 0x8A: return run<txa, 2>(registers);
    case 0x8B: return run<immediate<ane>, 2>(registers);
    case 0x8C: return run<write<absolute, sty>, 4>(registers);
    case 0x8D: return run<write<absolute, sta>, 4>(registers);
    case 0x8E: return run<write<absolute, stx>, 4>(registers);
    case 0x8F: return run<write<absolute, sax>, 4>(registers);

    case 0x90: return run<branch<bcc>, 2>(registers);
    case 0x91: return run<write<indirect_y, sta>, 6>(registers);
    case 0x92: return undefined_opcode(registers);
    case 0x93: return run<store_and_high<indirect_y, sha>, 6>(registers);
    case 0x94: return run<write<zero_page_x, sty>, 4>(registers);
    case 0x95: return run<write<zero_page_x, sta>, 4>(registers);
    case 0x96: return run<write<zero_page_y, stx>, 4>(registers);
    case 0x97: return run<write<zero_page_y, sax>, 4>(registers);
    case 0x98: return run<tya, 2>(registers);
    case 0x99: return run<write<absolute_y, sta>, 5>(registers);
    case 0x9A: return run<txs, 2>(registers);
    case 0x9B: return run<store_and_high<absolute_y, tas>, 5>(registers);
    case 0x9C: return run<store_and_high<absolute_x, shy>, 5>(registers);
    case 0x9D: return run<write<absolute_x, sta>, 5>(registers);
    case 0x9E: return run<store_and_high<absolute_y, shx>, 5>(registers);
    case 0x9F: return run<store_and_high<absolute_y, sha>, 5>(registers);

    case 0xA0: return run<immediate<ldy>, 2>(registers);
    case 0xA1: return run<read<indirect_x, lda>, 6>(registers);
    case 0xA2: return run<immediate<ldx>, 2>(registers);
    case 0xA3: return run<read<indirect_x, lax>, 6>(registers);
    case 0xA4: return run<read<zero_page, ldy>, 3>(registers);
    case 0xA5: return run<read<zero_page, lda>, 3>(registers);
    case 0xA6: return run<read<zero_page, ldx>, 3>(registers);
    case 0xA7: return run<read<zero_page, lax>, 3>(registers);
    case 0xA8: return run<tay, 2>(registers);
    case 0xA9: return run<immediate<lda>, 2>(registers);
    case 0xAA: return run<tax, 2>(registers);
    case 0xAB: return run<immediate<lxa>, 2>(registers);
    case 0xAC: return run<read<absolute, ldy>, 4>(registers);
    case 0xAD: return run<read<absolute, lda>, 4>(registers);
    case 0xAE: return run<read<absolute, ldx>, 4>(registers);
    case 0xAF: return run<read<absolute, lax>, 4>(registers);

    case 0xB0: return run<branch<bcs>, 2>(registers);
    case 0xB1: return run<read<indirect_y_crossing, lda>, 5>(registers);
    case 0xB2: return undefined_opcode(registers);
    case 0xB3: return run<read<indirect_y_crossing, lax>, 5>(registers);
    case 0xB4: return run<read<zero_page_x, ldy>, 4>(registers);
    case 0xB5: return run<read<zero_page_x, lda>, 4>(registers);
    case 0xB6: return run<read<zero_page_y, ldx>, 4>(registers);
    case 0xB7: return run<read<zero_page_y, lax>, 4>(registers);
    case 0xB8: return run<clv, 2>(registers);
    case 0xB9: return run<read<absolute_y_crossing, lda>, 4>(registers);
    case 0xBA: return run<tsx, 2>(registers);
    case 0xBB: return run<read<absolute_y_crossing, las>, 4>(registers);
    case 0xBC: return run<read<absolute_x_crossing, ldy>, 4>(registers);
    case 0xBD: return run<read<absolute_x_crossing, lda>, 4>(registers);
    case 0xBE: return run<read<absolute_y_crossing, ldx>, 4>(registers);
    case 0xBF: return run<read<absolute_y_crossing, lax>, 4>(registers);

    case 0xC0: return run<immediate<cpy>, 2>(registers);
    case 0xC1: return run<read<indirect_x, cmp>, 6>(registers);
    case 0xC2: return run<immediate<ignore>, 2>(registers);
    case 0xC3: return run<modify<indirect_x, dcp>, 8>(registers);
    case 0xC4: return run<read<zero_page, cpy>, 3>(registers);
    case 0xC5: return run<read<zero_page, cmp>, 3>(registers);
    case 0xC6: return run<modify<zero_page, dec>, 5>(registers);
    case 0xC7: return run<modify<zero_page, dcp>, 5>(registers);
    case 0xC8: return run<iny, 2>(registers);
    case 0xC9: return run<immediate<cmp>, 2>(registers);
    case 0xCA: return run<dex, 2>(registers);
    case 0xCB: return run<immediate<axs>, 2>(registers);
    case 0xCC: return run<read<absolute, cpy>, 4>(registers);
    case 0xCD: return run<read<absolute, cmp>, 4>(registers);
    case 0xCE: return run<modify<absolute, dec>, 6>(registers);
    case 0xCF: return run<modify<absolute, dcp>, 6>(registers);

    case 0xD0: return run<branch<bne>, 2>(registers);
    case 0xD1: return run<read<indirect_y_crossing, cmp>, 5>(registers);
    case 0xD2: return undefined_opcode(registers);
    case 0xD3: return run<modify<indirect_y, dcp>, 8>(registers);
    case 0xD4: return run<read<zero_page_x, ignore>, 4>(registers);
    case 0xD5: return run<read<zero_page_x, cmp>, 4>(registers);
    case 0xD6: return run<modify<zero_page_x, dec>, 6>(registers);
    case 0xD7: return run<modify<zero_page_x, dcp>, 6>(registers);
    case 0xD8: return run<cld, 2>(registers);
    case 0xD9: return run<read<absolute_y_crossing, cmp>, 4>(registers);
    case 0xDA: return run<nop, 2>(registers);
    case 0xDB: return run<modify<absolute_y, dcp>, 7>(registers);
    case 0xDC: return run<read<absolute_x_crossing, ignore>, 4>(registers);
    case 0xDD: return run<read<absolute_x_crossing, cmp>, 4>(registers);
    case 0xDE: return run<modify<absolute_x, dec>, 7>(registers);
    case 0xDF: return run<modify<absolute_x, dcp>, 7>(registers);

    case 0xE0: return run<immediate<cpx>, 2>(registers);
    case 0xE1: return run<read<indirect_x, sbc>, 6>(registers);
    case 0xE2: return run<immediate<ignore>, 2>(registers);
    case 0xE3: return run<modify<indirect_x, isc>, 8>(registers);
    case 0xE4: return run<read<zero_page, cpx>, 3>(registers);
    case 0xE5: return run<read<zero_page, sbc>, 3>(registers);
    case 0xE6: return run<modify<zero_page, inc>, 5>(registers);
    case 0xE7: return run<modify<zero_page, isc>, 5>(registers);
    case 0xE8: return run<inx, 2>(registers);
    case 0xE9: return run<immediate<sbc>, 2>(registers);
    case 0xEA: return run<nop, 2>(registers);
    case 0xEB: return run<immediate<sbc>, 2>(registers);
    case 0xEC: return run<read<absolute, cpx>, 4>(registers);
    case 0xED: return run<read<absolute, sbc>, 4>(registers);
    case 0xEE: return run<modify<absolute, inc>, 6>(registers);
    case 0xEF: return run<modify<absolute, isc>, 6>(registers);

    case 0xF0: return run<branch<beq>, 2>(registers);
    case 0xF1: return run<read<indirect_y_crossing, sbc>, 5>(registers);
    case 0xF2: return undefined_opcode(registers);
    case 0xF3: return run<modify<indirect_y, isc>, 8>(registers);
    case 0xF4: return run<read<zero_page_x, ignore>, 4>(registers);
    case 0xF5: return run<read<zero_page_x, sbc>, 4>(registers);
    case 0xF6: return run<modify<zero_page_x, inc>, 6>(registers);
    case 0xF7: return run<modify<zero_page_x, isc>, 6>(registers);
    case 0xF8: return run<sed, 2>(registers);
    case 0xF9: return run<read<absolute_y_crossing, sbc>, 4>(registers);
    case 0xFA: return run<nop, 2>(registers);
    case 0xFB: return run<modify<absolute_y, isc>, 7>(registers);
    case 0xFC: return run<read<absolute_x_crossing, ignore>, 4>(registers);
    case 0xFD: return run<read<absolute_x_crossing, sbc>, 4>(registers);
    case 0xFE: return run<modify<absolute_x, inc>, 7>(registers);
    case 0xFF: return run<modify<absolute_x, isc>, 7>(registers);
    }
    // clang-format on
    // Every value of the byte has its line above; this tells the compiler so.
    __builtin_unreachable();
}

}  // namespace cpu
