// The sprite passes: all 64 sprites on every line (no per-line limit, no left-column masking), drawn
// from 63 down to 0 so that the lower-numbered sprite ends on top.
#include <algorithm>

#include "machine/renderer_bindings.h"

namespace {

constexpr int SPRITE_COUNT = 64;
constexpr uint8_t ATTRIBUTE_BEHIND = 0x20;
constexpr uint8_t ATTRIBUTE_FLIP_HORIZONTAL = 0x40;
constexpr uint8_t ATTRIBUTE_FLIP_VERTICAL = 0x80;

struct Sprite {
    int y;
    uint8_t tile;
    uint8_t attributes;
    int x;
};

void draw_sprite_row(uint8_t* line_pixels, const Sprite& sprite, PatternRow row) {
    int palette_bits = 16 + (sprite.attributes & 3) * 4;
    bool flipped = (sprite.attributes & ATTRIBUTE_FLIP_HORIZONTAL) != 0;
    for (int pixel = 0; pixel < 8; pixel++) {
        int colour = pattern_colour(row, pixel);
        int column = sprite.x + (flipped ? 7 - pixel : pixel);
        if (colour != 0 && column < FRAME_WIDTH) {
            line_pixels[column] = static_cast<uint8_t>(palette_bits + colour);
        }
    }
}

}  // namespace

void render_sprites(int first, int end, int pass) {
    if (!clip_lines(first, end) || (ppu_mask() & MASK_SPRITES_ON) == 0) {
        return;
    }
    uint8_t control = ppu_control();
    int height = (control & CONTROL_SPRITES_16_HIGH) ? 16 : 8;
    int base = (control & CONTROL_SPRITE_PATTERNS_HIGH) ? 0x1000 : 0;
    uint8_t wanted = pass != 0 ? ATTRIBUTE_BEHIND : 0;
    const uint8_t* ppu_space = renderer_bindings.ppu_space;
    for (int number = SPRITE_COUNT - 1; number >= 0; number--) {
        const uint8_t* entry = renderer_bindings.sprite_ram + 4 * number;
        Sprite sprite{entry[0], entry[1], entry[2], entry[3]};
        if ((sprite.attributes & ATTRIBUTE_BEHIND) != wanted) continue;
        int row_first = std::max(0, first - sprite.y);
        int row_end = std::min(height, end - sprite.y);
        if (row_first >= row_end) continue;
        // 8 x 16 sprites choose their pattern table with bit 0 of the tile number; the top half is the
        // even tile of the pair and the bottom half the odd one.
        const uint8_t* pattern = height == 16
                                     ? ppu_space + (sprite.tile & 1) * 0x1000 + (sprite.tile >> 1) * 32
                                     : ppu_space + base + sprite.tile * 16;
        bool flipped = (sprite.attributes & ATTRIBUTE_FLIP_VERTICAL) != 0;
        for (int row = row_first; row < row_end; row++) {
            int source_row = flipped ? height - 1 - row : row;
            const uint8_t* planes = pattern + (source_row & 8) * 2 + (source_row & 7);
            if ((planes[0] | planes[8]) == 0) continue;
            draw_sprite_row(frame_row(sprite.y + row), sprite, interleave_planes(planes[0], planes[8]));
        }
    }
}
