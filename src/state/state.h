// Save-state files: a snapshot of the whole machine, 82312 bytes, beside the battery files.
#pragma once

#include <cstdint>
#include <string>

constexpr int STATE_FILE_SIZE = 82312;

extern int32_t state_slot;

// save_dir / the image's base name with the extension "sq<slot>".
std::string state_file_name(int32_t slot);
int state_save(int32_t slot);
int state_load(int32_t slot);
