// The machine's memories and records as a save state sees them, filled with a known pattern.
#pragma once

#include "cpu/cpu.h"
#include "memory_fixture.h"

class StateTest : public MemoryFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // A recognisable value in every byte and field the file stores.
    void fill_known_state();

    CpuContext registers{};
};
