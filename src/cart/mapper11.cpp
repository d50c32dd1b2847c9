// Mapper 11 (the Color Dreams board): one register at $8000-$FFFF whose low bits select a 32 KB
// program bank and whose high four bits select an 8 KB character bank.
#include "cart/mapper.h"

static void write_banks(int32_t, int32_t, int32_t value) {
    prg32k_8000(value & 0x0F);
    chr8k_0000(value >> 4);
}

static void power_up(const CartSummary* summary) {
    set_page_write_handlers(8, 15, write_banks);
    power_up_first_32k(summary);
}

const MapperBoard mapper11_board = {.descriptor = {11}, .power_up = power_up};
