// The MMC3 chip, shared by the boards built around it: mapper 4 itself, and TxSROM (mapper 118), whose
// character bank numbers also choose the nametable page of each quarter of the nametable space.
#pragma once

#include "cart/mapper.h"

enum class Mmc3Nametables {
    by_mirroring_register,  // $A000 chooses horizontal or vertical
    by_character_banks,     // bit 7 of the bank of the matching pattern kilobyte picks the page
};

void mmc3_power_up(const CartSummary* summary, Mmc3Nametables nametables);
int32_t mmc3_scanline(int32_t line, int32_t ppu_mask);
void mmc3_after_state_load();
bool mmc3_interrupt_line(uint32_t now);
uint32_t mmc3_cycles_until_interrupt(uint32_t now);
extern const MapperField mmc3_state_fields[15];

// A board built on the MMC3, its nametables wired as `nametables` says: mapper 4 and TxSROM differ in
// nothing else.
template <Mmc3Nametables nametables>
constexpr MapperBoard mmc3_family_board(int32_t mapper) {
    return {.descriptor = {mapper},
            .power_up = [](const CartSummary* summary) { mmc3_power_up(summary, nametables); },
            .scanline = mmc3_scanline,
            .state_fields = mmc3_state_fields,
            .after_state_load = mmc3_after_state_load,
            .cycles_until_interrupt = mmc3_cycles_until_interrupt,
            .interrupt_line = mmc3_interrupt_line};
}
