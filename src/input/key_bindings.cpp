// Joypad 1 follows eight keyboard keys, kept in the [keys] section of cfg.ini, and the first pad; joypad 2
// follows the keys of [keys2] (none until the player binds them) and the second pad. Both pads press the
// buttons named in [pad]. A file written before [keys2] and [pad] existed simply lacks them.
#include "input/joypad.h"
#include "input/joypad_buttons.h"
#include "platform/platform.h"

KeyBindings key_bindings;
KeyBindings player2_key_bindings;
KeyBindings pad_bindings;
int bindings_loaded = 0;

namespace {

constexpr const char* KEYS_SECTION = "keys";
constexpr const char* PLAYER2_KEYS_SECTION = "keys2";
constexpr const char* PAD_SECTION = "pad";
constexpr int UNBOUND = 0;  // no key has this number, so an unbound button is never pressed

}  // namespace

int keys_load_bindings(const std::string& /*cfg_path*/) {
    for (const JoypadButton& button : joypad_buttons) {
        int key = config_read_int(KEYS_SECTION, button.config_key, button.default_key);
        // An edited file must not make the joypad look outside the key-state array.
        key_bindings.*button.binding = key_code_valid(key) ? key : button.default_key;
        int second_key = config_read_int(PLAYER2_KEYS_SECTION, button.config_key, UNBOUND);
        player2_key_bindings.*button.binding = key_code_valid(second_key) ? second_key : UNBOUND;
        int pad_button = pad_button_from_name(config_read_string(PAD_SECTION, button.config_key, ""));
        pad_bindings.*button.binding = pad_button >= 0 ? pad_button : button.default_pad_button;
    }
    bindings_loaded = 1;
    return 1;
}

void keys_save_bindings() {
    for (const JoypadButton& button : joypad_buttons) {
        config_write_int(KEYS_SECTION, button.config_key, key_bindings.*button.binding);
        config_write_int(PLAYER2_KEYS_SECTION, button.config_key, player2_key_bindings.*button.binding);
        config_write_string(PAD_SECTION, button.config_key, pad_button_name(pad_bindings.*button.binding));
    }
}

int joypad_poll(int player) {
    if ((player != 1 && player != 2) || !bindings_loaded) {
        return 0;
    }
    const KeyBindings& keys = player == 1 ? key_bindings : player2_key_bindings;
    const int pad = player - 1;
    int buttons = 0;
    for (const JoypadButton& button : joypad_buttons) {
        // Opposite directions may be held together; the game sees both.
        if (key_down(keys.*button.binding) || pad_button_down(pad, pad_bindings.*button.binding)) {
            buttons |= button.mask;
        }
    }
    return buttons;
}

bool key_bound_to_joypad(int key_code) {
    for (const JoypadButton& button : joypad_buttons) {
        if (key_bindings.*button.binding == key_code || player2_key_bindings.*button.binding == key_code) {
            return true;
        }
    }
    return false;
}
