// The nametable slots each mirroring mode points at.
#include <gtest/gtest.h>

#include "machine/machine.h"
#include "machine/ppu.h"
#include "memory_fixture.h"

using Nametables = MemoryFixture;

TEST_F(Nametables, EachMirroringModePointsTheFourSlots) {
    struct Case {
        int mode;
        int pages[4];
    } cases[] = {
        {MIRRORING_HORIZONTAL, {0, 0, 1, 1}},  {MIRRORING_VERTICAL, {0, 1, 0, 1}},
        {MIRRORING_SINGLE_2000, {0, 0, 0, 0}}, {MIRRORING_SINGLE_2400, {1, 1, 1, 1}},
        {MIRRORING_FOUR_SCREEN, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        ppu_set_mirroring(c.mode);
        EXPECT_EQ(ppu_mirroring_mode, c.mode);
        for (int slot = 0; slot < 4; slot++) {
            EXPECT_EQ(nametable_slots[slot], PpuSpace + 0x2000 + 0x400 * c.pages[slot]) << "mode " << c.mode;
        }
    }
    // A code above 4 is remembered but leaves the slots as they were.
    ppu_set_mirroring(7);
    EXPECT_EQ(ppu_mirroring_mode, 7);
    EXPECT_EQ(nametable_slots[1], PpuSpace + 0x2400);
}
