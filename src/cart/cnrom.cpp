// CNROM (mapper 3): fixed program ROM like NROM, and any write to $8000-$FFFF selects the 8 KB
// character bank.
#include "cart/mapper.h"

static void write_bank(int32_t, int32_t, int32_t value) { chr8k_0000(value); }

// Character bank 0 is mapped whatever the header says; an image without character ROM copies
// nothing and keeps its pattern tables as RAM, since chr_banks is already 0.
static void power_up(const CartSummary* summary) {
    set_page_write_handlers(8, 15, write_bank);
    prg16k_8000(0);
    prg16k_c000(-1);
    chr8k_0000(0);
    mirror_from_header(summary);
}

const MapperBoard cnrom_board = {.descriptor = {3}, .power_up = power_up};
