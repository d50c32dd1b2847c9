// The machine's memories and records as a save state sees them, filled with a known pattern.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "cpu/cpu.h"

class StateTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A recognisable value in every byte and field the file stores.
    void fill_known_state();

    std::vector<uint8_t> cpu_space;
    std::vector<uint8_t> ppu_space;
    std::vector<uint8_t> sprite_ram;
    CpuContext registers{};
};
