// The key-capture dialogs of the Keys menu: the next key pressed becomes the button's binding. Esc is
// read and ignored, so it can neither cancel the dialog nor be bound (it toggles the menu).
#include <string>

#include "menu/commands.h"
#include "menu/dialog.h"

void cmd_set_key(const JoypadButton& button) {
    std::string name = button.dialog_name;
    // Drawn once: nothing in the dialog changes until it closes.
    dialog_draw(screen_bitmap(), {245, "Set " + name, "Press key for " + name, "", ""});
    screen_present();
    while (dialog_rest()) {
        if (!keypressed()) continue;
        int code = readkey() >> 8;
        if (code == KEY_ESC || !key_code_valid(code)) continue;
        key_bindings.*button.binding = code;
        return;
    }
}
