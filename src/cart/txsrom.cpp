// TxSROM (mapper 118): an MMC3 whose nametable page select is wired to bit 7 of the character banks
// instead of to the mirroring register, so a game picks each nametable quarter's page with its banks.
#include "cart/mmc3.h"

static void power_up(const CartSummary* summary) {
    mmc3_power_up(summary, Mmc3Nametables::by_character_banks);
}

const MapperBoard txsrom_board = {.descriptor = {118},
                                  .power_up = power_up,
                                  .scanline = mmc3_scanline,
                                  .state_fields = mmc3_state_fields,
                                  .after_state_load = mmc3_after_state_load,
                                  .cycles_until_interrupt = mmc3_cycles_until_interrupt,
                                  .interrupt_line = mmc3_interrupt_line};
