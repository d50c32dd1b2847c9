#include <cstdio>

#include "cart/cart.h"
#include "cart/ines.h"

CartridgeInfo cartridge_info;
uint8_t* PrgRom = nullptr;
uint8_t* ChrRom = nullptr;
size_t prg_rom_size = 0;
size_t chr_rom_size = 0;
int cartridge_loaded = 0;
std::string save_dir;

int cart_load(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        print_message("Cant open image file", "Error");
        return 0;
    }
    uint8_t header[INES_HEADER_SIZE];
    size_t count = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    if (!ines_has_magic(header, count)) {
        print_message("rom is not in ines format", "Error");
        cart_unload();
        return 0;
    }
    if (!ines_read(path)) return 0;
    cartridge_loaded = 1;
    return 1;
}

void cart_unload() {
    battery_write();
    cart_release_roms();
    cartridge_loaded = 0;
}
