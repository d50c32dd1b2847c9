// The test an image passes before the menu's Load Rom lets go of the running cartridge: the loader's own
// checks, and the mapper the power-on will install.
#include <cstdio>
#include <memory>

#include "cart/cart.h"
#include "cart/ines.h"
#include "cart/mapper.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

int cart_check(const std::string& path, std::string& reason) {
    std::unique_ptr<std::FILE, FileCloser> file(file_exists(path) ? std::fopen(path.c_str(), "rb") : nullptr);
    if (file == nullptr) {
        reason = "FILE DONT EXIST!";
        return 0;
    }
    uint8_t header[INES_HEADER_SIZE];
    if (const ImageFault* fault = ines_examine(file.get(), header)) {
        reason = fault->shown;
        return 0;
    }
    if (!mapper_supported(ines_parse_header(header).mapper)) {
        reason = "MAPPER NOT SUPPORTED";
        return 0;
    }
    return 1;
}
