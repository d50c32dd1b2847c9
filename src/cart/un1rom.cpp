// Mapper 180 (UNROM wired the other way round, as in Crazy Climber): the first 16 KB stay at $8000 and
// any write to $8000-$FFFF selects the 16 KB program bank at $C000; the pattern tables are 8 KB of RAM.
#include "cart/mapper.h"

static void write_bank(int32_t, int32_t, int32_t value) { prg16k_c000(value); }

static void power_up(const CartSummary* summary) {
    set_page_write_handlers(8, 15, write_bank);
    prg16k_8000(0);
    prg16k_c000(0);
    chr_power_up(summary);
    mirror_from_header(summary);
}

const MapperBoard un1rom_board = {.descriptor = {180}, .power_up = power_up};
