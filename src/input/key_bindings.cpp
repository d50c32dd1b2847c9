// Joypad 1 follows eight keyboard keys, kept in the [keys] section of cfg.ini; joypad 2 is never pressed.
#include "input/joypad.h"
#include "input/joypad_buttons.h"
#include "platform/platform.h"

KeyBindings key_bindings;
int bindings_loaded = 0;

namespace {

constexpr const char* KEYS_SECTION = "keys";

}  // namespace

int keys_load_bindings(const std::string& /*cfg_path*/) {
    for (const JoypadButton& button : joypad_buttons) {
        int key = config_read_int(KEYS_SECTION, button.config_key, button.default_key);
        // An edited file must not make the joypad look outside the key-state array.
        key_bindings.*button.binding = key_code_valid(key) ? key : button.default_key;
    }
    bindings_loaded = 1;
    return 1;
}

void keys_save_bindings() {
    for (const JoypadButton& button : joypad_buttons) {
        config_write_int(KEYS_SECTION, button.config_key, key_bindings.*button.binding);
    }
}

int joypad_poll(int player) {
    if (player != 1 || !bindings_loaded) {
        return 0;
    }
    int buttons = 0;
    for (const JoypadButton& button : joypad_buttons) {
        // Opposite directions may be held together; the game sees both.
        if (key_down(key_bindings.*button.binding)) {
            buttons |= button.mask;
        }
    }
    return buttons;
}

bool key_bound_to_joypad(int key_code) {
    for (const JoypadButton& button : joypad_buttons) {
        if (key_bindings.*button.binding == key_code) return true;
    }
    return false;
}
