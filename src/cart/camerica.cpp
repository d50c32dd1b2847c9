// Mapper 71, Camerica's BF9093 and BF9097: writes to $C000-$FFFF select the 16 KB program bank at $8000,
// the last one fixed at $C000; the pattern tables are 8 KB of RAM. The BF9097 of Fire Hawk adds a
// register at $8000-$9FFF whose bit 4 picks the lower (0) or upper (1) single screen. An NES 2.0 header
// names that board (submapper 1); with an iNES header the register answers at $9000-$9FFF only, where
// Fire Hawk writes it and the other games do not.
#include "cart/cart.h"
#include "cart/mapper.h"

static void write_bank(int32_t, int32_t, int32_t value) { prg16k_8000(value); }

static void write_screen(int32_t, int32_t, int32_t value) { mirror_single_screen(value & 0x10); }

static void power_up(const CartSummary* summary) {
    set_page_write_handlers(12, 15, write_bank);
    if (cartridge_info.submapper == 1) {
        set_page_write_handlers(8, 9, write_screen);
    } else if (cartridge_info.submapper == -1) {
        set_page_write_handler(9, write_screen);
    }
    nrom_board.power_up(summary);  // the first bank at $8000, the last at $C000
}

const MapperBoard camerica_board = {.descriptor = {71}, .power_up = power_up};
