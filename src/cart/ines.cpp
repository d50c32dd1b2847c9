// The iNES image: a 16-byte header, an optional 512-byte trainer, the program ROM in 16 KB units and
// the character ROM in 8 KB units.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "cart/cart.h"
#include "cart/ines.h"
#include "machine/machine.h"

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

CartridgeInfo ines_parse_header(const uint8_t* header) {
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
    bool nes2 = (header[7] & 0x0C) == 0x08;
    info.mapper = header[6] >> 4;
    if (tail_is_clean || nes2) info.mapper |= header[7] & 0xF0;
    if (nes2) info.mapper |= (header[8] & 0x0F) << 8;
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

constexpr ImageFault NOT_INES = {"rom is not in ines format", "NOT AN INES IMAGE"};
constexpr ImageFault TRUNCATED = {"rom image is truncated", "IMAGE IS TRUNCATED"};
// Every board maps at least one program bank at $8000.
constexpr ImageFault NO_PROGRAM_ROM = {"rom image has no program rom", "NO PROGRAM ROM"};

long bytes_after(std::FILE* file, long position) {
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    long end = std::ftell(file);
    if (std::fseek(file, position, SEEK_SET) != 0) return -1;
    return end - position;
}

}  // namespace

const ImageFault* ines_examine(std::FILE* file, uint8_t* header) {
    size_t count = std::fread(header, 1, INES_HEADER_SIZE, file);
    if (!ines_has_magic(header, count)) return &NOT_INES;
    if (count < INES_HEADER_SIZE) return &TRUNCATED;
    CartridgeInfo info = ines_parse_header(header);
    if (info.prg_banks == 0) return &NO_PROGRAM_ROM;
    long available = bytes_after(file, static_cast<long>(INES_HEADER_SIZE));
    if (available < 0 || static_cast<size_t>(available) < payload_size(info)) return &TRUNCATED;
    return nullptr;
}

static bool read_exactly(std::FILE* file, uint8_t* destination, size_t size) {
    return size == 0 || std::fread(destination, 1, size, file) == size;
}

void cart_release_roms() {
    delete[] PrgRom;
    delete[] ChrRom;
    PrgRom = nullptr;
    ChrRom = nullptr;
    prg_rom_size = 0;
    chr_rom_size = 0;
}

// Reads the image into fresh ROM arrays and a trainer buffer, and changes the machine only when all
// of it arrived: a refused image leaves the cartridge state and CpuSpace as they were.
static int read_image(std::FILE* file, const std::string& path) {
    uint8_t header[INES_HEADER_SIZE];
    if (const ImageFault* fault = ines_examine(file, header)) {
        print_message(fault->printed, "Error");
        return 0;
    }
    CartridgeInfo info = ines_parse_header(header);
    const size_t trainer_size = info.trainer ? TRAINER_SIZE : 0;
    const size_t prg_size = static_cast<size_t>(info.prg_banks) * PRG_ROM_UNIT;
    const size_t chr_size = static_cast<size_t>(info.chr_banks) * CHR_ROM_UNIT;

    uint8_t trainer[TRAINER_SIZE];
    uint8_t* prg = new (std::nothrow) uint8_t[prg_size];
    uint8_t* chr = chr_size ? new (std::nothrow) uint8_t[chr_size] : nullptr;
    if (prg == nullptr || (chr_size && chr == nullptr)) {
        delete[] prg;
        delete[] chr;
        print_message("not enough memory for the rom image", "Error");
        return 0;
    }
    if (!read_exactly(file, trainer, trainer_size) || !read_exactly(file, prg, prg_size) ||
        !read_exactly(file, chr, chr_size)) {
        delete[] prg;
        delete[] chr;
        print_message(TRUNCATED.printed, "Error");
        return 0;
    }

    cart_release_roms();
    PrgRom = prg;
    ChrRom = chr;
    prg_rom_size = prg_size;
    chr_rom_size = chr_size;
    cartridge_info = info;
    cartridge_info.image_path = path;
    // Trainers are patches that the game expects at $7000 before it starts.
    if (trainer_size && CpuSpace != nullptr)
        std::copy(trainer, trainer + trainer_size, CpuSpace + TRAINER_ADDRESS);
    // Read after the trainer, so a battery file replaces the trainer bytes.
    battery_read();
    return 1;
}

int ines_read(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        print_message("Cant open image file", "Error");
        return 0;
    }
    int result = read_image(file, path);
    std::fclose(file);
    return result;
}
