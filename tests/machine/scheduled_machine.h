// Test fixture: the machine's memories with a frame buffer and a sound buffer, so that the scheduler's
// steps run as in the program (no frames skipped, no board hook, no key bindings).
#pragma once

#include "machine/renderer.h"
#include "machine_memory.h"
#include "shell/config.h"

class ScheduledMachine : public MachineMemory {
protected:
    std::vector<uint8_t> samples = std::vector<uint8_t>(SAMPLES_PER_FRAME * 8);

    void SetUp() override {
        MachineMemory::SetUp();
        sample_buffer = samples.data();
        ASSERT_EQ(frame_buffer_create(), 1);
        frameskip = 0;
        mapper_hooks.scanline = nullptr;
        bindings_loaded = 0;
    }

    void TearDown() override {
        frame_buffer_destroy();
        sample_buffer = nullptr;
        mapper_hooks.scanline = nullptr;
        MachineMemory::TearDown();
    }

    static uint8_t pixel(int x, int line) { return frame_buffer->pixels[line * 256 + x]; }
};
