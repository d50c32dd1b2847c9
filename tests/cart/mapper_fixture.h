// A cartridge of synthetic ROM images in the machine's memories. Every 1 KB unit of PrgRom and ChrRom
// carries its own unit number in its bytes (low byte at even offsets, high byte at odd ones), so a test
// reads back which bank a switch copied where, and no two banks of any size are alike.
#pragma once

#include <cstdint>
#include <vector>

#include "cart/cart.h"
#include "cart/mapper.h"
#include "memory_fixture.h"

// What an untouched byte of CpuSpace or PpuSpace holds; no ROM unit reads back as this.
constexpr int UNTOUCHED_UNIT = 0xEEEE;

class MapperTest : public MemoryFixture {
protected:
    MapperTest() : MemoryFixture(UNTOUCHED_UNIT & 0xFF) {}
    void SetUp() override;
    void TearDown() override;

    // Points the cartridge globals at fresh images of prg_banks x 16 KB and chr_banks x 8 KB.
    void load_cartridge(int prg_banks, int chr_banks, uint8_t header_byte6 = 0);
    // load_cartridge, then mapper_install.
    int install(int32_t number, int prg_banks, int chr_banks, uint8_t header_byte6 = 0);
    // A store by the CPU to $6000-$FFFF, routed as the bus routes it.
    void cpu_write(uint32_t address, uint8_t value);

    // The unit numbers found at each 1 KB of the region.
    std::vector<int> program_units(uint32_t address, uint32_t length) const;
    std::vector<int> character_units(uint32_t address, uint32_t length) const;

    std::vector<uint8_t> program_rom;
    std::vector<uint8_t> character_rom;
};

// Unit numbers first, first + 1, ... (count of them).
std::vector<int> unit_run(int first, int count);
// The units of `count` 1 KB units from `bank` in banks of `bank_size` bytes.
std::vector<int> bank_units(int bank, int bank_size);
std::vector<int> concatenate(std::vector<int> front, const std::vector<int>& back);
