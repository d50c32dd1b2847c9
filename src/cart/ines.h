// Within the cartridge code: the iNES magic test and the battery RAM transfers that cart_load and
// cart_unload are built from.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t INES_HEADER_SIZE = 16;

// True when `bytes` (of which `count` were read) begin with "NES" and 0x1A.
bool ines_has_magic(const uint8_t* bytes, size_t count);

// Battery file -> CpuSpace $6000-$7FFF, when the cartridge has a battery and the file is whole.
void battery_read();
// CpuSpace $6000-$7FFF -> battery file, when a cartridge with a battery is loaded.
void battery_write();

// Frees PrgRom and ChrRom and marks them absent.
void cart_release_roms();
