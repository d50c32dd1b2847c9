// Load Rom: a file name typed into a dialog. The named image is read and checked completely before the
// running cartridge is touched, so a mistyped or broken name never leaves the machine without a game.
#include <cstdlib>

#include "cart/cart.h"
#include "menu/dialog.h"
#include "menu/menu.h"
#include "shell/shell.h"

namespace {

constexpr size_t NAME_LIMIT = 511;  // bytes of UTF-8
// The name's line holds 25 cells: the end of a longer name is shown, with the cursor after it.
constexpr size_t SHOWN_LETTERS = 24;
const char* const CURSOR = "_";
constexpr uint64_t MESSAGE_MILLISECONDS = 1000;
const char* const PROMPT = "Enter Rom Filename:";

enum class Outcome { entered, cancelled };

// A letter of UTF-8 text starts at every byte that does not continue the one before.
bool starts_a_letter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

// Where the last `count` letters of `text` begin.
size_t last_letters(const std::string& text, size_t count) {
    size_t start = text.size();
    while (start > 0 && count > 0) {
        --start;
        if (starts_a_letter(text[start])) --count;
    }
    return start;
}

std::string shown_name(const std::string& name) {
    return name.substr(last_letters(name, SHOWN_LETTERS)) + CURSOR;
}

void erase_last_letter(std::string& name) { name.erase(last_letters(name, 1)); }

// Typed text in the player's keyboard layout, accented and other letters included, up to the limit and
// never cut inside a letter.
void append_typed(std::string& name, const std::string& typed) {
    for (size_t at = 0; at < typed.size();) {
        size_t end = at + 1;
        while (end < typed.size() && !starts_a_letter(typed[end])) ++end;
        if (static_cast<unsigned char>(typed[at]) >= 0x20 && name.size() + (end - at) <= NAME_LIMIT)
            name.append(typed, at, end - at);
        at = end;
    }
}

// "~/" at the start stands for the home directory, as it does in a shell.
std::string expanded(const std::string& name) {
    const char* home = std::getenv("HOME");
    if (name.rfind("~/", 0) != 0 || home == nullptr || *home == '\0') return name;
    return home + name.substr(1);
}

// Text input is on while the dialog is open.
struct Typing {
    Typing() { text_input_start(); }
    ~Typing() { text_input_stop(); }
    Typing(const Typing&) = delete;
    Typing& operator=(const Typing&) = delete;
};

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

// The characters come from the text input; the key buffer gives Enter, Esc and Backspace, and the keys
// that typed the characters, which are dropped here.
Outcome edit_name(std::string& name) {
    RedrawnDialog dialog;
    Typing typing;
    DialogText text{230, "Load Rom", PROMPT, "", ""};
    while (true) {
        bool entered = false;
        append_typed(name, text_input_take());
        while (!entered && keypressed()) {
            int code = readkey() >> 8;
            if (code == KEY_ENTER) {
                entered = true;
                // Held on into the game it would press Start there.
                key_forget_until_released(KEY_ENTER);
            } else if (code == KEY_ESC) {
                // Held on into the main loop it would hide the menu the dialog was opened from.
                key_forget_until_released(KEY_ESC);
                return Outcome::cancelled;
            } else if (code == KEY_BACKSPACE) {
                erase_last_letter(name);
            }
        }
        text.third_line = shown_name(name);
        dialog.show(text);
        if (entered) {
            std::string reason;
            if (cart_check(expanded(name), reason)) return Outcome::entered;
            if (!show_refusal(dialog, text, reason)) return Outcome::cancelled;
        }
        if (!dialog_rest()) return Outcome::cancelled;
    }
}

}  // namespace

void cmd_load_rom() {
    std::string typed;
    if (edit_name(typed) == Outcome::cancelled) {
        return;
    }
    machine_replace(expanded(typed));
}
