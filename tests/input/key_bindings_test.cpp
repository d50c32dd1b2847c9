#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/joypad.h"
#include "platform/host_common.h"
#include "platform/platform.h"
#include "test_support.h"

namespace {

class KeyBindingsFile : public ::testing::Test {
protected:
    std::string directory = make_temporary_directory("keys");
    std::string path = directory + "/cfg.ini";

    void load(const std::string& text) {
        write_binary_file(path, std::vector<unsigned char>(text.begin(), text.end()));
        config_select_file(path);
        keys_load_bindings(path);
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

TEST_F(KeyBindingsFile, ValuesFromTheFileAndInvalidOnesFallBack) {
    load("[keys]\na_button = 75\nb_button = 0\nstart = 200\nselect = -3\nup = 0x1A\n");
    EXPECT_EQ(key_bindings.a_button, KEY_SPACE);
    EXPECT_EQ(key_bindings.b_button, KEY_LCONTROL);
    EXPECT_EQ(key_bindings.start, KEY_ENTER);
    EXPECT_EQ(key_bindings.select, KEY_TAB);
    EXPECT_EQ(key_bindings.up, KEY_Z);
    EXPECT_EQ(key_bindings.down, KEY_DOWN);
}

// The last key of the table is bound; one past it, a number beyond 32 bits and text are not keys, and
// each such button keeps its default.
TEST_F(KeyBindingsFile, EdgesOfTheKeyTable) {
    load("[keys]\na_button = 1\ndown = 107\nright = 108\nleft = 99999999999\nselect = Tab\n");
    EXPECT_EQ(key_bindings.a_button, KEY_A);
    EXPECT_EQ(key_bindings.down, KEY_CAPSLOCK);
    EXPECT_EQ(key_bindings.right, KEY_RIGHT);
    EXPECT_EQ(key_bindings.left, KEY_LEFT);
    EXPECT_EQ(key_bindings.select, KEY_TAB);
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
