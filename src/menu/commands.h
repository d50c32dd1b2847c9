// Within the menu: the key-capture command behind each entry of the Keys and Player 2 menus.
#pragma once

#include "input/joypad_buttons.h"

// Draws the key dialog of one joypad button of player 1 or 2 and binds the first key pressed other than
// Esc to it, or the first pad button pressed to it for both pads.
void cmd_set_key(const JoypadButton& button, int player);

template <int menu_row, int player>
void cmd_set_key_for() {
    cmd_set_key(joypad_button_on_menu_row(menu_row), player);
}
