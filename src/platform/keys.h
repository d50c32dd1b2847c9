// Key numbers: the numbering stored in cfg.ini and used by the joypad bindings, the hot keys and the
// dialogs. Each platform maps its own key codes onto these.
#pragma once

#include <string>

enum KeyCode : int {
    KEY_A = 1, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J, KEY_K, KEY_L, KEY_M,
    KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R, KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z,
    KEY_0 = 27, KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8, KEY_9,
    KEY_0_PAD = 37, KEY_1_PAD, KEY_2_PAD, KEY_3_PAD, KEY_4_PAD, KEY_5_PAD, KEY_6_PAD, KEY_7_PAD,
    KEY_8_PAD, KEY_9_PAD,
    KEY_F1 = 47, KEY_F2, KEY_F3, KEY_F4, KEY_F5, KEY_F6, KEY_F7, KEY_F8, KEY_F9, KEY_F10, KEY_F11,
    KEY_F12,
    KEY_ESC = 59, KEY_TILDE, KEY_MINUS, KEY_EQUALS, KEY_BACKSPACE, KEY_TAB, KEY_OPENBRACE,
    KEY_CLOSEBRACE, KEY_ENTER, KEY_COLON, KEY_QUOTE, KEY_BACKSLASH, KEY_BACKSLASH2, KEY_COMMA,
    KEY_STOP, KEY_SLASH, KEY_SPACE,
    KEY_INSERT = 76, KEY_DEL, KEY_HOME, KEY_END, KEY_PGUP, KEY_PGDN, KEY_LEFT, KEY_RIGHT, KEY_UP,
    KEY_DOWN,
    KEY_SLASH_PAD = 86, KEY_ASTERISK, KEY_MINUS_PAD, KEY_PLUS_PAD, KEY_DEL_PAD, KEY_ENTER_PAD,
    KEY_PRTSCR, KEY_PAUSE,
    KEY_ABNT_C1 = 94, KEY_YEN,
    KEY_LSHIFT = 96, KEY_RSHIFT, KEY_LCONTROL, KEY_RCONTROL, KEY_ALT, KEY_ALTGR, KEY_LWIN, KEY_RWIN,
    KEY_MENU, KEY_SCRLOCK, KEY_NUMLOCK, KEY_CAPSLOCK,
    KEY_MAX  // one past the last key number: the size of the key-state array
};

// True for the numbers 1 .. KEY_MAX - 1 of the table above.
inline bool key_code_valid(int code) { return code > 0 && code < KEY_MAX; }

// The key number for a name used in scripts: "A"-"Z", "0"-"9", "F1"-"F12", "Esc", "Enter", "Space",
// "Tab", "Backspace", "Up", "Down", "Left", "Right", "Alt", "LControl", "LShift", "Backquote", "Pause",
// or a number of the table. Returns 0 for an unknown name.
int key_from_name(const std::string& name);
