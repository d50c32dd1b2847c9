#include "state/state_layout.h"

#include <cstring>
#include <type_traits>

#include "cart/cart.h"
#include "cart/mapper.h"
#include "input/joypad.h"
#include "machine/machine.h"
#include "machine/ppu.h"
#include "state/state.h"

namespace {

class StateWriter {
public:
    explicit StateWriter(std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    template <typename Integer>
    void field(Integer& value) {
        auto bits = static_cast<std::make_unsigned_t<Integer>>(value);
        // Low byte first whatever the host's byte order, so a file moves between machines.
        for (size_t byte = 0; byte < sizeof(Integer); byte++) {
            bytes_.push_back(static_cast<uint8_t>(bits >> (8 * byte)));
        }
    }
    void block(uint8_t* memory, size_t size) { bytes_.insert(bytes_.end(), memory, memory + size); }

private:
    std::vector<uint8_t>& bytes_;
};

class StateReader {
public:
    explicit StateReader(const uint8_t* bytes) : bytes_(bytes) {}
    template <typename Integer>
    void field(Integer& value) {
        std::make_unsigned_t<Integer> bits = 0;
        for (size_t byte = 0; byte < sizeof(Integer); byte++) {
            bits |= static_cast<std::make_unsigned_t<Integer>>(bytes_[position_++]) << (8 * byte);
        }
        value = static_cast<Integer>(bits);
    }
    void block(uint8_t* memory, size_t size) {
        std::memcpy(memory, bytes_ + position_, size);
        position_ += size;
    }

private:
    const uint8_t* bytes_;
    size_t position_ = 0;
};

// Consecutive integer fields, in the order given.
template <typename Archive, typename... Integers>
void fields(Archive& archive, Integers&... values) {
    (archive.field(values), ...);
}

template <typename Archive>
void ppu_register_fields(Archive& archive, PpuRegisterBlock& block) {
    archive.field(block.read_pending);
    archive.block(block.reserved0, sizeof block.reserved0);
    fields(archive, block.palette_dirty, block.scroll_changed, block.single_screen_base, block.write_toggle,
           block.scroll_x, block.scroll_y, block.reserved1, block.vram_address, block.address_high,
           block.pad1_index, block.pad2_index);
    archive.block(block.reserved2, sizeof block.reserved2);
}

template <typename Archive>
void joypad_fields(Archive& archive, JoypadState& joypads) {
    fields(archive, joypads.pad1_buttons, joypads.pad2_buttons);
    archive.block(joypads.reserved, sizeof joypads.reserved);
}

// The one list of what a state file holds, in file order; writing and reading both walk it.
template <typename Archive>
void state_fields(Archive& archive, CpuContext& registers) {
    fields(archive, registers.p, registers.x, registers.y, registers.s, registers.a, registers.irq_pending,
           registers.pc);
    archive.block(CpuSpace, CPU_SPACE_SIZE);
    archive.block(PpuSpace, PPU_SPACE_SIZE);
    archive.block(SpriteRam, SPRITE_RAM_SIZE);
    ppu_register_fields(archive, ppu_registers);
    joypad_fields(archive, joypad_state);
    archive.block(mapper_state, MAPPER_STATE_SIZE);
    archive.field(cartridge_info.mirroring);
}

}  // namespace

std::vector<uint8_t> state_encode(const CpuContext& registers) {
    std::vector<uint8_t> bytes;
    bytes.reserve(STATE_FILE_SIZE);
    StateWriter writer(bytes);
    CpuContext copy = registers;
    state_fields(writer, copy);
    return bytes;
}

void state_decode(const uint8_t* bytes, CpuContext& registers) {
    StateReader reader(bytes);
    state_fields(reader, registers);
}
