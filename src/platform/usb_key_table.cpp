// Host keys arrive as USB HID keyboard usages (SDL's scancodes are those numbers); this is the one table
// that turns them into the program's key numbers.
#include <array>

#include "platform/host_common.h"

namespace {

constexpr int USAGE_COUNT = 256;

struct UsageKey {
    int usage;
    int key_code;
};

constexpr UsageKey NAMED_USAGES[] =
    {
        {40, KEY_ENTER},       {41, KEY_ESC},       {42, KEY_BACKSPACE}, {43, KEY_TAB},
        {44, KEY_SPACE},       {45, KEY_MINUS},     {46, KEY_EQUALS},    {47, KEY_OPENBRACE},
        {48, KEY_CLOSEBRACE},  {49, KEY_BACKSLASH}, {50, KEY_BACKSLASH},  // the ISO key beside Enter
        {51, KEY_COLON},       {52, KEY_QUOTE},     {53, KEY_TILDE},     {54, KEY_COMMA},
        {55, KEY_STOP},        {56, KEY_SLASH},     {57, KEY_CAPSLOCK},  {70, KEY_PRTSCR},
        {71, KEY_SCRLOCK},     {72, KEY_PAUSE},     {73, KEY_INSERT},    {74, KEY_HOME},
        {75, KEY_PGUP},        {76, KEY_DEL},       {77, KEY_END},       {78, KEY_PGDN},
        {79, KEY_RIGHT},       {80, KEY_LEFT},      {81, KEY_DOWN},      {82, KEY_UP},
        {83, KEY_NUMLOCK},     {84, KEY_SLASH_PAD}, {85, KEY_ASTERISK},  {86, KEY_MINUS_PAD},
        {87, KEY_PLUS_PAD},    {88, KEY_ENTER_PAD}, {98, KEY_0_PAD},     {99, KEY_DEL_PAD},
        {100, KEY_BACKSLASH2},  // the ISO key beside left Shift
        {101, KEY_MENU},       {135, KEY_ABNT_C1},  {137, KEY_YEN},      {224, KEY_LCONTROL},
        {225, KEY_LSHIFT},     {226, KEY_ALT},      {227, KEY_LWIN},     {228, KEY_RCONTROL},
        {229, KEY_RSHIFT},     {230, KEY_ALTGR},    {231, KEY_RWIN},
};

constexpr std::array<uint8_t, USAGE_COUNT> make_table() {
    std::array<uint8_t, USAGE_COUNT> table{};
    for (int letter = 0; letter < 26; ++letter) table[4 + letter] = static_cast<uint8_t>(KEY_A + letter);
    for (int digit = 1; digit <= 9; ++digit) {
        table[29 + digit] = static_cast<uint8_t>(KEY_0 + digit);
        table[88 + digit] = static_cast<uint8_t>(KEY_0_PAD + digit);
    }
    table[39] = KEY_0;
    for (int number = 0; number < 12; ++number) table[58 + number] = static_cast<uint8_t>(KEY_F1 + number);
    for (const UsageKey& named : NAMED_USAGES) table[named.usage] = static_cast<uint8_t>(named.key_code);
    return table;
}

constexpr std::array<uint8_t, USAGE_COUNT> USAGE_KEYS = make_table();

}  // namespace

int key_from_usb_usage(int usage) { return usage >= 0 && usage < USAGE_COUNT ? USAGE_KEYS[usage] : 0; }
