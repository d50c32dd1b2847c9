// The sprite passes: all 64 sprites on every line (no per-line limit, no left-column masking); where two
// overlap, the lower-numbered sprite ends on top. The console finds the sprites of a line while it draws
// the line before, so a sprite's top row is on the line below its Y byte.
#include <algorithm>

#include "machine/renderer_bindings.h"

namespace {

constexpr int SPRITE_COUNT = 64;
constexpr uint8_t ATTRIBUTE_BEHIND = 0x20;
constexpr uint8_t ATTRIBUTE_FLIP_HORIZONTAL = 0x40;
constexpr uint8_t ATTRIBUTE_FLIP_VERTICAL = 0x80;

struct Sprite {
    int top;  // the line of the top row
    uint8_t tile;
    uint8_t attributes;
    int x;
};

// Calls draw(line_pixels, x, pixels, opaque) for each row of eight pixels of the sprites of one priority
// that lies within lines first to end - 1 and has a pixel of colour other than 0, sprite by sprite in
// the given order.
template <typename DrawRow>
void for_each_sprite_row(int first, int end, uint8_t priority, bool lowest_first, DrawRow draw) {
    uint8_t control = ppu_control();
    int height = (control & CONTROL_SPRITES_16_HIGH) ? 16 : 8;
    int base = (control & CONTROL_SPRITE_PATTERNS_HIGH) ? 0x1000 : 0;
    const uint8_t* ppu_space = renderer_bindings.ppu_space;
    for (int step = 0; step < SPRITE_COUNT; step++) {
        int number = lowest_first ? step : SPRITE_COUNT - 1 - step;
        const uint8_t* entry = renderer_bindings.sprite_ram + 4 * number;
        Sprite sprite{entry[0] + 1, entry[1], entry[2], entry[3]};
        if ((sprite.attributes & ATTRIBUTE_BEHIND) != priority) continue;
        int row_first = std::max(0, first - sprite.top);
        int row_end = std::min(height, end - sprite.top);
        if (row_first >= row_end) continue;
        // 8 x 16 sprites choose their pattern table with bit 0 of the tile number; the top half is the
        // even tile of the pair and the bottom half the odd one.
        const uint8_t* pattern = height == 16
                                     ? ppu_space + (sprite.tile & 1) * 0x1000 + (sprite.tile >> 1) * 32
                                     : ppu_space + base + sprite.tile * 16;
        bool flipped = (sprite.attributes & ATTRIBUTE_FLIP_VERTICAL) != 0;
        const uint64_t* spread = (sprite.attributes & ATTRIBUTE_FLIP_HORIZONTAL)
                                     ? plane_spreads.mirrored
                                     : plane_spreads.left_to_right;
        uint64_t palette_lanes = static_cast<uint64_t>(16 + (sprite.attributes & 3) * 4) * EVERY_LANE;
        for (int row = row_first; row < row_end; row++) {
            int source_row = flipped ? height - 1 - row : row;
            const uint8_t* planes = pattern + (source_row & 8) * 2 + (source_row & 7);
            if ((planes[0] | planes[8]) == 0) continue;
            draw(frame_row(sprite.top + row), sprite.x,
                 row_colours(spread, planes[0], planes[8]) | palette_lanes,
                 coloured_lanes(spread, planes[0], planes[8]));
        }
    }
}

}  // namespace

void render_sprites(int first, int end, int pass) {
    if (!clip_lines(first, end) || (ppu_mask() & MASK_SPRITES_ON) == 0) {
        return;
    }
    // From 63 down to 0, each over the last, so that the lower-numbered sprite ends on top.
    uint8_t priority = pass != 0 ? ATTRIBUTE_BEHIND : 0;
    for_each_sprite_row(first, end, priority, false,
                        [](uint8_t* line_pixels, int x, uint64_t pixels, uint64_t opaque) {
                            int column = clip_to_line(x, pixels, opaque);
                            if (column >= 0) blend_pixels(line_pixels + column, pixels, opaque);
                        });
}

void draw_sprites_into_backdrop(int first, int end) {
    if (!clip_lines(first, end) || (ppu_mask() & MASK_SPRITES_ON) == 0) {
        return;
    }
    // Only pixels still at 0 take a sprite's colour, so the first sprite to reach a pixel keeps it: from 0
    // up to 63, the lower-numbered sprite ends on top, as when drawn from 63 down beneath the background.
    for_each_sprite_row(first, end, ATTRIBUTE_BEHIND, true,
                        [](uint8_t* line_pixels, int x, uint64_t pixels, uint64_t opaque) {
                            int column = clip_to_line(x, pixels, opaque);
                            if (column < 0) return;
                            uint64_t under = load_pixels(line_pixels + column);
                            uint64_t drawn = opaque & zero_lanes(under);
                            store_pixels(line_pixels + column, (under & ~drawn) | (pixels & drawn));
                        });
}
