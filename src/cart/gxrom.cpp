// GxROM (mapper 66): one register at $8000-$FFFF whose bits 4-5 select a 32 KB program bank and bits 0-1
// an 8 KB character bank; the nametable arrangement is wired on the board.
#include "cart/mapper.h"

static void write_banks(int32_t, int32_t, int32_t value) {
    prg32k_8000((value >> 4) & 0x03);
    chr8k_0000(value & 0x03);
}

static void power_up(const CartSummary* summary) {
    set_page_write_handlers(8, 15, write_banks);
    power_up_first_32k(summary);
}

const MapperBoard gxrom_board = {.descriptor = {66}, .power_up = power_up};
