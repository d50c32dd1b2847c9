// Within the menu: the key-capture command behind each entry of the Keys menu.
#pragma once

#include "input/joypad_buttons.h"

// Draws the key dialog of one joypad button and binds the first key pressed other than Esc.
void cmd_set_key(const JoypadButton& button);

template <int menu_row>
void cmd_set_key_for() {
    cmd_set_key(joypad_button_on_menu_row(menu_row));
}
