// A small synthetic machine for the renderer tests: the shared memories and a frame buffer of its own,
// bound to the renderer for the length of one test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "machine/machine.h"
#include "machine/ppu.h"
#include "machine/renderer.h"
#include "memory_fixture.h"

class RendererTest : public MemoryFixture {
protected:
    static constexpr uint8_t UNTOUCHED = 0xEE;  // never a value the renderer writes

    FrameBuffer frame{};

    void SetUp() override {
        MemoryFixture::SetUp();
        renderer_bind(&frame, cpu_space.data(), ppu_space.data(), sprite_ram.data());
        fill_frame(UNTOUCHED);
        // Sprites start below the picture, where they are never drawn.
        for (int number = 0; number < 64; number++) sprite_ram[number * 4] = 0xF8;
    }
    void TearDown() override {
        renderer_unbind();
        MemoryFixture::TearDown();
    }

    void set_control(uint8_t value) { cpu_space[0x2000] = value; }
    void set_mask(uint8_t value) { cpu_space[0x2001] = value; }
    void fill_frame(uint8_t value) { std::fill(std::begin(frame.pixels), std::end(frame.pixels), value); }
    uint8_t pixel(int x, int line) const { return frame.pixels[line * 256 + x]; }

    // Writes one pattern row from eight colours 0-3, left to right.
    void set_pattern_row(int address, int row, const int (&colours)[8]) {
        uint8_t plane0 = 0, plane1 = 0;
        for (int p = 0; p < 8; p++) {
            plane0 |= static_cast<uint8_t>((colours[p] & 1) << (7 - p));
            plane1 |= static_cast<uint8_t>(((colours[p] >> 1) & 1) << (7 - p));
        }
        ppu_space[address + row] = plane0;
        ppu_space[address + row + 8] = plane1;
    }
    void set_solid_tile(int address, int colour) {
        int colours[8];
        std::fill(std::begin(colours), std::end(colours), colour);
        for (int row = 0; row < 8; row++) set_pattern_row(address, row, colours);
    }
    void set_sprite(int number, int y, int tile, int attributes, int x) {
        sprite_ram[number * 4 + 0] = static_cast<uint8_t>(y);
        sprite_ram[number * 4 + 1] = static_cast<uint8_t>(tile);
        sprite_ram[number * 4 + 2] = static_cast<uint8_t>(attributes);
        sprite_ram[number * 4 + 3] = static_cast<uint8_t>(x);
    }
};
