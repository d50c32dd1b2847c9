// The characters keys type on a US layout, for the key buffer and for scripted text.
#include <array>

#include "platform/host_common.h"

namespace {

// A table built at compile time holds the plain and shifted character of each key number, and two
// lookups read it in opposite directions: key_character indexes it, and key_for_character searches
// it from key 1 upwards. An entry left at zero means that the key types nothing.
struct KeyCharacters {
    char plain = 0;
    char shifted = 0;
};

constexpr std::array<KeyCharacters, KEY_MAX> make_table() {
    std::array<KeyCharacters, KEY_MAX> table{};
    // Relies on the letter keys being numbered without gaps from KEY_A, as the digit loop does for
    // both digit rows.
    for (int letter = 0; letter < 26; ++letter)
        table[KEY_A + letter] = {static_cast<char>('a' + letter), static_cast<char>('A' + letter)};
    // Indexed by the digit, so it starts with the character of Shift+0; Shift+2 gives '@'.
    const char* digit_shifted = ")!@#$%^&*(";
    for (int digit = 0; digit < 10; ++digit) {
        table[KEY_0 + digit] = {static_cast<char>('0' + digit), digit_shifted[digit]};
        table[KEY_0_PAD + digit] = {static_cast<char>('0' + digit), static_cast<char>('0' + digit)};
    }
    table[KEY_TILDE] = {'`', '~'};
    table[KEY_MINUS] = {'-', '_'};
    table[KEY_EQUALS] = {'=', '+'};
    table[KEY_OPENBRACE] = {'[', '{'};
    table[KEY_CLOSEBRACE] = {']', '}'};
    table[KEY_COLON] = {';', ':'};
    table[KEY_QUOTE] = {'\'', '"'};
    table[KEY_BACKSLASH] = {'\\', '|'};
    table[KEY_BACKSLASH2] = {'\\', '|'};
    table[KEY_COMMA] = {',', '<'};
    table[KEY_STOP] = {'.', '>'};
    table[KEY_SLASH] = {'/', '?'};
    table[KEY_SPACE] = {' ', ' '};
    table[KEY_SLASH_PAD] = {'/', '/'};
    table[KEY_ASTERISK] = {'*', '*'};
    table[KEY_MINUS_PAD] = {'-', '-'};
    table[KEY_PLUS_PAD] = {'+', '+'};
    table[KEY_DEL_PAD] = {'.', '.'};
    table[KEY_ABNT_C1] = {'/', '?'};
    return table;
}

constexpr std::array<KeyCharacters, KEY_MAX> KEY_CHARACTERS = make_table();

}  // namespace

int key_character(int key_code, bool shifted) {
    if (!key_code_valid(key_code)) return 0;
    const KeyCharacters& characters = KEY_CHARACTERS[key_code];
    // Going through unsigned char keeps the result from being negative where char is signed.
    return static_cast<unsigned char>(shifted ? characters.shifted : characters.plain);
}

// Each main key has a lower number than the keypad key typing the same character, so text is typed on
// the main keys.
int key_for_character(int character, bool& shifted) {
    // Zero must stop here, or it would match the first empty entry, KEY_F1.
    if (character <= 0 || character > 0x7F) return 0;
    for (int key_code = 1; key_code < KEY_MAX; ++key_code) {
        // Plain is tested first, so a space, the same in both columns, is reported without Shift.
        if (KEY_CHARACTERS[key_code].plain == character) {
            shifted = false;
            return key_code;
        }
        if (KEY_CHARACTERS[key_code].shifted == character) {
            shifted = true;
            return key_code;
        }
    }
    // Here `shifted` keeps the caller's value.
    return 0;
}
