// A sound unit at the program's own rates (44100 Hz, 60 frames per second, 8-bit) over a private CPU
// address space, with machine_cycles at 0 as after power-on.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "machine/machine.h"
#include "sound/apu.h"

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_cpu_space = CpuSpace;
        CpuSpace = memory.data();
        machine_cycles = 0;
        // Each test starts from the program's start-up values of the two unit-wide registers.
        noise_shift = 0x4000;
        filter_memory = 0;
        apu = apu_create(44100, 60, 8);
        ASSERT_NE(apu, nullptr);
    }

    void TearDown() override {
        apu_destroy(apu);
        CpuSpace = saved_cpu_space;
    }

    // Register writes applied at once, as the queue drain would apply them.
    void apply(std::initializer_list<std::pair<uint32_t, uint8_t>> writes) {
        for (const auto& [address, value] : writes) apu_apply_write(address, value);
    }

    // One frame of 8-bit samples; machine_cycles moves on by a whole frame first, as the scheduler does.
    std::vector<uint8_t> process(int32_t count, uint32_t frame_cycles = 29606) {
        std::vector<uint8_t> buffer(static_cast<size_t>(count) * 2 + 1);
        machine_cycles += frame_cycles;
        apu_process(buffer.data(), count);
        return buffer;
    }

    std::vector<uint8_t> memory = std::vector<uint8_t>(0x10000);
    uint8_t* saved_cpu_space = nullptr;
    Apu* apu = nullptr;
};
