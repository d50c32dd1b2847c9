// NROM (mapper 0): 16 or 32 KB of program ROM and 8 KB of character ROM or RAM wired straight to the
// console. It has no register, so writes to $8000-$FFFF go nowhere.
#include "cart/mapper.h"

// A 16 KB image shows the same bytes at $C000 as at $8000, because bank -1 is then bank 0.
static void power_up(const CartSummary* summary) {
    prg16k_8000(0);
    prg16k_c000(-1);
    chr_power_up(summary);
    mirror_from_header(summary);
}

const MapperBoard nrom_board = {.descriptor = {0}, .power_up = power_up};
