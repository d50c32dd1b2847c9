// The documented 6502 opcodes, one line each: opcode, routine (mode and operation), cost in cycles.
//
// Costs are the processor's base counts, with two simplifications of this machine: a branch always
// costs 3, and crossing a page never adds a cycle. Every other opcode value is undefined.
#include "cpu/opcode_table.h"

#include <cstddef>
#include <iterator>

#include "cpu/addressing.h"
#include "cpu/control_flow.h"
#include "cpu/operations.h"

namespace cpu {
namespace {

struct DocumentedOpcode {
    uint8_t opcode;
    Routine routine;
    uint8_t cost;
};

constexpr DocumentedOpcode documented_opcodes[] = {
    {0x00, brk,                          7},
    {0x01, read<indirect_x, ora>,        6},
    {0x05, read<zero_page, ora>,         3},
    {0x06, modify<zero_page, asl>,       5},
    {0x08, php,                          3},
    {0x09, immediate<ora>,               2},
    {0x0A, accumulator<asl>,             2},
    {0x0D, read<absolute, ora>,          4},
    {0x0E, modify<absolute, asl>,        6},

    {0x10, branch<bpl>,                  3},
    {0x11, read<indirect_y, ora>,        5},
    {0x15, read<zero_page_x, ora>,       4},
    {0x16, modify<zero_page_x, asl>,     6},
    {0x18, clc,                          2},
    {0x19, read<absolute_y, ora>,        4},
    {0x1D, read<absolute_x, ora>,        4},
    {0x1E, modify<absolute_x, asl>,      7},

    {0x20, jsr,                          6},
    {0x21, read<indirect_x, and_>,       6},
    {0x24, read<zero_page, bit>,         3},
    {0x25, read<zero_page, and_>,        3},
    {0x26, modify<zero_page, rol>,       5},
    {0x28, plp,                          4},
    {0x29, immediate<and_>,              2},
    {0x2A, accumulator<rol>,             2},
    {0x2C, read<absolute, bit>,          4},
    {0x2D, read<absolute, and_>,         4},
    {0x2E, modify<absolute, rol>,        6},

    {0x30, branch<bmi>,                  3},
    {0x31, read<indirect_y, and_>,       5},
    {0x35, read<zero_page_x, and_>,      4},
    {0x36, modify<zero_page_x, rol>,     6},
    {0x38, sec,                          2},
    {0x39, read<absolute_y, and_>,       4},
    {0x3D, read<absolute_x, and_>,       4},
    {0x3E, modify<absolute_x, rol>,      7},

    {0x40, rti,                          6},
    {0x41, read<indirect_x, eor>,        6},
    {0x45, read<zero_page, eor>,         3},
    {0x46, modify<zero_page, lsr>,       5},
    {0x48, pha,                          3},
    {0x49, immediate<eor>,               2},
    {0x4A, accumulator<lsr>,             2},
    {0x4C, jmp_absolute,                 3},
    {0x4D, read<absolute, eor>,          4},
    {0x4E, modify<absolute, lsr>,        6},

    {0x50, branch<bvc>,                  3},
    {0x51, read<indirect_y, eor>,        5},
    {0x55, read<zero_page_x, eor>,       4},
    {0x56, modify<zero_page_x, lsr>,     6},
    {0x58, cli,                          2},
    {0x59, read<absolute_y, eor>,        4},
    {0x5D, read<absolute_x, eor>,        4},
    {0x5E, modify<absolute_x, lsr>,      7},

    {0x60, rts,                          6},
    {0x61, read<indirect_x, adc>,        6},
    {0x65, read<zero_page, adc>,         3},
    {0x66, modify<zero_page, ror>,       5},
    {0x68, pla,                          4},
    {0x69, immediate<adc>,               2},
    {0x6A, accumulator<ror>,             2},
    {0x6C, jmp_indirect,                 5},
    {0x6D, read<absolute, adc>,          4},
    {0x6E, modify<absolute, ror>,        6},

    {0x70, branch<bvs>,                  3},
    {0x71, read<indirect_y, adc>,        5},
    {0x75, read<zero_page_x, adc>,       4},
    {0x76, modify<zero_page_x, ror>,     6},
    {0x78, sei,                          2},
    {0x79, read<absolute_y, adc>,        4},
    {0x7D, read<absolute_x, adc>,        4},
    {0x7E, modify<absolute_x, ror>,      7},

    {0x81, write<indirect_x, sta>,       6},
    {0x84, write<zero_page, sty>,        3},
    {0x85, write<zero_page, sta>,        3},
    {0x86, write<zero_page, stx>,        3},
    {0x88, dey,                          2},
    {0x8A, txa,                          2},
    {0x8C, write<absolute, sty>,         4},
    {0x8D, write<absolute, sta>,         4},
    {0x8E, write<absolute, stx>,         4},

    {0x90, branch<bcc>,                  3},
    {0x91, write<indirect_y, sta>,       6},
    {0x94, write<zero_page_x, sty>,      4},
    {0x95, write<zero_page_x, sta>,      4},
    {0x96, write<zero_page_y, stx>,      4},
    {0x98, tya,                          2},
    {0x99, write<absolute_y, sta>,       5},
    {0x9A, txs,                          2},
    {0x9D, write<absolute_x, sta>,       5},

    {0xA0, immediate<ldy>,               2},
    {0xA1, read<indirect_x, lda>,        6},
    {0xA2, immediate<ldx>,               2},
    {0xA4, read<zero_page, ldy>,         3},
    {0xA5, read<zero_page, lda>,         3},
    {0xA6, read<zero_page, ldx>,         3},
    {0xA8, tay,                          2},
    {0xA9, immediate<lda>,               2},
    {0xAA, tax,                          2},
    {0xAC, read<absolute, ldy>,          4},
    {0xAD, read<absolute, lda>,          4},
    {0xAE, read<absolute, ldx>,          4},

    {0xB0, branch<bcs>,                  3},
    {0xB1, read<indirect_y, lda>,        5},
    {0xB4, read<zero_page_x, ldy>,       4},
    {0xB5, read<zero_page_x, lda>,       4},
    {0xB6, read<zero_page_y, ldx>,       4},
    {0xB8, clv,                          2},
    {0xB9, read<absolute_y, lda>,        4},
    {0xBA, tsx,                          2},
    {0xBC, read<absolute_x, ldy>,        4},
    {0xBD, read<absolute_x, lda>,        4},
    {0xBE, read<absolute_y, ldx>,        4},

    {0xC0, immediate<cpy>,               2},
    {0xC1, read<indirect_x, cmp>,        6},
    {0xC4, read<zero_page, cpy>,         3},
    {0xC5, read<zero_page, cmp>,         3},
    {0xC6, modify<zero_page, dec>,       5},
    {0xC8, iny,                          2},
    {0xC9, immediate<cmp>,               2},
    {0xCA, dex,                          2},
    {0xCC, read<absolute, cpy>,          4},
    {0xCD, read<absolute, cmp>,          4},
    {0xCE, modify<absolute, dec>,        6},

    {0xD0, branch<bne>,                  3},
    {0xD1, read<indirect_y, cmp>,        5},
    {0xD5, read<zero_page_x, cmp>,       4},
    {0xD6, modify<zero_page_x, dec>,     6},
    {0xD8, cld,                          2},
    {0xD9, read<absolute_y, cmp>,        4},
    {0xDD, read<absolute_x, cmp>,        4},
    {0xDE, modify<absolute_x, dec>,      7},

    {0xE0, immediate<cpx>,               2},
    {0xE1, read<indirect_x, sbc>,        6},
    {0xE4, read<zero_page, cpx>,         3},
    {0xE5, read<zero_page, sbc>,         3},
    {0xE6, modify<zero_page, inc>,       5},
    {0xE8, inx,                          2},
    {0xE9, immediate<sbc>,               2},
    {0xEA, nop,                          2},
    {0xEC, read<absolute, cpx>,          4},
    {0xED, read<absolute, sbc>,          4},
    {0xEE, modify<absolute, inc>,        6},

    {0xF0, branch<beq>,                  3},
    {0xF1, read<indirect_y, sbc>,        5},
    {0xF5, read<zero_page_x, sbc>,       4},
    {0xF6, modify<zero_page_x, inc>,     6},
    {0xF8, sed,                          2},
    {0xF9, read<absolute_y, sbc>,        4},
    {0xFD, read<absolute_x, sbc>,        4},
    {0xFE, modify<absolute_x, inc>,      7},
};

static_assert(std::size(documented_opcodes) == 151);

constexpr std::array<Instruction, 256> build_opcode_table() {
    std::array<Instruction, 256> table{};
    table.fill(undefined_opcode);
    for (const DocumentedOpcode& documented : documented_opcodes) {
        table[documented.opcode] = Instruction{documented.routine, documented.cost};
    }
    return table;
}

constexpr bool opcodes_listed_once_in_order() {
    for (std::size_t index = 1; index < std::size(documented_opcodes); index++) {
        if (documented_opcodes[index - 1].opcode >= documented_opcodes[index].opcode) return false;
    }
    return true;
}
static_assert(opcodes_listed_once_in_order());

}  // namespace

constexpr std::array<Instruction, 256> opcode_table = build_opcode_table();

}  // namespace cpu
