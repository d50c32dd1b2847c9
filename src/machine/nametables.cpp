// The four nametable slots of the PPU's address space and the 1 KB pages of nametable memory each shows,
// by mirroring mode or by the pages a board chooses.
#include <algorithm>

#include "machine/machine.h"
#include "machine/ppu.h"

uint8_t* nametable_slots[4];
int32_t ppu_mirroring_mode;

// Which 1 KB page of nametable memory ($2000 + 0x400 * n) each of the four slots shows.
static constexpr int slot_pages[5][4] = {
    {0, 0, 1, 1},  // horizontal: $2000 = $2400, $2800 = $2C00
    {0, 1, 0, 1},  // vertical: $2000 = $2800, $2400 = $2C00
    {0, 0, 0, 0},  // single screen, lower
    {1, 1, 1, 1},  // single screen, upper
    {0, 1, 2, 3},  // four screens: the cartridge supplies the other 2 KB
};

void ppu_set_mirroring(int32_t mode) {
    ppu_mirroring_mode = mode;
    if (mode < 0 || mode > MIRRORING_FOUR_SCREEN || PpuSpace == nullptr) {
        return;  // a code above 4 is remembered but leaves the slots as they were
    }
    for (int slot = 0; slot < 4; slot++) {
        nametable_slots[slot] = PpuSpace + 0x2000 + 0x400 * slot_pages[mode][slot];
    }
}

int32_t ppu_set_nametable_pages(const int pages[4]) {
    for (int32_t mode = MIRRORING_HORIZONTAL; mode <= MIRRORING_SINGLE_2400; mode++) {
        if (std::equal(pages, pages + 4, slot_pages[mode])) {
            ppu_set_mirroring(mode);
            return mode;
        }
    }
    if (PpuSpace != nullptr) {
        uint8_t* memories[4];
        for (int slot = 0; slot < 4; slot++) memories[slot] = PpuSpace + 0x2000 + 0x400 * (pages[slot] & 1);
        ppu_set_nametable_memory(memories);
    }
    ppu_mirroring_mode = MIRRORING_BY_BOARD;
    return MIRRORING_BY_BOARD;
}

void ppu_set_nametable_memory(uint8_t* const memories[4]) {
    ppu_mirroring_mode = MIRRORING_BY_BOARD;
    std::copy(memories, memories + 4, nametable_slots);
}
