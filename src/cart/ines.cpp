// The iNES image: a 16-byte header, an optional 512-byte trainer, the program ROM in 16 KB units and
// the character ROM in 8 KB units.
#include <algorithm>
#include <cstring>
#include <new>

#include "cart/cart.h"
#include "cart/ines.h"
#include "cart/mapper.h"
#include "cart/zip_archive.h"
#include "machine/machine.h"
#include "platform/platform.h"

constexpr size_t TRAINER_SIZE = 512;
constexpr size_t TRAINER_ADDRESS = 0x7000;

constexpr uint8_t FLAG_VERTICAL = 0x01;
constexpr uint8_t FLAG_BATTERY = 0x02;
constexpr uint8_t FLAG_TRAINER = 0x04;
constexpr uint8_t FLAG_FOUR_SCREEN = 0x08;

bool ines_has_magic(const uint8_t* bytes, size_t count) {
    static const uint8_t magic[4] = {'N', 'E', 'S', 0x1A};
    return count >= sizeof magic && std::memcmp(bytes, magic, sizeof magic) == 0;
}

int ines_read_file(const std::string& path, std::vector<uint8_t>& image, std::string& refusal) {
    FileRead read = file_read(path, INES_IMAGE_LIMIT, image, true);
    if (read.outcome == FileRead::read && !read.longer) {
        const ImageFault* fault = zip_archive(image) ? zip_take_image(image) : nullptr;
        if (fault == nullptr) return 1;
        refusal = fault->printed;
        image.clear();
        return 0;
    }
    refusal = read.outcome == FileRead::missing ? "does not exist"
              : read.longer                     ? "is too large for a rom image"
                                                : read.refusal;
    image.clear();
    return 0;
}

namespace {

// The bytes an NES 2.0 header's size fields ask for: a count of units with 4 more bits in byte 9, or, when
// those 4 bits are all set, 2 to the power of the upper six bits times an odd factor.
uint64_t nes2_rom_size(uint8_t low_byte, uint8_t high_bits, uint64_t unit) {
    if (high_bits != 0x0F) return (static_cast<uint64_t>(high_bits) << 8 | low_byte) * unit;
    int exponent = low_byte >> 2;
    if (exponent > 40) return UINT64_MAX;  // more than any file holds
    return (uint64_t{1} << exponent) * ((low_byte & 0x03) * 2 + 1);
}

// An NES 2.0 header is believed only when its sizes fit in the file: a header with a dumping tool's text in
// bytes 7-15 can show the NES 2.0 mark by chance, and must run as the iNES image it is.
bool nes2_consistent(const uint8_t* header, size_t image_size) {
    uint64_t trainer = (header[6] & 0x04) ? 512 : 0;
    uint64_t program = nes2_rom_size(header[4], header[9] & 0x0F, PRG_ROM_UNIT);
    uint64_t character = nes2_rom_size(header[5], header[9] >> 4, CHR_ROM_UNIT);
    if (program == UINT64_MAX || character == UINT64_MAX) return false;
    return INES_HEADER_SIZE + trainer + program + character <= image_size;
}

}  // namespace

CartridgeInfo ines_parse_header(const uint8_t* header, size_t image_size) {
    CartridgeInfo info{};
    std::copy(header, header + INES_HEADER_SIZE, info.header);
    info.prg_banks = header[4];
    info.chr_banks = header[5];
    // Old dumping tools left their name in bytes 8-15; with such a header byte 7 is noise, so only
    // the low nibble in byte 6 is trusted and the image gets one of mappers 0-15. An NES 2.0 header
    // (bits 2-3 of byte 7 are 10) fills bytes 8-15 on purpose: there byte 7 always counts, and the low
    // nibble of byte 8 carries mapper bits 8-11, so a board beyond 255 is refused instead of being run
    // as the wrong one.
    bool tail_is_clean = std::all_of(header + 8, header + 16, [](uint8_t byte) { return byte == 0; });
    bool nes2 = (header[7] & 0x0C) == 0x08 && nes2_consistent(header, image_size);
    info.mapper = header[6] >> 4;
    if (tail_is_clean || nes2) info.mapper |= header[7] & 0xF0;
    if (nes2) info.mapper |= (header[8] & 0x0F) << 8;
    info.submapper = nes2 ? header[8] >> 4 : -1;
    info.mirroring = (header[6] & FLAG_VERTICAL) ? 1 : 0;
    info.battery = (header[6] & FLAG_BATTERY) ? 1 : 0;
    info.trainer = (header[6] & FLAG_TRAINER) ? 1 : 0;
    info.four_screen = (header[6] & FLAG_FOUR_SCREEN) ? 1 : 0;
    if (info.four_screen) info.mirroring = 4;
    return info;
}

