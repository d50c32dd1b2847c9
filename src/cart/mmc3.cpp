// MMC3 (mapper 4): 8 KB program banks and 1 KB / 2 KB character banks chosen through a bank-select
// and a bank-data register, switchable mirroring, and a scanline counter that requests an interrupt
// after a programmed number of rendered lines.
#include "cart/mapper.h"

namespace {

struct Mmc3 {
    uint8_t
        bank_select;  // bits 0-2 the register the next data write fills, bit 6 program mode, bit 7 CHR mode
    uint8_t r6;       // the switchable 8 KB program bank
    uint8_t fixed_bank;  // the second-to-last 8 KB bank: at $C000 in program mode 0, at $8000 in mode 1
    uint8_t irq_counter;
    uint8_t irq_latch;
    uint8_t irq_enable;
};

Mmc3 mmc3;

using BankSwitch = void (*)(int32_t bank);

// Registers 0-5 by character mode (bank_select bit 7): mode 1 swaps the 2 KB and 1 KB halves.
constexpr BankSwitch character_registers[2][6] = {
    {chr2k_0000, chr2k_0800, chr1k_1000, chr1k_1400, chr1k_1800, chr1k_1c00},
    {chr2k_1000, chr2k_1800, chr1k_0000, chr1k_0400, chr1k_0800, chr1k_0c00},
};

}  // namespace

static void place_switchable_banks() {
    if (mmc3.bank_select & 0x40) {
        prg8k_c000(mmc3.r6);
        prg8k_8000(mmc3.fixed_bank);
    } else {
        prg8k_8000(mmc3.r6);
        prg8k_c000(mmc3.fixed_bank);
    }
}

// Character banks 0-5 and program bank 7 take effect at once and are not remembered: nothing maps
// them again later.
static void write_bank_data(int32_t value) {
    int bank_register = mmc3.bank_select & 7;
    const BankSwitch* characters = character_registers[mmc3.bank_select >> 7];
    if (bank_register < 2) {
        characters[bank_register](value >> 1);  // a 1 KB number; the 2 KB primitive counts pairs
    } else if (bank_register < 6) {
        characters[bank_register](value);
    } else if (bank_register == 6) {
        mmc3.r6 = static_cast<uint8_t>(value);
        place_switchable_banks();
    } else {
        prg8k_a000(value);
    }
}

// Each register pair shares a page and is told apart by address bit 0.
static void write_banking(int32_t, int32_t address, int32_t value) {
    if (address & 1) {
        write_bank_data(value);
    } else {
        mmc3.bank_select = static_cast<uint8_t>(value);
        place_switchable_banks();
    }
}

static void write_mirroring(int32_t, int32_t address, int32_t value) {
    if (address & 1) {
        return;  // the work RAM protection register, which this board does not model
    }
    if (value & 1) {
        mirror_horizontal();
    } else {
        mirror_vertical();
    }
}

static void write_counter(int32_t, int32_t address, int32_t value) {
    if (address & 1) {
        mmc3.irq_latch = static_cast<uint8_t>(value);
    } else {
        mmc3.irq_counter = static_cast<uint8_t>(value);
    }
}

static void write_interrupt_enable(int32_t, int32_t address, int32_t) {
    if (address & 1) {
        mmc3.irq_enable = 1;
    } else {
        mmc3.irq_enable = 0;
        mmc3.irq_counter = mmc3.irq_latch;
    }
}

// The counter steps once per rendered line 1-239 while the picture is on and the interrupt enabled,
// and asks for the interrupt when it reaches 0.
static int32_t scanline(int32_t line, int32_t ppu_mask) {
    if (line == 0) {
        mmc3.irq_counter = mmc3.irq_latch;
        return 0;
    }
    if (line > 239) {
        return 0;
    }
    if (mmc3.irq_enable == 1 && (ppu_mask & 0x18)) {
        mmc3.irq_counter--;
        if (mmc3.irq_counter == 0) {
            mmc3.irq_counter = mmc3.irq_latch;
            return 1;
        }
    }
    return 0;
}

static void power_up(const CartSummary* summary) {
    mmc3 = Mmc3{};
    set_page_write_handler(8, write_banking);
    set_page_write_handler(10, write_mirroring);
    set_page_write_handler(12, write_counter);
    set_page_write_handler(14, write_interrupt_enable);
    prg16k_8000(0);
    prg16k_c000(-1);
    mmc3.r6 = static_cast<uint8_t>(prg_bank_at(8, 8192));
    mmc3.fixed_bank = static_cast<uint8_t>(prg_bank_at(12, 8192));
    chr_power_up(summary);
    mirror_from_header(summary);
}

// What a save state keeps, in the order of the mapper state area; r6 and fixed_bank are recovered.
constexpr MapperField state_fields[] = {mmc3.irq_counter, mmc3.irq_latch, mmc3.irq_enable, mmc3.bank_select};

// The program mode says which of $8000 and $C000 holds the switchable bank and which the fixed one.
static void after_state_load() {
    uint8_t bank_8000 = static_cast<uint8_t>(prg_bank_at(8, 8192));
    uint8_t bank_c000 = static_cast<uint8_t>(prg_bank_at(12, 8192));
    mmc3.r6 = (mmc3.bank_select & 0x40) ? bank_c000 : bank_8000;
    mmc3.fixed_bank = (mmc3.bank_select & 0x40) ? bank_8000 : bank_c000;
}

const MapperBoard mmc3_board = {.descriptor = {4},
                                .power_up = power_up,
                                .scanline = scanline,
                                .state_fields = state_fields,
                                .after_state_load = after_state_load};
