// The board tests' cartridge: ROM images whose every 1 KB unit carries its number, and the stores routed
// as the bus routes them.
#include "mapper_fixture.h"

#include "machine/machine.h"
#include "machine/ppu.h"

static void fill_numbered_units(std::vector<uint8_t>& rom) {
    for (size_t offset = 0; offset < rom.size(); offset++) {
        size_t unit = offset / 1024;
        rom[offset] = static_cast<uint8_t>((offset & 1) ? unit >> 8 : unit);
    }
}

static std::vector<int> units_in(const std::vector<uint8_t>& memory, uint32_t address, uint32_t length) {
    std::vector<int> units;
    for (uint32_t at = address; at < address + length; at += 1024) {
        units.push_back(memory[at] | memory[at + 1] << 8);
    }
    return units;
}

void MapperTest::SetUp() {
    MemoryFixture::SetUp();
    // A fresh address space holds none of the banks copied into the last one.
    forget_copied_program_banks();
}

void MapperTest::TearDown() {
    mapper_uninstall();
    PrgRom = nullptr;
    ChrRom = nullptr;
    prg_rom_size = 0;
    chr_rom_size = 0;
    MemoryFixture::TearDown();
    cartridge_info = CartridgeInfo{};
}

void MapperTest::load_cartridge(int prg_banks, int chr_banks, uint8_t header_byte6) {
    program_rom.assign(static_cast<size_t>(prg_banks) * 16384, 0);
    character_rom.assign(static_cast<size_t>(chr_banks) * 8192, 0);
    fill_numbered_units(program_rom);
    fill_numbered_units(character_rom);
    PrgRom = program_rom.empty() ? nullptr : program_rom.data();
    ChrRom = character_rom.empty() ? nullptr : character_rom.data();
    prg_rom_size = program_rom.size();
    chr_rom_size = character_rom.size();
    forget_copied_program_banks();  // as loading an image does
    cartridge_info = CartridgeInfo{};
    cartridge_info.header[6] = header_byte6;
    cartridge_info.prg_banks = prg_banks;
    cartridge_info.chr_banks = chr_banks;
    prg_mask = bank_mask(int64_t{prg_banks} * 16384);
    chr_mask = bank_mask(int64_t{chr_banks} * 8192);
}

int MapperTest::install(int32_t number, int prg_banks, int chr_banks, uint8_t header_byte6) {
    load_cartridge(prg_banks, chr_banks, header_byte6);
    cartridge_info.mapper = number;
    return mapper_install(number);
}

void MapperTest::cpu_write(uint32_t address, uint8_t value) {
    int32_t page = static_cast<int32_t>(address >> 12);
    if (PageWriteHandler handler = mapper_hooks.page_write_handlers[page]) {
        handler(page, static_cast<int32_t>(address), value);
    } else if (page < 8) {
        cpu_space[address] = value;
    }
}

std::vector<int> MapperTest::program_units(uint32_t address, uint32_t length) const {
    return units_in(cpu_space, address, length);
}

std::vector<int> MapperTest::character_units(uint32_t address, uint32_t length) const {
    return units_in(ppu_space, address, length);
}

std::vector<int> unit_run(int first, int count) {
    std::vector<int> units;
    for (int unit = first; unit < first + count; unit++) {
        units.push_back(unit);
    }
    return units;
}

std::vector<int> bank_units(int bank, int bank_size) {
    int per_bank = bank_size / 1024;
    return unit_run(bank * per_bank, per_bank);
}

std::vector<int> concatenate(std::vector<int> front, const std::vector<int>& back) {
    front.insert(front.end(), back.begin(), back.end());
    return front;
}