// The bytes that follow the header: trainer, program ROM and character ROM.
static size_t payload_size(const CartridgeInfo& info) {
    return (info.trainer ? TRAINER_SIZE : 0) + static_cast<size_t>(info.prg_banks) * PRG_ROM_UNIT +
           static_cast<size_t>(info.chr_banks) * CHR_ROM_UNIT;
}

namespace {

constexpr ImageFault NOT_INES = {"is not in ines format", "NOT AN INES IMAGE"};
constexpr ImageFault TRUNCATED = {"is truncated", "IMAGE IS TRUNCATED"};
// Every board maps at least one program bank at $8000.
constexpr ImageFault NO_PROGRAM_ROM = {"has no program rom", "NO PROGRAM ROM"};

}  // namespace

const ImageFault* ines_examine(const std::vector<uint8_t>& image) {
    if (!ines_has_magic(image.data(), image.size())) return &NOT_INES;
    if (image.size() < INES_HEADER_SIZE) return &TRUNCATED;
    CartridgeInfo info = ines_parse_header(image.data(), image.size());
    if (info.prg_banks == 0) return &NO_PROGRAM_ROM;
    if (image.size() - INES_HEADER_SIZE < payload_size(info)) return &TRUNCATED;
    return nullptr;
}

void cart_release_roms() {
    delete[] PrgRom;
    delete[] ChrRom;
    PrgRom = nullptr;
    ChrRom = nullptr;
    prg_rom_size = 0;
    chr_rom_size = 0;
}

// Copies the image into fresh ROM arrays, and changes the machine only when all of it is there: a refused
// image leaves the cartridge state and CpuSpace as they were.
int ines_read(const std::vector<uint8_t>& image, const std::string& path) {
    if (const ImageFault* fault = ines_examine(image)) {
        print_message(path + " " + fault->printed, "Error");
        return 0;
    }
    CartridgeInfo info = ines_parse_header(image.data(), image.size());
    const size_t trainer_size = info.trainer ? TRAINER_SIZE : 0;
    const size_t prg_size = static_cast<size_t>(info.prg_banks) * PRG_ROM_UNIT;
    const size_t chr_size = static_cast<size_t>(info.chr_banks) * CHR_ROM_UNIT;

    uint8_t* prg = new (std::nothrow) uint8_t[prg_size];
    uint8_t* chr = chr_size ? new (std::nothrow) uint8_t[chr_size] : nullptr;
    if (prg == nullptr || (chr_size && chr == nullptr)) {
        delete[] prg;
        delete[] chr;
        print_message("not enough memory for " + path, "Error");
        return 0;
    }
    const uint8_t* trainer = image.data() + INES_HEADER_SIZE;
    std::copy(trainer + trainer_size, trainer + trainer_size + prg_size, prg);
    std::copy(trainer + trainer_size + prg_size, trainer + trainer_size + prg_size + chr_size, chr);

    cart_release_roms();
    PrgRom = prg;
    ChrRom = chr;
    prg_rom_size = prg_size;
    chr_rom_size = chr_size;
    forget_copied_program_banks();
    cartridge_info = info;
    cartridge_info.image_path = path;
    // Trainers are patches that the game expects at $7000 before it starts.
    if (trainer_size && CpuSpace != nullptr)
        std::copy(trainer, trainer + trainer_size, CpuSpace + TRAINER_ADDRESS);
    // Read after the trainer, so a battery file replaces the trainer bytes.
    battery_read();
    return 1;
}
