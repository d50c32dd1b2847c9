// The PPU's register logic behind the CPU bus: the $2000-$2007 latches, the palette rules and sprite DMA.
#pragma once

#include <cstdint>

// Bits of the $2000 control, $2001 mask and $2002 status shadows in CpuSpace.
constexpr uint8_t CONTROL_ADDRESS_STEP_32 = 0x04;
constexpr uint8_t CONTROL_NMI = 0x80;
constexpr uint8_t MASK_SPRITES_ON = 0x10;
constexpr uint8_t STATUS_SPRITE0_HIT = 0x40;
constexpr uint8_t STATUS_VERTICAL_BLANK = 0x80;

// $2000-$2007 only; the bus answers the repeats itself.
uint8_t ppu_register_read(uint32_t address);
void ppu_register_write(uint32_t address, uint8_t value);
// Copies CpuSpace page `page` ($xx00-$xxFF) into SpriteRam in one step, as a $4014 write does.
void sprite_dma(uint8_t page);
// The latches and flags of the register block as the console comes up.
void ppu_registers_power_on();
