// What the fuzz targets share: a scratch directory for the files they hand to the program, and the
// machine brought up on the headless platform as start-up would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A directory of this process's own, removed at exit; in memory when /dev/shm exists, because the
// program syncs every save file it writes.
const std::string& fuzz_directory();
void fuzz_write_file(const std::string& path, const uint8_t* data, size_t size);

// The machine's memories, the screen, the frame buffer and the audio stream, once per process; the
// battery and state files go to fuzz_directory().
void fuzz_machine_start();

// An iNES image of `mapper` with `prg_banks` and `chr_banks` units, the flags of header byte 6 taken
// from `flags` (its low nibble), and the ROM bytes taken from `content` over and over (0xEA when empty).
std::vector<uint8_t> fuzz_cartridge_image(int mapper, int prg_banks, int chr_banks, uint8_t flags,
                                          const uint8_t* content, size_t content_size);

// Loads `image` through a file as the menu's Load Rom would and powers the machine on. Returns 1 on
// success.
int fuzz_load_cartridge(const std::vector<uint8_t>& image);

// The main loop without its waits: `lines` CPU slices, each followed by the scheduler step and the
// hot keys.
void fuzz_run_lines(int lines);

// The boards the program installs, read from its board table so that a new board is fuzzed at once: how
// many there are, and the mapper number of the board that `choice` picks (wrapped to their count).
size_t fuzz_mapper_count();
int fuzz_mapper(size_t choice);

// Stops the process with `message` when `condition` is false, so that libFuzzer keeps the input.
void fuzz_require(bool condition, const char* message);
