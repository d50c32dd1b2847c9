// The one table of the joypad's buttons that the bindings, the Keys menu and the key dialog read.
#include "input/joypad_buttons.h"

#include "platform/keys.h"

// clang-format off
const JoypadButton joypad_buttons[JOYPAD_BUTTON_COUNT] = {
    {0x01, &KeyBindings::a_button, KEY_ALT,      "a_button", "A button", "A button",      0},
    {0x02, &KeyBindings::b_button, KEY_LCONTROL, "b_button", "B button", "B button",      1},
    {0x08, &KeyBindings::start,    KEY_ENTER,    "start",    "Start",    "Start button",  2},
    {0x04, &KeyBindings::select,   KEY_TAB,      "select",   "Select",   "Select button", 3},
    {0x40, &KeyBindings::left,     KEY_LEFT,     "left",     "Left",     "Left",          4},
    {0x10, &KeyBindings::up,       KEY_UP,       "up",       "Up",       "Up",            6},
    {0x20, &KeyBindings::down,     KEY_DOWN,     "down",     "Down",     "Down",          5},
    {0x80, &KeyBindings::right,    KEY_RIGHT,    "right",    "Right",    "Right",         7},
};
// clang-format on

const JoypadButton& joypad_button_on_menu_row(int row) {
    for (const JoypadButton& button : joypad_buttons) {
        if (button.menu_row == row) return button;
    }
    return joypad_buttons[0];
}
