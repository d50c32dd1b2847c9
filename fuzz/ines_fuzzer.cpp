// The iNES loader on any bytes: the image check, the load with its battery file, the power-on that
// installs the board, and the unload that writes the battery file back; and the same bytes through a
// pipe, which the loader reads once, as a shell's <(command) hands an image over.
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "cart/cart.h"
#include "cart/mapper.h"
#include "fuzz_support.h"
#include "shell/shell.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_machine_start();
    const std::string path = fuzz_directory() + "/image.nes";
    fuzz_write_file(path, data, size);

    std::string reason;
    const int accepted = cart_check(path, reason);
    fuzz_require(accepted == 1 || !reason.empty(), "a refused image without a reason");
    const int loaded = machine_load(path);
    // The menu lets go of the running game only for an image that passed the check, so the check
    // must not promise more, or less, than the load delivers.
    fuzz_require(accepted == loaded, "cart_check and machine_load disagree");
    if (loaded) {
        fuzz_require(cartridge_loaded == 1 && PrgRom != nullptr, "a loaded image without program ROM");
        fuzz_require(prg_rom_size == static_cast<size_t>(cartridge_info.prg_banks) * 16384,
                     "program ROM of the wrong size");
    }
    cart_unload();
    mapper_uninstall();

    // The pipe takes what fits in it without a reader; a larger input is tried as a file only.
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return 0;
    fcntl(ends[1], F_SETFL, O_NONBLOCK);
    const bool whole = size == 0 || write(ends[1], data, size) == static_cast<ssize_t>(size);
    close(ends[1]);
    if (whole) {
        fuzz_require(machine_load("/proc/self/fd/" + std::to_string(ends[0])) == loaded,
                     "an image through a pipe loads otherwise than from a file");
        cart_unload();
        mapper_uninstall();
    }
    close(ends[0]);
    return 0;
}
