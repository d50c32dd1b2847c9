// Installing and removing the active board: the support list, the dispatch from mapper number to
// board, and the hooks shared by boards that need nothing of their own.
#include "cart/cart.h"
#include "cart/mapper.h"

MapperHooks mapper_hooks;
uint8_t mapper_state[MAPPER_STATE_SIZE];

// The framework owns the summary. It is one static record rather than a heap block, so a board's
// reference to it can never dangle and an install cannot fail for want of four bytes.
static CartSummary cart_summary;
static int installed = 0;

static const MapperBoard* const boards[] = {
    &nrom_board, &mmc1_board, &unrom_board, &cnrom_board, &mmc3_board, &aorom_board, &mapper11_board,
};

void mapper_release_nothing() {}

int32_t mapper_scanline_default(int32_t, int32_t) { return 0; }

void mapper_save_state_default(uint8_t*) {}

void mapper_load_state_default(const uint8_t*) {}

int mapper_supported(int32_t number) {
    switch (number) {
        case 0: case 1: case 2: case 3: case 4: case 7: case 11:
            return 1;
        default:
            return 0;
    }
}

static void empty_hooks() {
    mapper_hooks.describe = nullptr;
    mapper_hooks.power_up = nullptr;
    mapper_hooks.release = nullptr;
    mapper_hooks.scanline = nullptr;
    mapper_hooks.save_state = nullptr;
    mapper_hooks.load_state = nullptr;
}

int mapper_setup(int32_t number) {
    for (const MapperBoard* board : boards) {
        if (board->number == number) {
            mapper_hooks.describe = board->describe;
            mapper_hooks.power_up = board->power_up;
            mapper_hooks.release = mapper_release_nothing;
            mapper_hooks.scanline = board->scanline;
            mapper_hooks.save_state = board->save_state;
            mapper_hooks.load_state = board->load_state;
            return 1;
        }
    }
    empty_hooks();
    return 0;
}

void set_page_write_handler(int32_t page, PageWriteHandler handler) {
    if (page >= 0 && page < 16) {
        mapper_hooks.page_write_handlers[page] = handler;
    }
}

void set_page_write_handlers(int32_t first_page, int32_t last_page, PageWriteHandler handler) {
    for (int32_t page = first_page; page <= last_page; page++) {
        set_page_write_handler(page, handler);
    }
}

int mapper_install(int32_t number) {
    if (!mapper_supported(number)) {
        return 0;
    }
    installed = 1;
    if (!mapper_setup(number)) {
        return 0;
    }
    set_page_write_handlers(0, 15, nullptr);
    cart_summary.header_byte6 = cartridge_info.header[6];
    cart_summary.header_byte7 = cartridge_info.header[7];
    cart_summary.has_character_rom = cartridge_info.chr_banks != 0 ? 1 : 0;
    cart_summary.reserved = 0;
    prg_mask = bank_mask(int64_t{cartridge_info.prg_banks} * PRG_ROM_UNIT);
    chr_mask = bank_mask(int64_t{cartridge_info.chr_banks} * CHR_ROM_UNIT);
    if (mapper_hooks.describe(MAPPER_INTERFACE_VERSION) == nullptr) {
        mapper_uninstall();
        return 0;
    }
    mapper_hooks.power_up(&cart_summary);
    return 1;
}

void mapper_uninstall() {
    if (mapper_hooks.release != nullptr) {
        mapper_hooks.release();
    }
    if (installed) {
        empty_hooks();
        installed = 0;
    }
}
