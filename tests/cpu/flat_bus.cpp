// The flat bus of the CPU tests: its recording handlers, the register comparisons for traces and test
// vectors, and the one-instruction step (test_support).
#include "flat_bus.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "test_support.h"

namespace {

// Supplies the memory and the helpers that the CPU tests stand on. The constructor builds handler
// lists whose first entry covers all 64 KB and carries the bus itself in its user field, which is
// how the plain handler functions find the memory to use and the access list to append to. A
// context made by the bus hands the CPU pointers to that memory and those lists, so the bus must
// outlive its use by the CPU. The fixture's step and registers then run the CPU and copy its state
// out.
uint32_t recording_read(uint32_t address, const ReadHandlerEntry* entry) {
    auto* bus = static_cast<FlatBus*>(entry->user);
    uint8_t value = bus->memory[address];
    bus->accesses.push_back({'r', static_cast<uint16_t>(address), value});
    return value;
}

void recording_write(uint32_t address, uint32_t value, const WriteHandlerEntry* entry) {
    auto* bus = static_cast<FlatBus*>(entry->user);
    bus->memory[address] = static_cast<uint8_t>(value);
    bus->accesses.push_back({'w', static_cast<uint16_t>(address), static_cast<uint8_t>(value)});
}

}  // namespace

void PrintTo(const BusAccess& access, std::ostream* stream) {
    *stream << access.kind << " $" << std::hex << access.address << " = $" << int(access.value) << std::dec;
}

// The context comes in by value, so the caller's copy is untouched, and its memory pointer,
// handler lists and pending IRQ pass through unchanged.
CpuContext with_registers(CpuContext context, const RegisterSnapshot& registers) {
    context.pc = registers.pc;
    context.s = registers.s;
    context.a = registers.a;
    context.x = registers.x;
    context.y = registers.y;
    context.p = registers.p;
    return context;
}

// The ignored bits are masked out of both sides: with ignored_status 0x10, a P of 0x34 matches
// 0x24.
bool same_registers(const CpuContext& ours, const RegisterSnapshot& recorded, uint8_t ignored_status) {
    return ours.pc == recorded.pc && ours.s == recorded.s && ours.a == recorded.a && ours.x == recorded.x &&
           ours.y == recorded.y && (ours.p & ~ignored_status) == (recorded.p & ~ignored_status);
}

std::string registers_side_by_side(const CpuContext& ours, const RegisterSnapshot& recorded) {
    // The formatted line is 52 characters long plus the terminator, so it fits.
    char text[80];
    std::snprintf(text, sizeof text,
                  "pc %04X/%04X s %02X/%02X a %02X/%02X x %02X/%02X y %02X/%02X p %02X/%02X", ours.pc,
                  recorded.pc, ours.s, recorded.s, ours.a, recorded.a, ours.x, recorded.x, ours.y, recorded.y,
                  ours.p, recorded.p);
    return text;
}

FlatBus::FlatBus()
    : read_list{{0x0000, 0xFFFF, recording_read, this}, {0xFFFFFFFF, 0xFFFFFFFF, nullptr, nullptr}},
      write_list{{0x0000, 0xFFFF, recording_write, this}, {0xFFFFFFFF, 0xFFFFFFFF, nullptr, nullptr}} {}

void FlatBus::clear() {
    // Filling in place keeps the vector's storage where it is, so a context already installed in
    // the CPU still points at valid memory.
    std::fill(memory.begin(), memory.end(), 0);
    accesses.clear();
}

void FlatBus::load(uint16_t address, std::initializer_list<uint8_t> bytes) {
    // The 16-bit address wraps from 0xFFFF to 0x0000.
    for (uint8_t byte : bytes) memory[address++] = byte;
}

void FlatBus::set_word(uint16_t address, uint16_t value) {
    memory[address] = static_cast<uint8_t>(value);
    // The sum is an int, so without the cast a word at 0xFFFF would index one past the end of
    // memory.
    memory[static_cast<uint16_t>(address + 1)] = static_cast<uint8_t>(value >> 8);
}

CpuContext FlatBus::context(uint16_t pc, uint8_t p) {
    // Zeroing first leaves A, X, Y and the pending IRQ at 0.
    CpuContext context{};
    context.memory = memory.data();
    context.read_handlers = read_list;
    context.write_handlers = write_list;
    context.pc = pc;
    context.p = p;
    context.s = 0xFF;
    return context;
}

CpuContext CpuTest::registers() const {
    CpuContext context;
    cpu_get_context(&context);
    return context;
}

uint32_t CpuTest::step(uint32_t* smallest_budget) {
    uint32_t cost = run_next_instruction(8, smallest_budget);
    // ADD_FAILURE does not stop the test, so the caller still gets the 0 and goes on.
    if (cost == 0) ADD_FAILURE() << "the instruction at $" << std::hex << registers().pc << " did not run";
    return cost;
}
