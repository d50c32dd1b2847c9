// The MMC5's 1 KB of expansion RAM, which a state file carries in its extension block.
#pragma once

#include <cstdint>

constexpr int MMC5_EXPANSION_RAM_SIZE = 1024;
extern uint8_t mmc5_expansion_ram[MMC5_EXPANSION_RAM_SIZE];
