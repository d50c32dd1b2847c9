// Mapper 140, Jaleco's JF-11 and JF-14: one register at $6000-$7FFF (the board has no work RAM there),
// bits 4-5 the 32 KB program bank and bits 0-3 the 8 KB character bank.
#include "cart/mapper.h"

static void write_banks(int32_t, int32_t, int32_t value) {
    prg32k_8000((value >> 4) & 0x03);
    chr8k_0000(value & 0x0F);
}

static void power_up(const CartSummary* summary) {
    set_page_write_handlers(6, 7, write_banks);
    power_up_first_32k(summary);
}

const MapperBoard jaleco_jf11_board = {.descriptor = {140}, .power_up = power_up};
