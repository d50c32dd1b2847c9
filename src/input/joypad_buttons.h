// The eight buttons of a joypad in one table: each one's bit in the button byte, its key binding and
// default key, its name in cfg.ini, and its names in the Keys menu and in the key dialog.
#pragma once

#include <cstdint>

#include "input/joypad.h"

struct JoypadButton {
    uint8_t mask;               // its bit in the button byte, in the console's read-out order
    int KeyBindings::*binding;  // its key in a set of bindings
    int default_key;            // player 1's key when cfg.ini names none
    int default_pad_button;     // the pads' button when cfg.ini names none
    const char* config_key;     // its key in the [keys], [keys2] and [pad] sections
    const char* menu_label;     // its entry in the Keys menu
    const char* dialog_name;    // "Set ..." and "Press key for ..." in its key dialog
    int menu_row;               // its place in the Keys menu, from 0 at the top
};

constexpr int JOYPAD_BUTTON_COUNT = 8;

// In the order the [keys] section is read and written.
extern const JoypadButton joypad_buttons[JOYPAD_BUTTON_COUNT];

// The button on `row` of the Keys menu (0-7).
const JoypadButton& joypad_button_on_menu_row(int row);
