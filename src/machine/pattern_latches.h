// Boards whose character banks follow the tiles the picture unit fetches (MMC2, MMC4): fetching the upper
// plane of tile $FD or $FE from a pattern table switches that table to the bank the board keeps for that
// tile. The board fills this record and sets `active`; the renderer then takes each background tile's
// patterns from the bank its latch selects at that moment and moves the latches as the console's fetches
// do, line by line: the line's background tiles left to right, then the patterns of the next line's
// sprites.
#pragma once

#include <cstdint>

struct PatternLatches {
    bool active;
    bool first_table_row0_only;  // MMC2: the latch of the table at $0000 moves on the tile's row 0 only
    uint8_t latch[2];            // per pattern table: 0 after tile $FD, 1 after tile $FE
    const uint8_t* banks[2][2];  // [table][latch]: 4 KB of pattern bytes, or null (then nothing changes)
};

extern PatternLatches pattern_latches;

// The fetch of row `row` of tile `tile`'s upper plane from pattern table `table` (0 or 1).
inline void pattern_latch_fetch(int table, uint8_t tile, int row) {
    if ((tile == 0xFD || tile == 0xFE) &&
        (table == 1 || row == 0 || !pattern_latches.first_table_row0_only)) {
        pattern_latches.latch[table] = static_cast<uint8_t>(tile - 0xFD);
    }
}

// Copies the banks the latches select into the pattern tables of PpuSpace, where the sprites, $2007 reads
// and save states find them.
void pattern_latches_show();
