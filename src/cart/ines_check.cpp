// The test an image passes before the menu's Load Rom lets go of the running cartridge.
#include <cstdio>
#include <memory>

#include "cart/cart.h"
#include "cart/ines.h"
#include "cart/mapper.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

bool read_through(std::FILE* file, size_t size) {
    uint8_t chunk[16384];
    while (size > 0) {
        size_t part = size < sizeof chunk ? size : sizeof chunk;
        if (std::fread(chunk, 1, part, file) != part) return false;
        size -= part;
    }
    return true;
}

}  // namespace

int cart_check(const std::string& path, std::string& reason) {
    std::unique_ptr<std::FILE, FileCloser> file(file_exists(path) ? std::fopen(path.c_str(), "rb") : nullptr);
    if (file == nullptr) {
        reason = "FILE DONT EXIST!";
        return 0;
    }
    uint8_t header[INES_HEADER_SIZE];
    size_t count = std::fread(header, 1, sizeof header, file.get());
    if (!ines_has_magic(header, count)) {
        reason = "NOT AN INES IMAGE";
        return 0;
    }
    CartridgeInfo info = ines_parse_header(header);
    if (count < sizeof header || !read_through(file.get(), ines_payload_size(info))) {
        reason = "IMAGE IS TRUNCATED";
        return 0;
    }
    if (info.prg_banks == 0) {
        reason = "NO PROGRAM ROM";
        return 0;
    }
    if (!mapper_supported(info.mapper)) {
        reason = "MAPPER NOT SUPPORTED";
        return 0;
    }
    return 1;
}
