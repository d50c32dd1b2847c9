// The bank-switch primitives: each copies one bank of PrgRom into CpuSpace or of ChrRom into
// PpuSpace, so that the CPU bus and the renderer read the flat images and never call a board.
#include <algorithm>
#include <cstring>

#include "cart/cart.h"
#include "cart/mapper.h"
#include "machine/machine.h"
#include "machine/ppu.h"

int32_t prg_mask = 0;
int32_t chr_mask = 0;

int32_t bank_mask(int64_t size) {
    for (int power = 0; power <= 31; power++) {
        int64_t span = int64_t{1} << power;
        if (span >= size) {
            return static_cast<int32_t>(span - 1);
        }
    }
    return -1;
}

// Visits the pieces of `length` ROM bytes from `offset` on. Offsets past the end of an image whose
// size is not a power of two (the mask lets them through) wrap to its start, and so does a bank larger
// than the whole image; in the usual case there is exactly one piece.
template <typename Visit>
static void for_each_piece(size_t rom_size, uint32_t offset, size_t length, Visit visit) {
    size_t position = offset % rom_size;
    for (size_t done = 0; done < length; position = 0) {
        size_t piece = std::min(length - done, rom_size - position);
        visit(position, done, piece);
        done += piece;
    }
}

// Where a bank of `size` bytes starts: its number taken within the power-of-two window that `mask` makes.
static uint32_t window_offset(int32_t bank, size_t size, int32_t mask) {
    return (static_cast<uint32_t>(bank) * static_cast<uint32_t>(size)) & static_cast<uint32_t>(mask);
}

// Boards fix "the last bank" with all the high bits of the number set (UNROM's bank -1, MMC1's bank 15,
// MMC3's -1 and -2), so on a program ROM whose size is not a power of two a bank that would reach past
// its end counts from the real end instead: the window's last bank is the image's last, the one before it
// the one before that. Only where even that falls outside the image does the offset wrap to its start.
static uint32_t program_offset(int32_t bank, size_t size) {
    uint32_t offset = window_offset(bank, size, prg_mask);
    if (offset + size <= prg_rom_size) {
        return offset;
    }
    uint64_t window = prg_mask < 0 ? uint64_t{prg_rom_size} : uint64_t{static_cast<uint32_t>(prg_mask)} + 1;
    uint64_t from_end = window - offset;
    return from_end <= prg_rom_size ? static_cast<uint32_t>(prg_rom_size - from_end) : offset;
}

static void copy_bank(uint8_t* destination, const uint8_t* rom, size_t rom_size, uint32_t offset,
                      size_t size) {
    if (destination == nullptr || rom == nullptr || rom_size == 0) {
        return;
    }
    for_each_piece(rom_size, offset, size, [&](size_t position, size_t done, size_t piece) {
        std::memcpy(destination + done, rom + position, piece);
    });
}

// The program ROM offset each 4 KB page of $8000-$FFFF was last copied from. Nothing else writes those
// pages while a game runs (the bus drops CPU writes there), so a switch to the bank a window already holds
// copies nothing: MMC1 maps both of its program windows again on every register write, the fixed one too.
constexpr uint32_t FIRST_ROM_PAGE = 0x8000 / PROGRAM_PAGE_SIZE;
static uint32_t page_sources[PROGRAM_PAGES] = {
    PROGRAM_PAGE_NOT_COPIED, PROGRAM_PAGE_NOT_COPIED, PROGRAM_PAGE_NOT_COPIED, PROGRAM_PAGE_NOT_COPIED,
    PROGRAM_PAGE_NOT_COPIED, PROGRAM_PAGE_NOT_COPIED, PROGRAM_PAGE_NOT_COPIED, PROGRAM_PAGE_NOT_COPIED};
static_assert(PROGRAM_PAGES == CPU_SPACE_SIZE / PROGRAM_PAGE_SIZE - FIRST_ROM_PAGE);

void forget_copied_program_banks() {
    std::fill(std::begin(page_sources), std::end(page_sources), PROGRAM_PAGE_NOT_COPIED);
}

// Without a program ROM a switch notes its offset but copies nothing.
uint32_t program_page_source(int page) {
    return PrgRom == nullptr || prg_rom_size == 0 ? PROGRAM_PAGE_NOT_COPIED : page_sources[page];
}

// Notes the copy of `size` bytes from `offset` to `address`, and says whether those pages held it already.
static bool program_pages_already_hold(uint32_t address, uint32_t offset, size_t size) {
    if (address < 0x8000 || CpuSpace == nullptr) {
        return false;
    }
    bool held = true;
    for (uint32_t done = 0; done < size; done += PROGRAM_PAGE_SIZE) {
        uint32_t& source = page_sources[(address + done) / PROGRAM_PAGE_SIZE - FIRST_ROM_PAGE];
        held = held && source == offset + done;
        source = offset + done;
    }
    return held;
}

