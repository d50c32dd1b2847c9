// Test fixture: the machine's memories with the register block as the console powers up, in vertical blank.
#pragma once

#include <cstring>

#include "cart/cart.h"
#include "cart/mapper.h"
#include "input/joypad.h"
#include "machine/machine.h"
#include "machine/ppu.h"
#include "machine/ppu_registers.h"
#include "memory_fixture.h"

class MachineMemory : public MemoryFixture {
protected:
    void SetUp() override {
        MemoryFixture::SetUp();
        std::memset(&ppu_registers, 0, sizeof ppu_registers);
        ppu_registers_power_on();
        std::memset(&joypad_state, 0, sizeof joypad_state);
        cartridge_info.chr_banks = 0;
        for (PageWriteHandler& handler : mapper_hooks.page_write_handlers) handler = nullptr;
        ppu_set_mirroring(MIRRORING_VERTICAL);
        // In vertical blank, where register writes draw nothing.
        current_line = 241;
    }

    static uint8_t read(uint32_t address) { return static_cast<uint8_t>(cpu_bus_read(address, nullptr)); }
    static void write(uint32_t address, uint32_t value) { cpu_bus_write(address, value, nullptr); }
    static void set_vram_address(uint16_t address) {
        write(0x2006, address >> 8);
        write(0x2006, address & 0xFF);
    }
};
