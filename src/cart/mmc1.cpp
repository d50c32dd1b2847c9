// MMC1 (mapper 1): four 5-bit registers loaded one bit per write through a serial shift register;
// they choose the mirroring, 4 KB or 8 KB character banks, 16 KB or 32 KB program banks, and on
// 512 KB boards (bit 4 of the first character register) which 256 KB half the program comes from.
#include "cart/mapper.h"

namespace {

struct Mmc1 {
    uint8_t control;  // bits 0-1 mirroring, bit 2 which 16 KB slot switches, bit 3 16 KB mode, bit 4 4 KB CHR
    uint8_t chr0;
    uint8_t chr1;
    uint8_t prg;
    uint8_t shift;   // bit n came with the n-th write of the sequence
    uint8_t count;   // bits collected so far, 0-4 between writes
    uint8_t prg_lo;  // 16 KB bank at $8000, without the 256 KB half select
    uint8_t prg_hi;  // 16 KB bank at $C000, likewise
};

Mmc1 mmc1;
const CartSummary* summary = nullptr;

constexpr int BITS_PER_REGISTER = 5;

}  // namespace

// Every completed register and every reset re-applies all of the board's choices at once.
static void apply_registers() {
    switch (mmc1.control & 3) {
        case 0:
            mirror_single_2000();
            break;
        case 1:
            mirror_single_2400();
            break;
        case 2:
            mirror_vertical();
            break;
        default:
            mirror_horizontal();
            break;
    }
    if (!(mmc1.control & 0x10)) {
        mmc1.chr1 = mmc1.chr0 + 1;  // 8 KB mode: the pair that starts at chr0
    }
    if (summary->has_character_rom == 1) {
        chr4k_0000(mmc1.chr0);
        chr4k_1000(mmc1.chr1);
    }
    if (!(mmc1.control & 0x08)) {
        mmc1.prg_lo = mmc1.prg;
        mmc1.prg_hi = mmc1.prg + 1;
    } else if (mmc1.control & 0x04) {
        mmc1.prg_lo = mmc1.prg;
    } else {
        mmc1.prg_hi = mmc1.prg;
    }
    int32_t half = mmc1.chr0 & 0x10;
    prg16k_8000(half | mmc1.prg_lo);
    prg16k_c000(half | mmc1.prg_hi);
}

// The address within the page does not matter; the page pair picks the register.
static void write_serial(int32_t page, int32_t, int32_t value) {
    if (value & 0x80) {
        mmc1.control |= 0x0C;  // a reset drops the collected bits and returns to 16 KB banks, $C000 fixed
    } else {
        mmc1.shift |= (value & 1) << mmc1.count;
        mmc1.count++;
        if (mmc1.count != BITS_PER_REGISTER) {
            return;
        }
        uint8_t* const registers[] = {&mmc1.control, &mmc1.chr0, &mmc1.chr1, &mmc1.prg};
        *registers[(page - 8) / 2] = mmc1.shift & 0x1F;
    }
    mmc1.shift = 0;
    mmc1.count = 0;
    apply_registers();
}

static void power_up(const CartSummary* cart_summary) {
    summary = cart_summary;
    set_page_write_handlers(8, 15, write_serial);
    mmc1.prg_lo = 0;
    mmc1.prg_hi = 15;
    prg16k_8000(0);
    prg16k_c000(15);
    chr_power_up(cart_summary);
    mirror_from_header(cart_summary);
    mmc1.control = 0;
    mmc1.chr0 = 0;
    mmc1.chr1 = 0;
    mmc1.prg = 0;
    write_serial(8, 0, 0x80);
}

// What a save state keeps, in the order of the mapper state area; prg_lo and prg_hi are recovered.
constexpr MapperField state_fields[] = {mmc1.control, mmc1.chr0, mmc1.chr1, mmc1.prg, mmc1.shift, mmc1.count};

// The banks themselves came back with CpuSpace and PpuSpace; only the slot numbers are recovered.
static void after_state_load() {
    mmc1.prg_lo = prg_bank_at(8, 16384) & 0x0F;
    mmc1.prg_hi = prg_bank_at(12, 16384) & 0x0F;
    if (mmc1.count >= BITS_PER_REGISTER) {
        // A damaged file: start a fresh sequence rather than shift past the register.
        mmc1.shift = 0;
        mmc1.count = 0;
    }
}

const MapperBoard mmc1_board = {.descriptor = {1},
                                .power_up = power_up,
                                .state_fields = state_fields,
                                .after_state_load = after_state_load};
