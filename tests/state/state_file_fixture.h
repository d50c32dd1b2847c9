// A running machine for save-state files: the real CPU and bus, a board installed on a ROM image
// whose 8 KB banks all differ, and a save directory of its own.
#pragma once

#include <string>
#include <vector>

#include "state_machine_fixture.h"

// Everything a state file restores, as it stands.
struct MachineSnapshot {
    std::vector<uint8_t> cpu_space, ppu_space, sprite_ram, ppu_register_block, joypads, mapper_area;
    int32_t mirroring;
    CpuContext registers;
};

class StateFileTest : public StateTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Installs `mapper` on an image of prg_banks x 16 KB and chr_banks x 8 KB.
    void install_board(int32_t mapper, int prg_banks, int chr_banks);
    // Hands `registers` to the CPU, bound to the machine's bus.
    void start_cpu();
    void bus_write(uint32_t address, uint8_t value);
    MachineSnapshot snapshot() const;
    void expect_same_machine(const MachineSnapshot& found, const MachineSnapshot& expected) const;
    // The 8 KB bank of the image shown from `address` on.
    int program_bank_at(uint32_t address) const;

    std::string directory;
    std::vector<uint8_t> program_rom;
    std::vector<uint8_t> character_rom;
};
