// The PPU registers as the CPU sees them: the status read, the scroll and address pairs, the data port with
// its read buffer, the palette with its shared backdrop, sprite memory and sprite DMA.
#include <cstring>

#include "cart/cart.h"
#include "machine/machine.h"
#include "machine/ppu.h"
#include "machine/ppu_registers.h"

constexpr uint16_t PALETTE_START = 0x3F00;

static uint8_t& nametable_byte(uint16_t address) {
    // $3000-$3EFF repeat $2000-$2EFF: only the slot number and the offset count.
    return nametable_slots[(address >> 10) & 3][address & 0x3FF];
}

static void advance_vram_address() {
    ppu_registers.vram_address += (CpuSpace[0x2000] & CONTROL_ADDRESS_STEP_32) ? 32 : 1;
}

static uint16_t reduced_vram_address() {
    ppu_registers.vram_address &= 0x3FFF;
    return ppu_registers.vram_address;
}

static uint8_t status_read() {
    uint8_t status = CpuSpace[0x2002];
    CpuSpace[0x2002] = status & ~(STATUS_VERTICAL_BLANK | STATUS_SPRITE0_HIT);
    ppu_registers.write_toggle = 1;
    return status;
}

static uint8_t data_read() {
    ppu_registers.read_pending = 0;
    uint16_t address = reduced_vram_address();
    uint8_t value;
    if (address >= PALETTE_START) {
        // The palette answers at once; the buffer still fetches, from the nametable byte the palette
        // hides ($2F00-$2FFF, which slot 3 also reaches at $3F00-$3FFF).
        value = PpuSpace[PALETTE_START + (address & 0x1F)];
        ppu_latches.read_buffer = nametable_byte(address);
    } else {
        value = ppu_latches.read_buffer;
        ppu_latches.read_buffer = address >= 0x2000 ? nametable_byte(address) : PpuSpace[address];
    }
    advance_vram_address();
    return value;
}

static void palette_write(uint16_t address, uint8_t value) {
    uint16_t entry = address & 0x3F1F;
    uint8_t colour = value & 0x3F;
    if (entry == 0x3F00 || entry == 0x3F10) {
        // One backdrop colour shows through colour 0 of every background and sprite palette.
        for (int mirror = 0; mirror < 0x20; mirror += 4) {
            PpuSpace[PALETTE_START + mirror] = colour;
        }
    } else if ((address & 3) != 0) {
        PpuSpace[entry] = colour;
    }
    ppu_registers.palette_dirty = 1;
}

static void data_write(uint8_t value) {
    // Pattern tables in character ROM cannot be written. The test is made on the 14-bit address the PPU
    // decodes, so that a repeat such as $4000 cannot reach the ROM copy either.
    if (cartridge_info.chr_banks != 0 && (ppu_registers.vram_address & 0x3FFF) <= 0x1FFF) {
        return;
    }
    uint16_t address = reduced_vram_address();
    if (address >= PALETTE_START) {
        palette_write(address, value);
    } else if (address >= 0x2000) {
        nametable_byte(address) = value;
    } else {
        PpuSpace[address] = value;
    }
    advance_vram_address();
}

static void scroll_write(uint8_t value) {
    if (ppu_registers.write_toggle == 1) {
        ppu_registers.scroll_x = value;
        ppu_registers.write_toggle = 2;
    } else {
        // A value past the 240 visible lines is kept as (240 - value) mod 256: 240 becomes 0, 248 stays
        // 248 (tile row 31, which the renderer folds into the next nametable), 255 becomes 241.
        ppu_registers.scroll_y = value <= 239 ? value : static_cast<uint8_t>(240 - value);
        ppu_registers.write_toggle = 1;
    }
    ppu_registers.scroll_changed = 1;
}

static void address_write(uint8_t value) {
    if (ppu_registers.write_toggle == 1) {
        ppu_registers.address_high = value;
        ppu_registers.write_toggle = 2;
    } else {
        ppu_registers.vram_address = static_cast<uint16_t>(ppu_registers.address_high * 256 + value);
        ppu_registers.write_toggle = 1;
        ppu_registers.read_pending = 1;
    }
}

uint8_t ppu_register_read(uint32_t address) {
    switch (address) {
        case 0x2002:
            return status_read();
        case 0x2007:
            return data_read();
        default:
            return 0xFF;
    }
}

static void control_write(uint8_t value) {
    uint8_t before = CpuSpace[0x2000];
    CpuSpace[0x2000] = value;
    // The console's NMI line is the vertical-blank flag and this bit together: setting the bit while the
    // flag is up raises the NMI at once, unless the one that vertical blank raises is still to come.
    bool enabled_now = (value & CONTROL_NMI) != 0 && (before & CONTROL_NMI) == 0;
    if (enabled_now && (CpuSpace[0x2002] & STATUS_VERTICAL_BLANK) && !vertical_blank_nmi_due) {
        slice_raise_nmi();
    }
}

void ppu_register_write(uint32_t address, uint8_t value) {
    switch (address) {
        case 0x2000:
            control_write(value);
            break;
        case 0x2001:
        case 0x2003:
            CpuSpace[address] = value;
            break;
        case 0x2004:
            SpriteRam[CpuSpace[0x2003]] = value;
            CpuSpace[0x2003]++;
            break;
        case 0x2005:
            scroll_write(value);
            break;
        case 0x2006:
            address_write(value);
            break;
        case 0x2007:
            data_write(value);
            break;
        default:
            break;  // $2002 is read-only
    }
}

// The console's copy takes the CPU off the bus for 513 cycles, a good part of vertical blank.
constexpr uint32_t SPRITE_DMA_CYCLES = 513;

void sprite_dma(uint8_t page) {
    std::memcpy(SpriteRam, CpuSpace + page * 256, SPRITE_RAM_SIZE);
    slice_take_cycles(SPRITE_DMA_CYCLES);
}

void ppu_registers_power_on() {
    ppu_registers.vram_address = 0;
    ppu_registers.read_pending = 1;
    ppu_registers.palette_dirty = 1;
    ppu_registers.scroll_changed = 0;
    ppu_registers.scroll_x = 0;
    ppu_registers.scroll_y = 0;
    ppu_registers.write_toggle = 1;
    ppu_registers.pad1_index = 0;
    ppu_registers.pad2_index = 0;
    ppu_latches = {};
}
