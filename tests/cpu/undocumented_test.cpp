// What the undocumented instructions compute, one case of each kind; the single-step vectors check all of
// them at length when the shared test material is there.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "flat_bus.h"

namespace {

// Checks undocumented instructions one at a time from a table. Each row gives the program bytes,
// the starting registers and the few memory bytes that matter; the loop builds that state on
// cleared memory, runs one step and compares registers, flags, pc and the listed memory. Many of
// these instructions join two documented ones, so the expected values show both halves and the
// order they happen in.
constexpr uint8_t N = 0x80, V = 0x40, BIT5 = 0x20, Z = 0x02, C = 0x01;

using Bytes = std::vector<std::pair<uint16_t, uint8_t>>;

// One instruction at $8000 on a cleared memory holding `memory`.
struct UndocumentedCase {
    const char* what;
    std::vector<uint8_t> program;
    // Y is an input only: it has no expected value and is not compared afterwards.
    uint8_t a, x, y, s, p;
    Bytes memory;
    uint8_t a_after, x_after, s_after, p_after;
    // Only the addresses listed here are checked; an empty list checks no memory.
    Bytes memory_after;
};

// Order matters in RRA: $03 rotates to $01 and shifts out a 1, which the addition then takes in,
// so $10 + $01 + 1 = $12. AXS ignores the incoming carry: $0F - $05 is $0A although C is clear.
// ARR on $80 gives $40, where bit 6 is 1 and bit 5 is 0, so C and V are both set; on $FF with
// carry in both bits are 1, so V stays clear. TAS puts $F7 AND $7F = $77 in S and stores $77 AND
// ($02 + 1) = $03.
TEST_F(CpuTest, UndocumentedInstructionsComputeTheirResultAndFlags) {
    // One row per case: the instruction, A X Y S P and memory before, A X S P and memory after.
    // clang-format off
    const UndocumentedCase cases[] = {
        {"SLO: ASL memory, then ORA", {0x07, 0x10},
         0x01, 0, 0, 0xFF, BIT5, {{0x10, 0x81}}, 0x03, 0, 0xFF, BIT5 | C, {{0x10, 0x02}}},
        {"RLA: ROL memory, then AND", {0x27, 0x10},
         0x0F, 0, 0, 0xFF, BIT5 | C, {{0x10, 0x80}}, 0x01, 0, 0xFF, BIT5 | C, {{0x10, 0x01}}},
        {"SRE: LSR memory, then EOR", {0x47, 0x10},
         0xFF, 0, 0, 0xFF, BIT5, {{0x10, 0x03}}, 0xFE, 0, 0xFF, N | BIT5 | C, {{0x10, 0x01}}},
        {"RRA: ROR memory, then ADC with the carry it shifted out", {0x67, 0x10},
         0x10, 0, 0, 0xFF, BIT5, {{0x10, 0x03}}, 0x12, 0, 0xFF, BIT5, {{0x10, 0x01}}},
        {"DCP: DEC memory, then CMP", {0xC7, 0x10},
         0x40, 0, 0, 0xFF, BIT5, {{0x10, 0x41}}, 0x40, 0, 0xFF, BIT5 | Z | C, {{0x10, 0x40}}},
        {"ISC: INC memory, then SBC", {0xE7, 0x10},
         0x10, 0, 0, 0xFF, BIT5 | C, {{0x10, 0x0F}}, 0x00, 0, 0xFF, BIT5 | Z | C, {{0x10, 0x10}}},
        {"LAX: A and X take memory", {0xA7, 0x10},
         0, 0, 0, 0xFF, BIT5, {{0x10, 0x90}}, 0x90, 0x90, 0xFF, N | BIT5, {}},
        {"SAX: stores A AND X, no flag", {0x87, 0x10},
         0xF0, 0x3C, 0, 0xFF, BIT5 | Z, {}, 0xF0, 0x3C, 0xFF, BIT5 | Z, {{0x10, 0x30}}},
        {"ANC: AND, the carry from bit 7", {0x0B, 0x80},
         0xFF, 0, 0, 0xFF, BIT5, {}, 0x80, 0, 0xFF, N | BIT5 | C, {}},
        {"ALR: AND, then LSR A", {0x4B, 0x03},
         0xFF, 0, 0, 0xFF, BIT5, {}, 0x01, 0, 0xFF, BIT5 | C, {}},
        {"ARR: AND, ROR A, C from bit 6, V from bit 6 XOR bit 5", {0x6B, 0xFF},
         0x80, 0, 0, 0xFF, BIT5, {}, 0x40, 0, 0xFF, V | BIT5 | C, {}},
        {"ARR with the carry in", {0x6B, 0xFF},
         0xFF, 0, 0, 0xFF, BIT5 | C, {}, 0xFF, 0, 0xFF, N | BIT5 | C, {}},
        {"AXS: X = (A AND X) - M, carry as a compare", {0xCB, 0x05},
         0x0F, 0xFF, 0, 0xFF, BIT5, {}, 0x0F, 0x0A, 0xFF, BIT5 | C, {}},
        {"$EB is SBC immediate", {0xEB, 0x01},
         0x05, 0, 0, 0xFF, BIT5 | C, {}, 0x04, 0, 0xFF, BIT5 | C, {}},
        {"ANE: (A OR $EE) AND X AND M", {0x8B, 0xFF},
         0x01, 0x0F, 0, 0xFF, BIT5, {}, 0x0F, 0x0F, 0xFF, BIT5, {}},
        {"LXA: A and X take (A OR $EE) AND M", {0xAB, 0x33},
         0x00, 0, 0, 0xFF, BIT5, {}, 0x22, 0x22, 0xFF, BIT5, {}},
        {"LAS: A, X and S take M AND S", {0xBB, 0x00, 0x02},
         0, 0, 0x10, 0xF3, BIT5, {{0x0210, 0x3F}}, 0x33, 0x33, 0x33, BIT5, {}},
        {"TAS: S takes A AND X, stored AND the high byte plus one", {0x9B, 0x00, 0x02},
         0xF7, 0x7F, 0x10, 0xFF, BIT5, {}, 0xF7, 0x7F, 0x77, BIT5, {{0x0210, 0x03}}},
        {"SHY: Y AND the high byte plus one", {0x9C, 0x00, 0x12},
         0, 0x01, 0xFF, 0xFF, BIT5, {}, 0, 0x01, 0xFF, BIT5, {{0x1201, 0x13}}},
        {"NOP $10 reads and keeps nothing", {0x04, 0x10},
         0x12, 0x34, 0, 0xFF, N | Z, {{0x10, 0x99}}, 0x12, 0x34, 0xFF, N | Z, {{0x10, 0x99}}},
    };
    // clang-format on
    for (const UndocumentedCase& test : cases) {
        SCOPED_TRACE(test.what);
        bus.clear();
        uint16_t address = 0x8000;
        for (uint8_t byte : test.program) bus.memory[address++] = byte;
        // Written after the program, so a row's data must stay clear of the bytes from $8000 on.
        for (const auto& [where, value] : test.memory) bus.memory[where] = value;
        // The braces take pc, S, A, X, Y, P, while a row lists A, X, Y, S, P; a new field or row
        // has to respect both orders.
        start(with_registers(bus.context(0), {0x8000, test.s, test.a, test.x, test.y, test.p}));
        step();
        CpuContext after = registers();
        EXPECT_EQ(after.a, test.a_after);
        EXPECT_EQ(after.x, test.x_after);
        EXPECT_EQ(after.s, test.s_after);
        EXPECT_EQ(after.p, test.p_after);
        // None of these instructions jumps, so pc must move by exactly the program's length: $8002
        // for NOP $10, $8003 for LAS. This catches an operand of the wrong size.
        EXPECT_EQ(after.pc, static_cast<uint16_t>(0x8000 + test.program.size()));
        for (const auto& [where, value] : test.memory_after) EXPECT_EQ(bus.memory[where], value) << where;
    }
}

}  // namespace
