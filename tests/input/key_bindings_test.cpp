// The key bindings in cfg.ini: defaults, invalid values falling back, both players and the pads through a
// save and a load, and the held keys that make each pad's button byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/joypad.h"
#include "input/joypad_buttons.h"
#include "platform/host_common.h"
#include "platform/platform.h"
#include "test_support.h"

namespace {

class KeyBindingsFile : public ::testing::Test {
protected:
    std::string directory = make_temporary_directory("keys");
    std::string path = directory + "/cfg.ini";

    // Selecting the file that is already selected keeps what was read from it: a fresh text needs
    // another file name.
    void load(const std::string& text, const std::string& file = "cfg.ini") {
        std::string file_path = directory + "/" + file;
        write_binary_file(file_path, std::vector<unsigned char>(text.begin(), text.end()));
        config_select_file(file_path);
        keys_load_bindings(file_path);
    }
};

}  // namespace

TEST_F(KeyBindingsFile, MissingSectionGivesTheDefaultsAndIsWrittenBack) {
    config_select_file(path);
    EXPECT_EQ(keys_load_bindings(path), 1);
    EXPECT_EQ(bindings_loaded, 1);
    const int expected[8] = {KEY_ALT, KEY_LCONTROL, KEY_TAB,  KEY_ENTER,
                             KEY_UP,  KEY_DOWN,     KEY_LEFT, KEY_RIGHT};
    const int actual[8] = {key_bindings.a_button, key_bindings.b_button, key_bindings.select,
                           key_bindings.start,    key_bindings.up,       key_bindings.down,
                           key_bindings.left,     key_bindings.right};
    for (int i = 0; i < 8; i++) EXPECT_EQ(actual[i], expected[i]) << i;

    keys_save_bindings();
    ASSERT_EQ(config_flush(), 1);
    std::string text = read_text_file(path);
    for (const char* line : {"a_button = 100", "b_button = 98", "start = 67", "select = 64", "left = 82",
                             "up = 84", "down = 85", "right = 83"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    }
}

// A value that is not a key of the table (0, past its last key, negative, beyond 32 bits, text) leaves the
// button on its default; every key of the table, from the first to the last, is taken as written.
TEST_F(KeyBindingsFile, ValuesFromTheFileAndInvalidOnesFallBack) {
    load("[keys]\na_button = 75\nb_button = 0\nstart = 200\nselect = -3\nup = 0x1A\n");
    struct Case {
        const char* name;
        int KeyBindings::*binding;
        int expected;
    } cases[] = {
        {"a_button = 75", &KeyBindings::a_button, KEY_SPACE},
        {"b_button = 0", &KeyBindings::b_button, KEY_LCONTROL},
        {"start = 200", &KeyBindings::start, KEY_ENTER},
        {"select = -3", &KeyBindings::select, KEY_TAB},
        {"up = 0x1A", &KeyBindings::up, KEY_Z},
        {"down missing", &KeyBindings::down, KEY_DOWN},
    };
    for (const Case& c : cases) EXPECT_EQ(key_bindings.*c.binding, c.expected) << c.name;

    load("[keys]\na_button = 1\ndown = 107\nright = 108\nleft = 99999999999\nselect = Tab\n", "edges.ini");
    const Case edges[] = {
        {"a_button = 1", &KeyBindings::a_button, KEY_A}, {"down = 107", &KeyBindings::down, KEY_CAPSLOCK},
        {"right = 108", &KeyBindings::right, KEY_RIGHT}, {"left = 99999999999", &KeyBindings::left, KEY_LEFT},
        {"select = Tab", &KeyBindings::select, KEY_TAB},
    };
    for (const Case& c : edges) EXPECT_EQ(key_bindings.*c.binding, c.expected) << c.name;
}

TEST_F(KeyBindingsFile, RoundTripKeepsChangedBindings) {
    load("[keys]\nleft = 1\nright = 4\n");
    key_bindings.start = KEY_S;
    keys_save_bindings();
    ASSERT_EQ(config_flush(), 1);
    load(read_text_file(path));
    EXPECT_EQ(key_bindings.left, KEY_A);
    EXPECT_EQ(key_bindings.right, KEY_D);
    EXPECT_EQ(key_bindings.start, KEY_S);
}

// Player 2's keys and the pads' buttons have sections of their own, which a file written before them
// lacks: then player 2 has no keys and the pads the common layout; both are kept like [keys].
TEST_F(KeyBindingsFile, PlayerTwoAndThePadsRoundTrip) {
    load("[keys]\nleft = 1\n");
    for (const JoypadButton& button : joypad_buttons) {
        EXPECT_EQ(player2_key_bindings.*button.binding, 0) << button.config_key;
        EXPECT_EQ(pad_bindings.*button.binding, button.default_pad_button) << button.config_key;
    }
    EXPECT_EQ(pad_bindings.a_button, PAD_SOUTH);
    EXPECT_EQ(pad_bindings.select, PAD_BACK);
    player2_key_bindings.up = KEY_W;
    pad_bindings.b_button = PAD_WEST;
    keys_save_bindings();
    ASSERT_EQ(config_flush(), 1);
    std::string text = read_text_file(path);
    EXPECT_NE(text.find("[keys2]"), std::string::npos) << text;
    EXPECT_NE(text.find("b_button = x"), std::string::npos) << text;
    EXPECT_NE(text.find("select = back"), std::string::npos) << text;
    load(text + "[pad]\nstart = banana\n", "again.ini");
    EXPECT_EQ(player2_key_bindings.up, KEY_W);
    EXPECT_EQ(player2_key_bindings.down, 0);
    EXPECT_EQ(pad_bindings.b_button, PAD_WEST);
    EXPECT_EQ(pad_bindings.start, PAD_START) << "an unknown pad button name falls back to the default";
    EXPECT_EQ(key_bindings.left, KEY_A);
}

TEST(JoypadPoll, NothingIsPressedBeforeTheBindingsAreRead) {
    input_release_all();
    input_press_key(KEY_ENTER, false);
    bindings_loaded = 0;
    EXPECT_EQ(joypad_poll(1), 0);
    input_release_all();
}

TEST_F(KeyBindingsFile, HeldKeysMakeTheButtonByte) {
    load("[keys]\na_button = 75\n");
    struct Case {
        std::vector<int> held;
        int buttons;
    } cases[] = {
        {{}, 0x00},
        {{KEY_SPACE}, 0x01},
        {{KEY_ALT}, 0x00},  // no longer bound
        {{KEY_LCONTROL, KEY_TAB, KEY_ENTER}, 0x0E},
        {{KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT}, 0xF0},  // opposite directions together
        {{KEY_Q, KEY_F5}, 0x00},
    };
    for (const Case& c : cases) {
        input_release_all();
        for (int key : c.held) input_press_key(key, false);
        EXPECT_EQ(joypad_poll(1), c.buttons) << c.held.size() << " keys";
        EXPECT_EQ(joypad_poll(2), 0);
    }
    input_release_all();
}
