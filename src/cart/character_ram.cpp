// Character RAM in banks: the 32 KB of pattern-table RAM of boards such as UNROM 512 and Action 53, of
// which the PPU sees one 8 KB bank at $0000-$1FFF.
#include <cstring>

#include "cart/cart.h"
#include "cart/mapper.h"
#include "machine/machine.h"
#include "machine/ppu.h"

constexpr size_t BANK_SIZE = 8192;
constexpr int32_t BANK_COUNT = CHARACTER_RAM_SIZE / BANK_SIZE;

uint8_t character_ram[CHARACTER_RAM_SIZE];
static uint32_t changes = 0;

uint32_t character_ram_changes() { return changes; }

void character_ram_changed() { changes++; }

static uint8_t* bank_memory(int32_t bank) { return character_ram + BANK_SIZE * (bank & (BANK_COUNT - 1)); }

void character_ram_power_up() {
    std::memset(character_ram, 0, sizeof character_ram);
    character_ram_changed();
    chr_ram_mode();
}

// The bank in view lives in PpuSpace while it is shown, so the PPU's writes need no board code.
void character_ram_switch(int32_t shown, int32_t bank) {
    if (PpuSpace == nullptr || (shown & (BANK_COUNT - 1)) == (bank & (BANK_COUNT - 1))) {
        return;
    }
    ppu_close_band();  // as a switch of character ROM: the lines drawn so far keep the old patterns
    std::memcpy(bank_memory(shown), PpuSpace, BANK_SIZE);
    std::memcpy(PpuSpace, bank_memory(bank), BANK_SIZE);
    character_ram_changed();
}
