// The one table of the joypad's buttons that the bindings, the Keys menu and the key dialog read.
#include "input/joypad_buttons.h"

#include "platform/platform.h"

// clang-format off
const JoypadButton joypad_buttons[JOYPAD_BUTTON_COUNT] = {
    {0x01, &KeyBindings::a_button, KEY_ALT,      PAD_SOUTH, "a_button", "A button", "A button",      0},
    {0x02, &KeyBindings::b_button, KEY_LCONTROL, PAD_EAST,  "b_button", "B button", "B button",      1},
    {0x08, &KeyBindings::start,    KEY_ENTER,    PAD_START, "start",    "Start",    "Start button",  2},
    {0x04, &KeyBindings::select,   KEY_TAB,      PAD_BACK,  "select",   "Select",   "Select button", 3},
    {0x40, &KeyBindings::left,     KEY_LEFT,     PAD_LEFT,  "left",     "Left",     "Left",          4},
    {0x10, &KeyBindings::up,       KEY_UP,       PAD_UP,    "up",       "Up",       "Up",            6},
    {0x20, &KeyBindings::down,     KEY_DOWN,     PAD_DOWN,  "down",     "Down",     "Down",          5},
    {0x80, &KeyBindings::right,    KEY_RIGHT,    PAD_RIGHT, "right",    "Right",    "Right",         7},
};
// clang-format on

const JoypadButton& joypad_button_on_menu_row(int row) {
    for (const JoypadButton& button : joypad_buttons) {
        if (button.menu_row == row) return button;
    }
    return joypad_buttons[0];
}
