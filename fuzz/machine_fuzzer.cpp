// A machine running a random cartridge: random program and character data on each installed board,
// for a few frames, with random joypad input and the F5 and F8 hot keys pressed now and then.
//
// Input: board, program units, character units, header flags, frame count, then two bytes per frame
// (the joypad buttons held; bit 0 presses F5, bit 1 F8), then the ROM contents, repeated to fill it.
#include <vector>

#include "cart/cart.h"
#include "cart/mapper.h"
#include "fuzz_support.h"
#include "input/joypad.h"
#include "machine/machine.h"
#include "platform/host_common.h"

namespace {

constexpr size_t SETTINGS = 5;
constexpr int MAX_FRAMES = 6;

void hold_buttons(uint8_t buttons) {
    const int keys[8] = {key_bindings.a_button, key_bindings.b_button, key_bindings.select,
                         key_bindings.start,    key_bindings.up,       key_bindings.down,
                         key_bindings.left,     key_bindings.right};
    for (int bit = 0; bit < 8; bit++) {
        if (buttons & (1 << bit))
            input_press_key(keys[bit], false);
        else
            input_release_key(keys[bit]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < SETTINGS) return 0;
    fuzz_machine_start();
    const int mapper = fuzz_mapper(data[0]);
    const int prg_banks = 1 + data[1] % 8;
    const int chr_banks = data[2] % 5;
    const uint8_t flags = data[3];
    const int frames = 1 + data[4] % MAX_FRAMES;
    const size_t input_size = static_cast<size_t>(frames) * 2;
    if (size < SETTINGS + input_size) return 0;
    const uint8_t* input = data + SETTINGS;
    const uint8_t* content = input + input_size;
    const size_t content_size = size - SETTINGS - input_size;

    std::vector<uint8_t> image =
        fuzz_cartridge_image(mapper, prg_banks, chr_banks, flags, content, content_size);
    fuzz_require(fuzz_load_cartridge(image) == 1, "a generated image was refused");
    for (int frame = 0; frame < frames; frame++) {
        hold_buttons(input[2 * frame]);
        if (input[2 * frame + 1] & 1) input_buffer_key(KEY_F5, 0);
        if (input[2 * frame + 1] & 2) input_buffer_key(KEY_F8, 0);
        fuzz_run_lines(LINES_PER_FRAME);
    }
    input_reset();
    cart_unload();
    return 0;
}
