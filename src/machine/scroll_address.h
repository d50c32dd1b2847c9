// The picture unit's scroll address, as the console keeps it in its current and temporary VRAM
// addresses: bits 0-4 the tile column, 5-9 the tile row, 10-11 the nametable, 12-14 the pattern row
// (fine Y). $2005 and $2006 writes build the temporary address; the frame starts from it, each line
// takes its horizontal part again, and the current address moves down a line at the end of each line.
#pragma once

#include <cstdint>

constexpr uint16_t SCROLL_TILE_COLUMN = 0x001F;
constexpr uint16_t SCROLL_TILE_ROW = 0x03E0;
constexpr uint16_t SCROLL_NAMETABLE = 0x0C00;
constexpr uint16_t SCROLL_NAMETABLE_X = 0x0400;
constexpr uint16_t SCROLL_NAMETABLE_Y = 0x0800;
constexpr uint16_t SCROLL_FINE_Y = 0x7000;
// What each line start copies from the temporary address.
constexpr uint16_t SCROLL_HORIZONTAL = SCROLL_TILE_COLUMN | SCROLL_NAMETABLE_X;
constexpr uint16_t SCROLL_VERTICAL = SCROLL_TILE_ROW | SCROLL_NAMETABLE_Y | SCROLL_FINE_Y;

constexpr int SCROLL_TILE_ROW_SHIFT = 5;
constexpr int SCROLL_NAMETABLE_SHIFT = 10;
constexpr int SCROLL_FINE_Y_SHIFT = 12;

// Tile row 29 is the last of a nametable: after it the picture goes on at row 0 of the nametable below.
// Rows 30 and 31 (the attribute bytes read as tiles) are only reached by setting them; after row 31 the
// picture goes on at row 0 of the same nametable.
constexpr int LAST_TILE_ROW = 29;
constexpr int TILE_ROW_LIMIT = 31;

inline uint16_t next_line_address(uint16_t address) {
    if ((address & SCROLL_FINE_Y) != SCROLL_FINE_Y) {
        return static_cast<uint16_t>(address + (1 << SCROLL_FINE_Y_SHIFT));
    }
    address &= static_cast<uint16_t>(~SCROLL_FINE_Y);
    int tile_row = (address & SCROLL_TILE_ROW) >> SCROLL_TILE_ROW_SHIFT;
    if (tile_row == LAST_TILE_ROW) {
        tile_row = 0;
        address ^= SCROLL_NAMETABLE_Y;
    } else if (tile_row == TILE_ROW_LIMIT) {
        tile_row = 0;
    } else {
        tile_row++;
    }
    return static_cast<uint16_t>((address & ~SCROLL_TILE_ROW) | tile_row << SCROLL_TILE_ROW_SHIFT);
}

// The address `lines` lines further down, counted at once: a band's end is asked for at every register
// write during the picture, and a game that writes on every line keeps its band open for the whole frame.
// Rows 0-29 of the two nametables above each other make a loop of 480 lines; from row 30 or 31 the
// address first runs to the end of row 31 and joins that loop at row 0 of the same nametable.
inline uint16_t address_after_lines(uint16_t address, int lines) {
    constexpr int LINES_PER_ROW = 8;
    constexpr int NAMETABLE_LINES = (LAST_TILE_ROW + 1) * LINES_PER_ROW;
    int fine_y = (address & SCROLL_FINE_Y) >> SCROLL_FINE_Y_SHIFT;
    int tile_row = (address & SCROLL_TILE_ROW) >> SCROLL_TILE_ROW_SHIFT;
    int lower_nametable = (address & SCROLL_NAMETABLE_Y) ? 1 : 0;
    int position = tile_row * LINES_PER_ROW + fine_y;
    if (tile_row > LAST_TILE_ROW) {
        int before_wrap = (TILE_ROW_LIMIT + 1) * LINES_PER_ROW - position;
        if (lines < before_wrap) {
            position += lines;
            lines = 0;
        } else {
            position = 0;
            lines -= before_wrap;
        }
    }
    if (lines > 0) {
        int loop_position = (lower_nametable * NAMETABLE_LINES + position + lines) % (2 * NAMETABLE_LINES);
        lower_nametable = loop_position / NAMETABLE_LINES;
        position = loop_position % NAMETABLE_LINES;
    }
    uint16_t horizontal = address & ~SCROLL_VERTICAL;
    return static_cast<uint16_t>(horizontal | (position % LINES_PER_ROW) << SCROLL_FINE_Y_SHIFT |
                                 (position / LINES_PER_ROW) << SCROLL_TILE_ROW_SHIFT |
                                 (lower_nametable ? SCROLL_NAMETABLE_Y : 0));
}
