// Load Rom: a file name typed into a dialog. The named image is read and checked completely before the
// running cartridge is touched, so a mistyped or broken name never leaves the machine without a game.
#include "cart/cart.h"
#include "menu/dialog.h"
#include "menu/menu.h"
#include "shell/shell.h"

namespace {

constexpr size_t NAME_LIMIT = 511;
constexpr uint64_t MESSAGE_MILLISECONDS = 1000;
const char* const PROMPT = "Enter Rom Filename:";

enum class Outcome { entered, cancelled };

// Shows why the image was refused for one second in place of the prompt; the keys typed meanwhile
// stay in the buffer for the editing that follows.
bool show_refusal(RedrawnDialog& dialog, DialogText text, const std::string& reason) {
    text.first_line = reason;
    uint64_t until = platform_milliseconds() + MESSAGE_MILLISECONDS;
    while (platform_milliseconds() < until) {
        dialog.show(text);
        if (!dialog_rest()) return false;
    }
    return true;
}

Outcome edit_name(std::string& name) {
    RedrawnDialog dialog;
    DialogText text{230, "Load Rom", PROMPT, "", ""};
    while (true) {
        bool entered = false;
        if (keypressed()) {
            int key = readkey();
            int code = key >> 8;
            char character = static_cast<char>(key & 0xFF);
            if (code == KEY_ENTER) {
                entered = true;
            } else if (code == KEY_ESC) {
                return Outcome::cancelled;
            } else if (code == KEY_BACKSPACE) {
                if (!name.empty()) name.pop_back();
            } else if (character != '\0' && name.size() < NAME_LIMIT) {
                // Keys without a character (arrows, function keys) are not part of a name.
                name.push_back(character);
            }
        }
        text.third_line = name;
        dialog.show(text);
        if (entered) {
            std::string reason;
            if (cart_check(name, reason)) return Outcome::entered;
            if (!show_refusal(dialog, text, reason)) return Outcome::cancelled;
        }
        if (!dialog_rest()) return Outcome::cancelled;
    }
}

}  // namespace

void cmd_load_rom() {
    std::string name;
    if (edit_name(name) == Outcome::cancelled) {
        return;
    }
    std::string previous = rom_path;
    machine_unload();  // the old cartridge's battery RAM is written here
    machine_clear_memories();
    if (machine_load(name)) {
        rom_path = name;
    } else if (!previous.empty()) {
        // The checked image could not be loaded after all (it changed, or memory ran out): the old game
        // comes back rather than a machine running on released banks.
        machine_clear_memories();
        machine_load(previous);
    }
}