static void map_program(uint32_t address, int32_t bank, int size_log2) {
    size_t size = size_t{1} << size_log2;
    uint32_t offset = program_offset(bank, size);
    if (program_pages_already_hold(address, offset, size)) {
        return;
    }
    copy_bank(CpuSpace == nullptr ? nullptr : CpuSpace + address, PrgRom, prg_rom_size, offset, size);
}

static void map_character(uint32_t address, int32_t bank, int size_log2) {
    // A switch during the picture shows from the next line: what is drawn so far keeps the old patterns.
    ppu_close_band();
    size_t size = size_t{1} << size_log2;
    copy_bank(PpuSpace == nullptr ? nullptr : PpuSpace + address, ChrRom, chr_rom_size,
              window_offset(bank, size, chr_mask), size);
}

void prg8k_6000(int32_t bank) { map_program(0x6000, bank, 13); }
void prg8k_8000(int32_t bank) { map_program(0x8000, bank, 13); }
void prg8k_a000(int32_t bank) { map_program(0xA000, bank, 13); }
void prg8k_c000(int32_t bank) { map_program(0xC000, bank, 13); }
void prg8k_e000(int32_t bank) { map_program(0xE000, bank, 13); }
void prg16k_8000(int32_t bank) { map_program(0x8000, bank, 14); }
void prg16k_c000(int32_t bank) { map_program(0xC000, bank, 14); }
void prg32k_8000(int32_t bank) { map_program(0x8000, bank, 15); }

void chr1k_0000(int32_t bank) { map_character(0x0000, bank, 10); }
void chr1k_0400(int32_t bank) { map_character(0x0400, bank, 10); }
void chr1k_0800(int32_t bank) { map_character(0x0800, bank, 10); }
void chr1k_0c00(int32_t bank) { map_character(0x0C00, bank, 10); }
void chr1k_1000(int32_t bank) { map_character(0x1000, bank, 10); }
void chr1k_1400(int32_t bank) { map_character(0x1400, bank, 10); }
void chr1k_1800(int32_t bank) { map_character(0x1800, bank, 10); }
void chr1k_1c00(int32_t bank) { map_character(0x1C00, bank, 10); }
void chr2k_0000(int32_t bank) { map_character(0x0000, bank, 11); }
void chr2k_0800(int32_t bank) { map_character(0x0800, bank, 11); }
void chr2k_1000(int32_t bank) { map_character(0x1000, bank, 11); }
void chr2k_1800(int32_t bank) { map_character(0x1800, bank, 11); }
void chr4k_0000(int32_t bank) { map_character(0x0000, bank, 12); }
void chr4k_1000(int32_t bank) { map_character(0x1000, bank, 12); }
void chr8k_0000(int32_t bank) { map_character(0x0000, bank, 13); }

// Found from the contents rather than from a record of the last copy, so that the answer is also
// right after a save state has replaced CpuSpace. Of several identical banks the lowest is named.
int32_t prg_bank_at(int32_t page, int32_t size) {
    uint32_t start = static_cast<uint32_t>(page) << 12;
    if (CpuSpace == nullptr || PrgRom == nullptr || prg_rom_size == 0 || size <= 0 ||
        start + static_cast<uint32_t>(size) > CPU_SPACE_SIZE) {
        return 0;
    }
    // Every bank number a primitive can reach once the mask has been applied.
    int64_t reachable = prg_mask < 0 ? static_cast<int64_t>(prg_rom_size) : int64_t{prg_mask} + 1;
    int64_t bank_count = std::max<int64_t>(1, reachable / size);
    for (int64_t bank = 0; bank < bank_count; bank++) {
        bool equal = true;
        for_each_piece(prg_rom_size, program_offset(static_cast<int32_t>(bank), static_cast<size_t>(size)),
                       static_cast<size_t>(size), [&](size_t position, size_t done, size_t piece) {
                           equal =
                               equal && std::memcmp(CpuSpace + start + done, PrgRom + position, piece) == 0;
                       });
        if (equal) {
            return static_cast<int32_t>(bank);
        }
    }
    return 0;  // the page holds no ROM bank at all (a damaged state file); bank 0 keeps the board sane
}

const uint8_t* chr_bank_source(int32_t bank, int size_log2) {
    size_t size = size_t{1} << size_log2;
    if (ChrRom == nullptr || chr_rom_size < size) {
        return nullptr;
    }
    // Character ROM comes in 8 KB units, so a bank of up to 8 KB never straddles its end.
    return ChrRom + window_offset(bank, size, chr_mask) % chr_rom_size;
}

void chr8k_copy(const uint8_t* patterns) {
    ppu_close_band();
    if (PpuSpace != nullptr && patterns != nullptr) std::memcpy(PpuSpace, patterns, 0x2000);
}
