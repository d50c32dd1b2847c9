// The state loader on any bytes, against a powered-on machine: the first byte picks the board (and
// whether the image brings character ROM), the rest is the state file. A file that is not whole must be
// refused with the machine untouched; a whole one must load, run and save again.
#include <algorithm>
#include <cstring>
#include <vector>

#include "cart/cart.h"
#include "fuzz_support.h"
#include "machine/machine.h"
#include "state/state.h"

namespace {

// One image per board and character-ROM choice, built once: reloading costs more than the load itself.
int powered_choice = -1;

void power_on_board(uint8_t choice) {
    const int board = choice % (2 * static_cast<int>(fuzz_mapper_count()));
    if (board == powered_choice) return;
    const int mapper = fuzz_mapper(static_cast<size_t>(board / 2));
    const int chr_banks = board % 2 == 0 ? 2 : 0;
    static const uint8_t pattern[] = {0xA9, 0x80, 0x8D, 0x00, 0x20, 0x4C, 0x00, 0x80};
    std::vector<uint8_t> image = fuzz_cartridge_image(mapper, 4, chr_banks, 0, pattern, sizeof pattern);
    fuzz_require(fuzz_load_cartridge(image) == 1, "a board that cannot be powered on");
    powered_choice = board;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzz_machine_start();
    power_on_board(data[0]);
    const std::string path = state_file_name(0);
    fuzz_write_file(path, data + 1, size - 1);

    std::vector<uint8_t> before(CpuSpace, CpuSpace + CPU_SPACE_SIZE);
    const int loaded = state_load(0);
    if (size - 1 < static_cast<size_t>(STATE_FILE_SIZE)) {
        fuzz_require(loaded == 0, "a short state file was loaded");
        fuzz_require(std::equal(before.begin(), before.end(), CpuSpace),
                     "a refused state file changed the machine");
        return 0;
    }
    fuzz_require(loaded == 1, "a whole state file was refused");
    // Whatever the registers and memories now hold, the machine runs on from them.
    fuzz_run_lines(2 * LINES_PER_FRAME);
    fuzz_require(state_save(1) == 1, "the loaded state could not be saved");
    return 0;
}
