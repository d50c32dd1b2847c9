// What the renderer draws from and into, shared by its background and sprite passes.
#pragma once

#include <cstdint>

#include "machine/renderer.h"

struct RendererBindings {
    FrameBuffer* frame = nullptr;
    uint8_t* cpu_space = nullptr;  // for the $2000 control and $2001 mask shadows
    uint8_t* ppu_space = nullptr;  // pattern tables at $0000 and $1000
    uint8_t* sprite_ram = nullptr;
};

extern RendererBindings renderer_bindings;

constexpr int FRAME_WIDTH = 256;
constexpr int FRAME_HEIGHT = 240;

constexpr uint8_t CONTROL_SPRITE_PATTERNS_HIGH = 0x08;
constexpr uint8_t CONTROL_BACKGROUND_PATTERNS_HIGH = 0x10;
constexpr uint8_t CONTROL_SPRITES_16_HIGH = 0x20;
constexpr uint8_t MASK_BACKGROUND_ON = 0x08;
constexpr uint8_t MASK_SPRITES_ON = 0x10;

inline uint8_t ppu_control() { return renderer_bindings.cpu_space[0x2000]; }
inline uint8_t ppu_mask() { return renderer_bindings.cpu_space[0x2001]; }

inline uint8_t* frame_row(int line) { return renderer_bindings.frame->pixels + line * FRAME_WIDTH; }

// One pattern row with its two planes interleaved, so that each pixel's colour is one shift and mask
// away: `even` holds pixels 0, 2, 4, 6 and `odd` pixels 1, 3, 5, 7, two bits each from the top down.
struct PatternRow {
    uint8_t even;
    uint8_t odd;
};

inline PatternRow interleave_planes(uint8_t plane0, uint8_t plane1) {
    return {static_cast<uint8_t>(((plane0 >> 1) & 0x55) | (plane1 & 0xAA)),
            static_cast<uint8_t>((plane0 & 0x55) | ((plane1 << 1) & 0xAA))};
}

// Colour 0-3 of pixel 0-7 (left to right) of an interleaved row.
inline int pattern_colour(PatternRow row, int pixel) {
    uint8_t pair = (pixel & 1) ? row.odd : row.even;
    return (pair >> (6 - 2 * (pixel >> 1))) & 3;
}

// Keeps a band request within the 240 lines of the frame; false when there is nothing to draw (or the
// renderer is not bound to a machine).
bool clip_lines(int& first, int& end);
