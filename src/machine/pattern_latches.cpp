// The pattern-table latches of MMC2 and MMC4 boards: the banks shown in the pattern tables as the latches
// move.
#include "machine/pattern_latches.h"

#include <cstring>

#include "machine/renderer_bindings.h"

PatternLatches pattern_latches;

void pattern_latches_show() {
    uint8_t* ppu_space = renderer_bindings.ppu_space;
    for (int table = 0; table < 2; table++) {
        const uint8_t* bank = pattern_latches.banks[table][pattern_latches.latch[table]];
        if (ppu_space != nullptr && bank != nullptr) std::memcpy(ppu_space + 0x1000 * table, bank, 0x1000);
    }
}
