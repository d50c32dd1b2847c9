// AOROM (mapper 7): any write to $8000-$FFFF selects a 32 KB program bank (low bits) and which
// nametable fills the screen (bit 4); the pattern tables are always RAM.
#include "cart/mapper.h"

static void write_bank(int32_t, int32_t, int32_t value) {
    prg32k_8000(value & 0x0F);
    mirror_single_screen(value & 0x10);
}

// Character ROM in an image is never copied; the header's arrangement holds until the first write.
static void power_up(const CartSummary* summary) {
    set_page_write_handlers(8, 15, write_bank);
    prg32k_8000(0);
    chr_ram_mode();
    mirror_from_header(summary);
}

const MapperBoard aorom_board = {.descriptor = {7}, .power_up = power_up};
