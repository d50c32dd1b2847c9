// Within the menu: the key-capture command behind each entry of the Keys menu.
#pragma once

#include "input/joypad.h"

// Draws the key dialog of one joypad button and binds the first key pressed other than Esc.
void cmd_set_key(int KeyBindings::*binding);

template <int KeyBindings::*binding>
void cmd_set_key_for() {
    cmd_set_key(binding);
}
