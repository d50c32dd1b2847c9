#include "cart/cart.h"

CartridgeInfo cartridge_info;
uint8_t* PrgRom = nullptr;
uint8_t* ChrRom = nullptr;
size_t prg_rom_size = 0;
size_t chr_rom_size = 0;
int cartridge_loaded = 0;
std::string save_dir;
