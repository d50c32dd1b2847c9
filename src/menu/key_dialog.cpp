// The key-capture dialogs of the Keys and Player 2 menus: the next key pressed becomes the button's
// binding. Esc is read and ignored, so it can neither cancel the dialog nor be bound (it toggles the menu).
// A pad button pressed instead becomes the button's pad binding.
#include <string>

#include "menu/commands.h"
#include "menu/dialog.h"

void cmd_set_key(const JoypadButton& button, int player) {
    std::string name = button.dialog_name;
    std::string title = player == 1 ? "Set " + name : "Set player 2 " + name;
    // Drawn once: nothing in the dialog changes until it closes.
    dialog_draw(screen_bitmap(), {245, title, "Press key for " + name, "", ""});
    screen_present();
    // A pad button pressed during play, before the dialog opened, was meant for the game.
    while (pad_take_press() >= 0) {
    }
    KeyBindings& keys = player == 1 ? key_bindings : player2_key_bindings;
    while (dialog_rest()) {
        int pad_button = pad_take_press();
        if (pad_button >= 0) {
            pad_bindings.*button.binding = pad_button;
            return;
        }
        if (!keypressed()) continue;
        int code = readkey() >> 8;
        if (code == KEY_ESC || !key_code_valid(code)) continue;
        keys.*button.binding = code;
        return;
    }
}
