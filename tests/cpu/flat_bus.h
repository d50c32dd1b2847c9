// A flat 64 KB RAM behind one-entry handler lists like the machine's, recording every data access.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "cpu/cpu.h"

struct BusAccess {
    char kind;  // 'r' or 'w'
    uint16_t address;
    uint8_t value;
    bool operator==(const BusAccess&) const = default;
};

void PrintTo(const BusAccess& access, std::ostream* stream);

// The six registers another processor's record of an instruction gives: a trace line, a test vector.
struct RegisterSnapshot {
    uint16_t pc;
    uint8_t s, a, x, y, p;
};

// `context` with the snapshot's registers in place of its own.
CpuContext with_registers(CpuContext context, const RegisterSnapshot& registers);
// Whether our registers are the recorded ones, P compared without the bits of `ignored_status`.
bool same_registers(const CpuContext& ours, const RegisterSnapshot& recorded, uint8_t ignored_status = 0);
// "pc C002/C002 s FD/FD a 00/01 ...": each register as ours/recorded, for a failure message.
std::string registers_side_by_side(const CpuContext& ours, const RegisterSnapshot& recorded);

struct FlatBus {
    std::vector<uint8_t> memory = std::vector<uint8_t>(0x10000);
    std::vector<BusAccess> accesses;
    ReadHandlerEntry read_list[2];
    WriteHandlerEntry write_list[2];

    FlatBus();
    // The lists point back at this bus, so it stays where it was made.
    FlatBus(const FlatBus&) = delete;
    FlatBus& operator=(const FlatBus&) = delete;
    // Zero memory and forget the recorded accesses.
    void clear();
    void load(uint16_t address, std::initializer_list<uint8_t> bytes);
    void set_word(uint16_t address, uint16_t value);
    // A context on this bus with the given registers and the power-on stack pointer.
    CpuContext context(uint16_t pc, uint8_t p = 0x20);
};

// Each test starts from a CPU wired to a fresh flat bus.
class CpuTest : public ::testing::Test {
protected:
    FlatBus bus;

    // Installs `context` as the CPU's registers.
    void start(const CpuContext& context) { cpu_set_context(&context); }
    void start(uint16_t pc, uint8_t p = 0x20) { start(bus.context(pc, p)); }
    CpuContext registers() const;
    // Runs exactly the instruction at pc; returns the cycles charged. The smallest budget that ran it (the
    // instruction's base cost) goes to `smallest_budget` when it is given.
    uint32_t step(uint32_t* smallest_budget = nullptr);
};
