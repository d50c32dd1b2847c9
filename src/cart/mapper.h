// The mapper framework: the active board as a table of callbacks, its per-4 KB-page write handlers,
// and the bank-switch primitives. Banks are switched by copying: CpuSpace $8000-$FFFF always holds the
// program bytes the CPU sees and PpuSpace $0000-$1FFF the pattern bytes the PPU sees, so reads never
// reach mapper code.
#pragma once

#include <cstdint>

struct MapperDescriptor {
    int32_t number;
    int32_t reserved_words[2];
    const char* reserved_texts[2];
};

// Built by mapper_install and handed to power_up.
struct CartSummary {
    uint8_t header_byte6;       // bit 0: 1 = vertical mirroring
    uint8_t header_byte7;
    uint8_t has_character_rom;  // 1 when chr_banks was non-zero at install time
    uint8_t reserved;
};

constexpr int MAPPER_STATE_SIZE = 64;

using PageWriteHandler = void (*)(int32_t page, int32_t address, int32_t value);

struct MapperHooks {
    const MapperDescriptor* (*describe)(int32_t version);
    void (*power_up)(const CartSummary* summary);
    void (*release)();
    int32_t (*scanline)(int32_t line, int32_t ppu_mask);
    void (*save_state)(uint8_t* area);
    void (*load_state)(const uint8_t* area);
    PageWriteHandler page_write_handlers[16];
};

extern MapperHooks mapper_hooks;
extern uint8_t mapper_state[MAPPER_STATE_SIZE];
extern int32_t prg_mask;
extern int32_t chr_mask;

int mapper_supported(int32_t number);
int mapper_setup(int32_t number);
int mapper_install(int32_t number);
void mapper_uninstall();
void set_page_write_handler(int32_t page, PageWriteHandler handler);

// Bank-switch primitives: the bank number counts in units of the primitive's size; -1 is the last bank.
void prg8k_6000(int32_t bank);
void prg8k_8000(int32_t bank);
void prg8k_a000(int32_t bank);
void prg8k_c000(int32_t bank);
void prg8k_e000(int32_t bank);
void prg16k_8000(int32_t bank);
void prg16k_c000(int32_t bank);
void prg32k_8000(int32_t bank);
void chr1k_0000(int32_t bank);
void chr1k_0400(int32_t bank);
void chr1k_0800(int32_t bank);
void chr1k_0c00(int32_t bank);
void chr1k_1000(int32_t bank);
void chr1k_1400(int32_t bank);
void chr1k_1800(int32_t bank);
void chr1k_1c00(int32_t bank);
void chr2k_0000(int32_t bank);
void chr2k_0800(int32_t bank);
void chr2k_1000(int32_t bank);
void chr2k_1800(int32_t bank);
void chr4k_0000(int32_t bank);
void chr4k_1000(int32_t bank);
void chr8k_0000(int32_t bank);

// The PrgRom bank (in units of `size` bytes) whose bytes occupy CpuSpace from CPU page `page` on.
int32_t prg_bank_at(int32_t page, int32_t size);

void mirror_horizontal();
void mirror_vertical();
void mirror_single_2000();
void mirror_single_2400();
void mirror_four_screen();
void chr_ram_mode();
