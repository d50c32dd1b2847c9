// The interpreter's speed on a game-like instruction mix, run in scanline budgets as the machine runs it,
// with every data access going through a one-entry handler list to a bus that mirrors RAM.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "cpu/cpu.h"

namespace {

constexpr uint32_t CYCLES_PER_LINE = 113;
constexpr int LINES_PER_FRAME = 262;
constexpr int HEADER_SIZE = 16;
constexpr int PROGRAM_SIZE = 0x8000;

std::vector<uint8_t> memory(0x10000);

// RAM below $2000 mirrors its first 2 KB; the program ROM above $8000 ignores writes.
uint32_t bus_read(uint32_t address, const ReadHandlerEntry*) {
    return address < 0x2000 ? memory[address & 0x07FF] : memory[address];
}

void bus_write(uint32_t address, uint32_t value, const WriteHandlerEntry*) {
    if (address < 0x2000) {
        memory[address & 0x07FF] = static_cast<uint8_t>(value);
    } else if (address < 0x8000) {
        memory[address] = static_cast<uint8_t>(value);
    }
}

const ReadHandlerEntry read_list[] = {{0x0000, 0xFFFF, bus_read, nullptr},
                                      {0xFFFFFFFF, 0xFFFFFFFF, nullptr, nullptr}};
const WriteHandlerEntry write_list[] = {{0x0000, 0xFFFF, bus_write, nullptr},
                                        {0xFFFFFFFF, 0xFFFFFFFF, nullptr, nullptr}};

bool power_on() {
    std::ifstream file(TARNWICK_INSTRUCTION_MIX, std::ios::binary);
    std::vector<uint8_t> image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (image.size() < static_cast<size_t>(HEADER_SIZE + PROGRAM_SIZE)) return false;
    std::fill(memory.begin(), memory.end(), 0);
    std::copy_n(image.begin() + HEADER_SIZE, PROGRAM_SIZE, memory.begin() + 0x8000);
    CpuContext context{};
    context.memory = memory.data();
    context.read_handlers = read_list;
    context.write_handlers = write_list;
    cpu_set_context(&context);
    cpu_reset();
    return true;
}

// The mix's cycles per instruction, counted by running it one instruction at a time: the smallest budget
// that runs anything runs exactly one instruction.
double cycles_per_instruction(int instructions) {
    cpu_elapsed_ticks(1);
    for (int count = 0; count < instructions; count++) {
        uint32_t before = cpu_elapsed_ticks(0);
        for (uint32_t budget = 2; cpu_elapsed_ticks(0) == before; budget++) cpu_exec(budget);
    }
    return static_cast<double>(cpu_elapsed_ticks(1)) / instructions;
}

void InstructionMixInScanlineBudgets(benchmark::State& state) {
    if (!power_on()) {
        state.SkipWithError("the instruction-mix program was not assembled");
        return;
    }
    double average_cost = cycles_per_instruction(1000000);
    cpu_elapsed_ticks(1);
    for (auto _ : state) {
        for (int line = 0; line < LINES_PER_FRAME; line++) {
            if (cpu_exec(CYCLES_PER_LINE) != CPU_OUT_OF_CYCLES) {
                state.SkipWithError("the program stopped on an undefined opcode");
                return;
            }
        }
    }
    double instructions = cpu_elapsed_ticks(1) / average_cost;
    state.counters["instructions_per_second"] = benchmark::Counter(instructions, benchmark::Counter::kIsRate);
    state.counters["cycles_per_instruction"] = average_cost;
    state.SetItemsProcessed(static_cast<int64_t>(instructions));
}
BENCHMARK(InstructionMixInScanlineBudgets)->Unit(benchmark::kMicrosecond);

}  // namespace
