// Frames of sound per second with every channel playing.
#include <benchmark/benchmark.h>

#include <vector>

#include "machine/machine.h"
#include "sound/apu.h"

namespace {

void BM_ApuFrame(benchmark::State& state) {
    std::vector<uint8_t> memory(CPU_SPACE_SIZE, 0x5A);
    uint8_t* saved_cpu_space = CpuSpace;
    CpuSpace = memory.data();
    machine_cycles = 0;
    Apu* apu = apu_create(SAMPLE_RATE, 60, 8);
    // Short periods make the inner stepping loops run several times a sample: the costly case.
    const std::pair<uint32_t, uint8_t> writes[] = {
        {0x4015, 0x1F}, {0x4000, 0x3F}, {0x4001, 0x00}, {0x4002, 0x08}, {0x4003, 0x00},  // pulse, timer 8
        {0x4004, 0xBF}, {0x4005, 0x00}, {0x4006, 0xFD}, {0x4007, 0x00},                  // pulse, 440 Hz
        {0x4008, 0xFF}, {0x400A, 0x10}, {0x400B, 0x00},                                  // triangle
        {0x400C, 0x3F}, {0x400E, 0x00}, {0x400F, 0x00},                                  // noise, fastest
        {0x4010, 0x4F}, {0x4012, 0x00}, {0x4013, 0xFF}, {0x4015, 0x1F},                  // looping sample
    };
    for (const auto& [address, value] : writes) apu_write(address, value);
    std::vector<uint8_t> buffer(SAMPLES_PER_FRAME);
    for (auto _ : state) {
        machine_cycles += CYCLES_PER_LINE * 262;
        apu_process(buffer.data(), SAMPLES_PER_FRAME);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    apu_destroy(apu);
    CpuSpace = saved_cpu_space;
}
BENCHMARK(BM_ApuFrame);

}  // namespace

BENCHMARK_MAIN();
