// What the data instructions compute and which flags they set.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "flat_bus.h"

namespace {

// Runs single instructions from two tables and compares the outcome with values worked out by
// hand. The first test covers arithmetic, logic, shifts and loads, with an operand that is
// immediate, in A or at $0010. The second covers instructions that work on A, X, Y and S. In both,
// a row is turned into a starting context, `start` hands it to the CPU, `step` runs one
// instruction, and the registers are read back. P is compared as a whole byte, so a flag that
// should have stayed as it was counts as much as one that should change.
constexpr uint8_t N = 0x80, V = 0x40, BIT5 = 0x20, D = 0x08, I = 0x04, Z = 0x02, C = 0x01;

// One instruction at $8000; its memory operand, when it has one, is the byte at $0010.
struct OperationCase {
    const char* what;
    // The opcode and its operand bytes, low byte first: {0x2C, 0x10, 0x00} is BIT $0010.
    std::vector<uint8_t> program;
    uint8_t a;
    uint8_t p;
    // Stored at $0010 even when the instruction is immediate or works on A. Such rows expect the
    // same byte back, which catches a stray write there.
    uint8_t memory;
    uint8_t a_after;
    uint8_t p_after;
    uint8_t memory_after;
};

// Subtraction works as A + (M XOR $FF) + C. With A = $05, M = $03 and C clear that is $05 + $FC =
// $101, so A is $01 and the carry out is set, meaning no borrow. V marks a signed result that does
// not fit: $50 + $50 = $A0 is 160, beyond 127. The last row adds 0 with P = $3C, so Z alone is
// added and P becomes $3E.
TEST_F(CpuTest, OperationsComputeTheirResultAndFlags) {
    const OperationCase cases[] = {
        {"ADC ignores decimal mode", {0x69, 0x01}, 0x09, BIT5 | D, 0, 0x0A, BIT5 | D, 0},
        {"ADC signed overflow", {0x69, 0x50}, 0x50, BIT5, 0, 0xA0, N | V | BIT5, 0},
        {"ADC carry out to zero", {0x69, 0x01}, 0xFF, BIT5, 0, 0x00, BIT5 | Z | C, 0},
        {"ADC adds the carry in", {0x65, 0x10}, 0x01, BIT5 | C, 0x01, 0x03, BIT5, 0x01},
        {"ADC of two negatives overflows", {0x69, 0x80}, 0x80, BIT5, 0, 0x00, V | BIT5 | Z | C, 0},
        {"SBC borrow", {0xE9, 0x06}, 0x05, BIT5 | C, 0, 0xFF, N | BIT5, 0},
        {"SBC signed overflow", {0xE9, 0x01}, 0x80, BIT5 | C, 0, 0x7F, V | BIT5 | C, 0},
        {"SBC takes one more without carry", {0xE5, 0x10}, 0x05, BIT5, 0x03, 0x01, BIT5 | C, 0x03},
        {"SBC ignores decimal mode", {0xE9, 0x01}, 0x10, BIT5 | D | C, 0, 0x0F, BIT5 | D | C, 0},
        {"CMP below", {0xC9, 0x20}, 0x10, BIT5, 0, 0x10, N | BIT5, 0},
        {"CMP equal", {0xC5, 0x10}, 0x20, BIT5 | V, 0x20, 0x20, V | BIT5 | Z | C, 0x20},
        {"CMP above leaves V", {0xC9, 0x01}, 0x80, BIT5 | V, 0, 0x80, V | BIT5 | C, 0},
        {"BIT copies bits 7 and 6", {0x24, 0x10}, 0x00, BIT5 | C, 0xC0, 0x00, N | V | BIT5 | Z | C, 0xC0},
        {"BIT clears N and V", {0x2C, 0x10, 0x00}, 0x01, N | V | BIT5, 0x01, 0x01, BIT5, 0x01},
        {"AND", {0x29, 0x0F}, 0xF0, BIT5, 0, 0x00, BIT5 | Z, 0},
        {"ORA", {0x05, 0x10}, 0x01, BIT5, 0x80, 0x81, N | BIT5, 0x80},
        {"EOR", {0x49, 0xFF}, 0x0F, BIT5 | C, 0, 0xF0, N | BIT5 | C, 0},
        {"LDA zero", {0xA9, 0x00}, 0x55, BIT5 | N | C | V, 0, 0x00, V | BIT5 | Z | C, 0},
        {"LSR of 1", {0x46, 0x10}, 0, N | BIT5, 0x01, 0, BIT5 | Z | C, 0x00},
        {"LSR A clears N", {0x4A}, 0xFF, BIT5, 0, 0x7F, BIT5 | C, 0},
        {"ROR brings the carry into bit 7", {0x66, 0x10}, 0, BIT5 | C, 0x00, 0, N | BIT5, 0x80},
        {"ROR A", {0x6A}, 0x01, BIT5, 0, 0x00, BIT5 | Z | C, 0},
        {"ROL brings the carry into bit 0", {0x26, 0x10}, 0, BIT5 | C, 0x80, 0, BIT5 | C, 0x01},
        {"ROL A", {0x2A}, 0x80, BIT5, 0, 0x00, BIT5 | Z | C, 0},
        {"ASL", {0x06, 0x10}, 0, BIT5, 0x81, 0, BIT5 | C, 0x02},
        {"ASL A", {0x0A}, 0x40, BIT5 | C, 0, 0x80, N | BIT5, 0},
        {"INC wraps and keeps C", {0xE6, 0x10}, 0, BIT5 | C, 0xFF, 0, BIT5 | Z | C, 0x00},
        {"DEC wraps", {0xC6, 0x10}, 0, BIT5 | Z, 0x00, 0, N | BIT5, 0xFF},
        {"I, D, B and bit 5 are untouched", {0x69, 0x00}, 0x00, 0x3C, 0, 0x00, 0x3E, 0},
    };
    for (const OperationCase& test : cases) {
        SCOPED_TRACE(test.what);
        // Without this, bytes left by the previous row would still be in memory.
        bus.clear();
        uint16_t address = 0x8000;
        for (uint8_t byte : test.program) bus.memory[address++] = byte;
        bus.memory[0x0010] = test.memory;
        CpuContext context = bus.context(0x8000, test.p);
        context.a = test.a;
        // The context is a local copy, so A has to be filled in before it is handed over.
        start(context);
        step();
        EXPECT_EQ(registers().a, test.a_after);
        EXPECT_EQ(registers().p, test.p_after);
        EXPECT_EQ(bus.memory[0x0010], test.memory_after);
    }
}

// Register instructions: X, Y and S before and after.
struct RegisterCase {
    const char* what;
    uint8_t opcode;
    // Registers that play no part in a row are still given a value and checked afterwards, so an
    // instruction that disturbs one of them fails.
    uint8_t a, x, y, s, p;
    uint8_t a_after, x_after, y_after, s_after, p_after;
};

// Compares set flags from the difference without storing it: CPY with Y = $04 against $05 gives
// $FF, so N is set, C stays clear and Y remains $04. TXS is the one transfer here that leaves the
// flags alone, which its row shows by keeping N set although S becomes 0.
TEST_F(CpuTest, RegisterInstructionsCopyAndCount) {
    const RegisterCase cases[] = {
        {"TXS with X = 0 leaves N and Z", 0x9A, 0, 0x00, 0, 0xFF, BIT5 | N, 0, 0x00, 0, 0x00, BIT5 | N},
        {"TSX with S = $80 sets N", 0xBA, 0, 0x00, 0, 0x80, BIT5 | Z, 0, 0x80, 0, 0x80, BIT5 | N},
        {"TAX", 0xAA, 0x00, 0x12, 0, 0xFF, BIT5, 0x00, 0x00, 0, 0xFF, BIT5 | Z},
        {"TAY", 0xA8, 0x90, 0, 0x12, 0xFF, BIT5, 0x90, 0, 0x90, 0xFF, BIT5 | N},
        {"TXA", 0x8A, 0x12, 0x7F, 0, 0xFF, BIT5 | N, 0x7F, 0x7F, 0, 0xFF, BIT5},
        {"TYA", 0x98, 0x12, 0, 0x00, 0xFF, BIT5, 0x00, 0, 0x00, 0xFF, BIT5 | Z},
        {"INX wraps and keeps C", 0xE8, 0, 0xFF, 0, 0xFF, BIT5 | C, 0, 0x00, 0, 0xFF, BIT5 | Z | C},
        {"INY", 0xC8, 0, 0, 0x7F, 0xFF, BIT5, 0, 0, 0x80, 0xFF, BIT5 | N},
        {"DEX wraps", 0xCA, 0, 0x00, 0, 0xFF, BIT5, 0, 0xFF, 0, 0xFF, BIT5 | N},
        {"DEY to zero", 0x88, 0, 0, 0x01, 0xFF, BIT5 | V, 0, 0, 0x00, 0xFF, V | BIT5 | Z},
        {"CPX equal", 0xE0, 0, 0x05, 0, 0xFF, BIT5, 0, 0x05, 0, 0xFF, BIT5 | Z | C},
        {"CPY below", 0xC0, 0, 0, 0x04, 0xFF, BIT5, 0, 0, 0x04, 0xFF, BIT5 | N},
        {"NOP", 0xEA, 1, 2, 3, 4, 0xFF, 1, 2, 3, 4, 0xFF},
    };
    for (const RegisterCase& test : cases) {
        SCOPED_TRACE(test.what);
        // The one-byte instructions leave the $05 unread as an operand. No row stores to memory,
        // so overwriting these two bytes is enough to prepare the next one.
        bus.load(0x8000, {test.opcode, 0x05});  // CPX and CPY compare with #$05
        CpuContext context = bus.context(0x8000, test.p);
        context.a = test.a;
        context.x = test.x;
        context.y = test.y;
        context.s = test.s;
        start(context);
        step();
        CpuContext after = registers();
        EXPECT_EQ(after.a, test.a_after);
        EXPECT_EQ(after.x, test.x_after);
        EXPECT_EQ(after.y, test.y_after);
        EXPECT_EQ(after.s, test.s_after);
        EXPECT_EQ(after.p, test.p_after);
    }
}

}  // namespace
