// Joypad 1 follows eight keyboard keys, kept in the [keys] section of cfg.ini; joypad 2 is never pressed.
#include "input/joypad.h"
#include "platform/platform.h"

KeyBindings key_bindings;
int bindings_loaded = 0;

namespace {

constexpr const char* KEYS_SECTION = "keys";

struct Binding {
    const char* name;
    int KeyBindings::*key;
    int default_key;
    uint8_t button_mask;
};

// In the order the [keys] section is read and written.
constexpr Binding bindings[] = {
    {"a_button", &KeyBindings::a_button, KEY_ALT, 0x01},
    {"b_button", &KeyBindings::b_button, KEY_LCONTROL, 0x02},
    {"start", &KeyBindings::start, KEY_ENTER, 0x08},
    {"select", &KeyBindings::select, KEY_TAB, 0x04},
    {"left", &KeyBindings::left, KEY_LEFT, 0x40},
    {"up", &KeyBindings::up, KEY_UP, 0x10},
    {"down", &KeyBindings::down, KEY_DOWN, 0x20},
    {"right", &KeyBindings::right, KEY_RIGHT, 0x80},
};

}  // namespace

int keys_load_bindings(const std::string& /*cfg_path*/) {
    for (const Binding& binding : bindings) {
        int key = config_read_int(KEYS_SECTION, binding.name, binding.default_key);
        // An edited file must not make the joypad look outside the key-state array.
        key_bindings.*binding.key = key_code_valid(key) ? key : binding.default_key;
    }
    bindings_loaded = 1;
    return 1;
}

void keys_save_bindings() {
    for (const Binding& binding : bindings) {
        config_write_int(KEYS_SECTION, binding.name, key_bindings.*binding.key);
    }
}

int joypad_poll(int player) {
    if (player != 1 || !bindings_loaded) {
        return 0;
    }
    int buttons = 0;
    for (const Binding& binding : bindings) {
        // Opposite directions may be held together; the game sees both.
        if (key_down(key_bindings.*binding.key)) {
            buttons |= binding.button_mask;
        }
    }
    return buttons;
}
