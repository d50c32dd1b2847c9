// Test fixture: the machine's three memories (the CPU's and the PPU's address spaces and sprite memory) as
// vectors the test owns, which the machine's pointers name while the test runs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "machine/machine.h"

class MemoryFixture : public ::testing::Test {
protected:
    // Every byte starts as `fill`, so that a test can tell the bytes the code wrote from the others.
    explicit MemoryFixture(uint8_t fill = 0) : fill(fill) {}

    // Fills the memories afresh, so that a table of cases can start each case from clean memories.
    void SetUp() override {
        cpu_space.assign(CPU_SPACE_SIZE, fill);
        ppu_space.assign(PPU_SPACE_SIZE, fill);
        sprite_ram.assign(SPRITE_RAM_SIZE, fill);
        CpuSpace = cpu_space.data();
        PpuSpace = ppu_space.data();
        SpriteRam = sprite_ram.data();
    }

    void TearDown() override {
        CpuSpace = nullptr;
        PpuSpace = nullptr;
        SpriteRam = nullptr;
    }

    std::vector<uint8_t> cpu_space;
    std::vector<uint8_t> ppu_space;
    std::vector<uint8_t> sprite_ram;

private:
    uint8_t fill;
};
