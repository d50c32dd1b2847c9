// Within the cartridge code: the iNES magic test and the battery RAM transfers that cart_load and
// cart_unload are built from.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t INES_HEADER_SIZE = 16;

// True when `bytes` (of which `count` were read) begin with "NES" and 0x1A.
bool ines_has_magic(const uint8_t* bytes, size_t count);

// The header's fields (banks, mapper, mirroring, flags); image_path is left empty.
struct CartridgeInfo ines_parse_header(const uint8_t* header);
// The bytes that follow the header: trainer, program ROM and character ROM.
size_t ines_payload_size(const struct CartridgeInfo& info);

// Battery file -> CpuSpace $6000-$7FFF, when the cartridge has a battery and the file is whole.
void battery_read();
// CpuSpace $6000-$7FFF -> battery file, when a cartridge with a battery is loaded.
void battery_write();

// Frees PrgRom and ChrRom and marks them absent.
void cart_release_roms();
