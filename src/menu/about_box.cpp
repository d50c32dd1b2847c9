#include "menu/dialog.h"
#include "menu/menu.h"
#include "shell/shell.h"

namespace {

bool left_button_down() { return (mouse_poll().buttons & MOUSE_LEFT_BUTTON) != 0; }

}  // namespace

void cmd_about() {
    // The click that chose the entry is still held.
    while (left_button_down()) {
        if (!dialog_rest()) return;
    }
    dialog_draw(screen_bitmap(), {230, "About Tarnwick", std::string("Tarnwick v") + PROGRAM_VERSION, "",
                                  "by the Tarnwick team"});
    screen_present();
    // The key that closes the box is left in the buffer: the hot keys see it next.
    while (!left_button_down() && !keypressed()) {
        if (!dialog_rest()) return;
    }
}
