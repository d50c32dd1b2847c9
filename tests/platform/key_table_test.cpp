// The host's keys mapped to the key numbers, and the characters the keys type.
#include <gtest/gtest.h>

#include <set>

#include "platform/host_common.h"

namespace {

TEST(KeyTable, EveryKeyNumberIsReachedFromSomeHostKey) {
    std::set<int> reached;
    for (int usage = 0; usage < 256; ++usage) reached.insert(key_from_usb_usage(usage));
    for (int key_code = 1; key_code < KEY_MAX; ++key_code) EXPECT_TRUE(reached.count(key_code)) << key_code;
    EXPECT_EQ(key_from_usb_usage(-1), 0);
    EXPECT_EQ(key_from_usb_usage(256), 0);
    EXPECT_EQ(key_from_usb_usage(0), 0) << "usage 0 is no key";
}

TEST(KeyTable, HostKeysLandOnTheirKeyNumbers) {
    // USB HID keyboard usages from the public usage tables.
    struct Case {
        int usage;
        int key_code;
    } cases[] = {
        // clang-format off
        {4, KEY_A},         {29, KEY_Z},          {30, KEY_1},        {39, KEY_0},      {40, KEY_ENTER},
        {41, KEY_ESC},      {43, KEY_TAB},        {58, KEY_F1},       {62, KEY_F5},     {65, KEY_F8},
        {69, KEY_F12},      {82, KEY_UP},         {81, KEY_DOWN},     {80, KEY_LEFT},   {79, KEY_RIGHT},
        {89, KEY_1_PAD},    {98, KEY_0_PAD},      {88, KEY_ENTER_PAD}, {224, KEY_LCONTROL},
        {225, KEY_LSHIFT},  {226, KEY_ALT},       {230, KEY_ALTGR},   {53, KEY_TILDE},  {100, KEY_BACKSLASH2},
        // clang-format on
    };
    for (const Case& c : cases) EXPECT_EQ(key_from_usb_usage(c.usage), c.key_code) << c.usage;
}

TEST(KeyCharacters, EveryPrintableCharacterIsTypedByAKeyThatGivesItBack) {
    for (int character = 32; character <= 126; ++character) {
        bool shifted = false;
        int key_code = key_for_character(character, shifted);
        ASSERT_TRUE(key_code_valid(key_code)) << static_cast<char>(character);
        bool keypad = (key_code >= KEY_0_PAD && key_code <= KEY_9_PAD) ||
                      (key_code >= KEY_SLASH_PAD && key_code <= KEY_DEL_PAD);
        EXPECT_FALSE(keypad) << "typed on the main keys: " << static_cast<char>(character);
        EXPECT_EQ(key_character(key_code, shifted), character) << static_cast<char>(character);
    }
    bool shifted = false;
    EXPECT_EQ(key_for_character('\n', shifted), 0);
    EXPECT_EQ(key_for_character(200, shifted), 0);
}

TEST(KeyCharacters, KeysWithoutACharacterGiveZero) {
    for (int key_code : std::initializer_list<int>{KEY_ESC, KEY_ENTER, KEY_F1, KEY_UP, KEY_LSHIFT,
                                                   KEY_BACKSPACE, 0, KEY_MAX})
        for (bool shifted : {false, true}) EXPECT_EQ(key_character(key_code, shifted), 0) << key_code;
    EXPECT_EQ(key_character(KEY_Q, false), 'q');
    EXPECT_EQ(key_character(KEY_Q, true), 'Q');
    EXPECT_EQ(key_character(KEY_2, true), '@');
    EXPECT_EQ(key_character(KEY_5_PAD, true), '5');
}

}  // namespace
