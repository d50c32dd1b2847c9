// The key-capture dialogs of the Keys menu: the next key pressed becomes the button's binding. Esc is
// read and ignored, so it can neither cancel the dialog nor be bound (it toggles the menu).
#include "menu/commands.h"
#include "menu/dialog.h"

namespace {

struct ButtonName {
    int KeyBindings::*binding;
    const char* name;
};

constexpr ButtonName button_names[] = {
    {&KeyBindings::a_button, "A button"},
    {&KeyBindings::b_button, "B button"},
    {&KeyBindings::start, "Start button"},
    {&KeyBindings::select, "Select button"},
    {&KeyBindings::left, "Left"},
    {&KeyBindings::down, "Down"},
    {&KeyBindings::up, "Up"},
    {&KeyBindings::right, "Right"},
};

const char* button_name(int KeyBindings::*binding) {
    for (const ButtonName& button : button_names) {
        if (button.binding == binding) return button.name;
    }
    return "";
}

}  // namespace

void cmd_set_key(int KeyBindings::*binding) {
    std::string name = button_name(binding);
    // Drawn once: nothing in the dialog changes until it closes.
    dialog_draw(screen_bitmap(), {245, "Set " + name, "Press key for " + name, "", ""});
    screen_present();
    while (dialog_rest()) {
        if (!keypressed()) continue;
        int code = readkey() >> 8;
        if (code == KEY_ESC || !key_code_valid(code)) continue;
        key_bindings.*binding = code;
        return;
    }
}
