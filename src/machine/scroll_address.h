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

inline uint16_t address_after_lines(uint16_t address, int lines) {
    for (int line = 0; line < lines; line++) address = next_line_address(address);
    return address;
}
