// Within the cartridge code: the iNES image checks and the battery RAM transfers that cart_load,
// cart_check and cart_unload are built from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr size_t INES_HEADER_SIZE = 16;
// The largest image read: a full 255 + 255 bank iNES image is about 6 MB, and a pipe or a device in the
// image's place must not fill the memory.
constexpr size_t INES_IMAGE_LIMIT = 64 * 1024 * 1024;

// True when `bytes` (of which `count` were read) begin with "NES" and 0x1A.
bool ines_has_magic(const uint8_t* bytes, size_t count);

// Why an image cannot be loaded, in two wordings: the Error line's text after the image's name, and the
// short capitals the Load Rom dialog shows in place of its prompt (a dialog line holds 25 characters).
struct ImageFault {
    const char* printed;
    const char* shown;
};

// Reads the image at `path` into `image`, once (an image can come through a pipe), telling why it could not
// be read in `refusal`. A zip archive gives the image inside it. Returns 1 when it was read.
int ines_read_file(const std::string& path, std::vector<uint8_t>& image, std::string& refusal);

// Checks the header of an image read whole and measures the rest. Returns null for a whole image with a
// program ROM; otherwise the fault.
const ImageFault* ines_examine(const std::vector<uint8_t>& image);

// The header's fields (banks, mapper, mirroring, flags) of an image of `image_size` bytes; image_path is
// left empty.
struct CartridgeInfo ines_parse_header(const uint8_t* header, size_t image_size);

// Loads an image that ines_examine accepted: PrgRom, ChrRom, CartridgeInfo, the trainer and the battery
// file. Returns 1, or 0 with an Error line naming `path`.
int ines_read(const std::vector<uint8_t>& image, const std::string& path);

// Battery file -> CpuSpace $6000-$7FFF, when the cartridge has a battery and the file is whole.
void battery_read();
// CpuSpace $6000-$7FFF -> battery file, when a cartridge with a battery is loaded.
void battery_write();

// Frees PrgRom and ChrRom and marks them absent.
void cart_release_roms();
