// Images kept in a .zip archive, as games are often handed out: the archive is opened in memory and the
// one iNES image inside it taken out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cart/ines.h"

// True when `bytes` begin as a zip archive does.
bool zip_archive(const std::vector<uint8_t>& bytes);
// Replaces the archive in `bytes` by the one image in it: the entry whose name ends in ".nes" (in any
// case), or the only entry when none does. Returns null, or why the archive gives no image.
const ImageFault* zip_take_image(std::vector<uint8_t>& bytes);
// The short capitals of a refusal that zip_take_image gave, or null for another text.
const char* zip_refusal_shown(const std::string& printed);
