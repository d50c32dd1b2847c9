// Mapper 78, Irem's 74161 boards: one register at $8000-$FFFF, bits 0-2 the 16 KB program bank at $8000
// (the last one fixed at $C000), bits 4-7 the 8 KB character bank, and bit 3 the nametables: Holy Diver's
// board (IF-12) switches between horizontal (0) and vertical (1), Cosmo Carrier's (JF-16) between the
// lower (0) and upper (1) single screen. An NES 2.0 header names the board (submapper 3 Holy Diver, 1
// Cosmo Carrier); an iNES header marks Holy Diver's with the four-screen bit.
#include "cart/cart.h"
#include "cart/mapper.h"

namespace {

bool switches_horizontal_vertical = false;

}  // namespace

static void write_banks(int32_t, int32_t, int32_t value) {
    prg16k_8000(value & 0x07);
    chr8k_0000(value >> 4);
    bool bit3 = (value & 0x08) != 0;
    if (switches_horizontal_vertical) {
        bit3 ? mirror_vertical() : mirror_horizontal();
    } else {
        mirror_single_screen(bit3);
    }
}

static void power_up(const CartSummary* summary) {
    if (cartridge_info.submapper == 1 || cartridge_info.submapper == 3) {
        switches_horizontal_vertical = cartridge_info.submapper == 3;
    } else {
        switches_horizontal_vertical = (summary->header_byte6 & 0x08) != 0;
    }
    set_page_write_handlers(8, 15, write_banks);
    nrom_board.power_up(summary);  // the first bank at $8000, the last at $C000
}

const MapperBoard irem74161_board = {.descriptor = {78}, .power_up = power_up};
