// Within the cartridge code: the iNES image checks and the battery RAM transfers that cart_load,
// cart_check and cart_unload are built from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

constexpr size_t INES_HEADER_SIZE = 16;

// True when `bytes` (of which `count` were read) begin with "NES" and 0x1A.
bool ines_has_magic(const uint8_t* bytes, size_t count);

// Why an image cannot be loaded, in two wordings: the line printed on standard output, and the short
// capitals the Load Rom dialog shows in place of its prompt (a dialog line holds 25 characters).
struct ImageFault {
    const char* printed;
    const char* shown;
};

// Reads the header of the open image and measures the rest of the file. Returns null for a whole image
// with a program ROM, and leaves the file just after the header; otherwise the fault. `header` receives
// the 16 header bytes.
const ImageFault* ines_examine(std::FILE* file, uint8_t* header);

// The header's fields (banks, mapper, mirroring, flags); image_path is left empty.
struct CartridgeInfo ines_parse_header(const uint8_t* header);

// Battery file -> CpuSpace $6000-$7FFF, when the cartridge has a battery and the file is whole.
void battery_read();
// CpuSpace $6000-$7FFF -> battery file, when a cartridge with a battery is loaded.
void battery_write();

// Frees PrgRom and ChrRom and marks them absent.
void cart_release_roms();
