// The order and byte layout of a state file: the fields are written one by one, multi-byte values
// little-endian, so that the file does not depend on the host or on how records are padded.
#pragma once

#include <cstdint>
#include <vector>

#include "cpu/cpu.h"

// The whole file, from the registers in `registers` and the machine's memories and records.
std::vector<uint8_t> state_encode(const CpuContext& registers);
// Puts a whole file (STATE_FILE_SIZE bytes) back: the memories and records directly, the CPU registers
// into `registers`, whose memory and handler-list fields stay as they are.
void state_decode(const uint8_t* bytes, CpuContext& registers);
