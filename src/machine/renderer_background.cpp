// The background pass: the nametables drawn band by band. A band is the run of lines that share one row
// of tiles, so each tile's number and attribute are looked up once for all its lines.
#include <algorithm>
#include <cstring>

#include "machine/ppu.h"
#include "machine/renderer_bindings.h"

namespace {

constexpr int TILE_ROWS = 30;
constexpr int ATTRIBUTE_TABLE = 960;
constexpr int TILE_COLUMNS_DRAWN = 33;  // 32 visible plus the one the fine scroll pulls in

int tile_palette_bits(const uint8_t* table, int tile_row, int tile_column) {
    uint8_t attribute = table[ATTRIBUTE_TABLE + (tile_row >> 2) * 8 + (tile_column >> 2)];
    int shift = (tile_row & 2) * 2 + (tile_column & 2);
    return ((attribute >> shift) & 3) * 4;
}

// Palette 0 colour 0 is the only transparent value: colour 0 of palettes 1-3 shows the backdrop but
// still covers the sprites behind the background.
inline void put_pixel(uint8_t* pixel, int colour, int palette_bits) {
    int value = colour + palette_bits;
    if (value != 0) *pixel = static_cast<uint8_t>(value);
}

void draw_tile_row(uint8_t* line_pixels, int x, PatternRow row, int palette_bits) {
    if (x >= 0 && x <= FRAME_WIDTH - 8) {
        uint8_t* out = line_pixels + x;
        for (int pair = 0; pair < 4; pair++) {
            int shift = 6 - 2 * pair;
            put_pixel(out + 2 * pair, (row.even >> shift) & 3, palette_bits);
            put_pixel(out + 2 * pair + 1, (row.odd >> shift) & 3, palette_bits);
        }
        return;
    }
    // The first and the 33rd tile column stick out of the line when the fine scroll is not 0.
    int from = std::max(0, -x);
    int to = std::min(8, FRAME_WIDTH - x);
    for (int pixel = from; pixel < to; pixel++) {
        put_pixel(line_pixels + x + pixel, pattern_colour(row, pixel), palette_bits);
    }
}

struct Band {
    int line;         // first frame line of the band
    int height;       // 1-8 lines
    int pattern_row;  // the tiles' row drawn on the band's first line
    int tile_row;     // 0-31 of the nametable
};

void draw_band(const Band& band, int nametable, int scroll_x, const uint8_t* patterns) {
    const uint8_t* table = nametable_slots[nametable];
    int tile_column = scroll_x >> 3;
    int fine_x = scroll_x & 7;
    for (int column = 0; column < TILE_COLUMNS_DRAWN; column++) {
        if (tile_column == 32) {
            tile_column = 0;
            table = nametable_slots[nametable ^ 1];  // the horizontally adjacent nametable
        }
        uint8_t tile = table[band.tile_row * 32 + tile_column];
        int palette_bits = tile_palette_bits(table, band.tile_row, tile_column);
        const uint8_t* pattern = patterns + tile * 16 + band.pattern_row;
        int x = 8 * column - fine_x;
        for (int row = 0; row < band.height; row++) {
            uint8_t plane0 = pattern[row];
            uint8_t plane1 = pattern[row + 8];
            if (palette_bits == 0 && (plane0 | plane1) == 0) continue;
            draw_tile_row(frame_row(band.line + row), x, interleave_planes(plane0, plane1), palette_bits);
        }
        tile_column++;
    }
}

}  // namespace

void render_background(int first, int end, int scroll_x, int scroll_y) {
    if (!clip_lines(first, end)) {
        return;
    }
    if ((ppu_mask() & MASK_BACKGROUND_ON) == 0) {
        // The behind-sprites already drawn in these lines go with it; the front pass still draws.
        std::memset(frame_row(first), 0, static_cast<size_t>(end - first) * FRAME_WIDTH);
        return;
    }
    scroll_x &= 0xFF;
    scroll_y &= 0xFF;
    uint8_t control = ppu_control();
    const uint8_t* patterns =
        renderer_bindings.ppu_space + ((control & CONTROL_BACKGROUND_PATTERNS_HIGH) ? 0x1000 : 0);
    int nametable = control & 3;
    int v = first + scroll_y;
    Band band{first, std::min(8 - (v & 7), end - first), v & 7, v >> 3};
    while (band.line < end) {
        if (band.tile_row >= TILE_ROWS) {
            // Scrolled past the bottom: on with the vertically adjacent nametable for the rest of the call.
            band.tile_row -= TILE_ROWS;
            nametable = (nametable + 2) & 3;
        }
        draw_band(band, nametable, scroll_x, patterns);
        band.line += band.height;
        band.tile_row++;
        band.pattern_row = 0;
        band.height = std::min(end - band.line, 8);
    }
}
