// The running machine of the state-file tests: a board installed on distinct banks, the CPU on the bus,
// and snapshots of everything a state file restores.
#include "state_file_fixture.h"

#include <cstring>

#include "cart/cart.h"
#include "cart/mapper.h"
#include "input/joypad.h"
#include "machine/machine.h"
#include "machine/ppu.h"
#include "test_support.h"

namespace {

// Puts a board on a made-up ROM image and compares the machine before and after a load. A test
// calls install_board, sets what it wants in `registers`, then calls start_cpu; snapshot copies
// the state out and expect_same_machine checks two such copies. The ROM globals point into the
// fixture's own vectors, so TearDown clears them before those go.
const ReadHandlerEntry bus_reads[] = {{0x0000, 0xFFFF, cpu_bus_read, nullptr},
                                      {0xFFFF, 0xFFFF, nullptr, nullptr}};
const WriteHandlerEntry bus_writes[] = {{0x0000, 0xFFFF, cpu_bus_write, nullptr},
                                        {0xFFFF, 0xFFFF, nullptr, nullptr}};

// Every byte tells its 8 KB bank apart from all others.
std::vector<uint8_t> distinct_banks(size_t size) {
    std::vector<uint8_t> rom(size);
    for (size_t offset = 0; offset < size; offset++) {
        // Odd offsets hold the 8 KB bank number, even ones a pattern that repeats every 512 bytes:
        // $4001 gives 2, $4006 gives 3.
        rom[offset] = static_cast<uint8_t>((offset & 1) ? offset / 8192 : offset / 2);
    }
    return rom;
}

template <typename Record>
std::vector<uint8_t> record_bytes(const Record& record) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(bytes, bytes + sizeof record);
}

}  // namespace

void StateFileTest::SetUp() {
    StateTest::SetUp();
    directory = make_temporary_directory("state");
    save_dir = directory;
    cartridge_info.image_path = "/roms/GAME.nes";
}

void StateFileTest::TearDown() {
    StateTest::TearDown();
    PrgRom = nullptr;
    ChrRom = nullptr;
    prg_rom_size = 0;
    chr_rom_size = 0;
    save_dir.clear();
}

void StateFileTest::install_board(int32_t mapper, int prg_banks, int chr_banks) {
    program_rom = distinct_banks(static_cast<size_t>(prg_banks) * 16384);
    character_rom = distinct_banks(static_cast<size_t>(chr_banks) * 8192);
    PrgRom = program_rom.data();
    // With chr_banks 0 the pointer is set to null outright, since data() of an empty vector may be
    // null or not.
    ChrRom = character_rom.empty() ? nullptr : character_rom.data();
    prg_rom_size = program_rom.size();
    chr_rom_size = character_rom.size();
    cartridge_info.prg_banks = prg_banks;
    cartridge_info.chr_banks = chr_banks;
    cartridge_info.mapper = mapper;
    // Comes last, once the image and its bank counts are in place. A failed ASSERT leaves only
    // this function, and the calling test goes on.
    ASSERT_EQ(mapper_install(mapper), 1);
}

void StateFileTest::start_cpu() {
    registers.memory = CpuSpace;
    registers.read_handlers = bus_reads;
    registers.write_handlers = bus_writes;
    // Later edits of `registers` reach the CPU only through another cpu_set_context.
    cpu_set_context(&registers);
}

void StateFileTest::bus_write(uint32_t address, uint8_t value) { cpu_bus_write(address, value, bus_writes); }

MachineSnapshot StateFileTest::snapshot() const {
    MachineSnapshot shot;
    shot.cpu_space = cpu_space;
    shot.ppu_space = ppu_space;
    shot.sprite_ram = sprite_ram;
    shot.ppu_register_block = record_bytes(ppu_registers);
    shot.joypads = record_bytes(joypad_state);
    shot.mapper_area.assign(mapper_state, mapper_state + MAPPER_STATE_SIZE);
    shot.mirroring = cartridge_info.mirroring;
    // Taken from the CPU, since `registers` does not follow what it executes.
    cpu_get_context(&shot.registers);
    return shot;
}

void StateFileTest::expect_same_machine(const MachineSnapshot& found, const MachineSnapshot& expected) const {
    // EXPECT_TRUE on the comparison keeps a mismatch from printing whole address spaces.
    EXPECT_TRUE(found.cpu_space == expected.cpu_space) << "CpuSpace";
    EXPECT_TRUE(found.ppu_space == expected.ppu_space) << "PpuSpace";
    EXPECT_EQ(found.sprite_ram, expected.sprite_ram);
    EXPECT_EQ(found.ppu_register_block, expected.ppu_register_block);
    EXPECT_EQ(found.joypads, expected.joypads);
    EXPECT_EQ(found.mapper_area, expected.mapper_area);
    EXPECT_EQ(found.mirroring, expected.mirroring);
    const CpuContext& a = found.registers;
    const CpuContext& b = expected.registers;
    EXPECT_EQ(a.pc, b.pc);
    EXPECT_EQ(a.a, b.a);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.s, b.s);
    EXPECT_EQ(a.p, b.p);
    EXPECT_EQ(a.irq_pending, b.irq_pending);
    // Compared as addresses: a load must leave the CPU bound to the same memory and handlers.
    EXPECT_EQ(a.memory, b.memory);
    EXPECT_EQ(a.read_handlers, b.read_handlers);
    EXPECT_EQ(a.write_handlers, b.write_handlers);
}

// Bank numbers sit at odd offsets, hence the + 1 for an even `address`. They count 8 KB units, so
// 16 KB bank 2 reads as 4.
int StateFileTest::program_bank_at(uint32_t address) const { return cpu_space[address + 1]; }
