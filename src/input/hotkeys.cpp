// F5 and F8 act on the emulator instead of the game. They come from the key buffer, which this drains
// once per scanline, so presses of other keys during play never reach a later dialog.
#include "input/hotkeys.h"

#include "platform/platform.h"
#include "state/state.h"

void hotkeys_poll() {
    while (keypressed()) {
        int key_code = (readkey() >> 8) & 0xFF;
        if (key_code == KEY_F5) {
            state_save(state_slot);
        } else if (key_code == KEY_F8) {
            state_load(state_slot);
        }
    }
}
