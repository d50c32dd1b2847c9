// Mapper 113, the NINA-03/06 board as the multicarts use it: one register, written at any address of
// $4100-$5FFF with A8 set and A13 clear ($4100-$41FF, $4300-$43FF, ...): bits 3-5 the 32 KB program bank,
// bits 0-2 and 6 the 8 KB character bank (bit 6 as its fourth bit), bit 7 vertical (1) or horizontal (0).
#include "cart/mapper.h"

static void write_register(int32_t, int32_t address, int32_t value) {
    if ((address & 0xE100) != 0x4100) {
        return;
    }
    prg32k_8000((value >> 3) & 0x07);
    chr8k_0000((value & 0x07) | ((value >> 3) & 0x08));
    if (value & 0x80) {
        mirror_vertical();
    } else {
        mirror_horizontal();
    }
}

static void power_up(const CartSummary* summary) {
    set_page_write_handlers(4, 5, write_register);
    power_up_first_32k(summary);
}

const MapperBoard nina0306_board = {.descriptor = {113}, .power_up = power_up};
