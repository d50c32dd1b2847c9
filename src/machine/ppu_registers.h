// The PPU's register logic behind the CPU bus: the $2000-$2007 latches, the palette rules and sprite DMA.
#pragma once

#include <cstdint>

// $2000-$2007 only; the bus folds their repeats at $2008-$3FFF onto them.
uint8_t ppu_register_read(uint32_t address);
void ppu_register_write(uint32_t address, uint8_t value);
// Copies CpuSpace page `page` ($xx00-$xxFF) into SpriteRam in one step, as a $4014 write does.
void sprite_dma(uint8_t page);
// The latches and flags of the register block as the console comes up.
void ppu_registers_power_on();
