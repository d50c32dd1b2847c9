// Battery-backed RAM: the 8 KB at $6000-$7FFF of CpuSpace, kept in a file beside the configuration
// between runs.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "cart/cart.h"
#include "machine/machine.h"

constexpr size_t BATTERY_RAM_ADDRESS = 0x6000;
constexpr size_t BATTERY_RAM_SIZE = 0x2000;

std::string cart_file_name(const std::string& extension) {
    std::string name;
    base_name(name, cartridge_info.image_path);
    // Files named after the image live in save_dir, whatever directory the image came from.
    if (!save_dir.empty()) name = save_dir + "/" + name;
    replace_extension(name, name, extension, extension.size());
    return name;
}

std::string battery_file_name() { return cart_file_name("sav"); }

void battery_read() {
    if (!cartridge_info.battery || CpuSpace == nullptr) return;
    std::FILE* file = std::fopen(battery_file_name().c_str(), "rb");
    // No file yet is the normal first run: the RAM keeps what it held.
    if (file == nullptr) return;
    std::vector<uint8_t> contents(BATTERY_RAM_SIZE);
    size_t count = std::fread(contents.data(), 1, contents.size(), file);
    std::fclose(file);
    // A short file is not a save: taking half of it would hand the game a torn RAM image.
    if (count != contents.size()) {
        print_message("battery file is truncated, battery RAM not loaded", "Error");
        return;
    }
    std::copy(contents.begin(), contents.end(), CpuSpace + BATTERY_RAM_ADDRESS);
}

void battery_write() {
    if (!cartridge_info.battery || CpuSpace == nullptr || !cartridge_loaded) return;
    write_file(CpuSpace + BATTERY_RAM_ADDRESS, BATTERY_RAM_SIZE, battery_file_name());
}
