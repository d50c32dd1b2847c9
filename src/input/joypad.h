// The two controller ports at $4016 and $4017, and the keyboard and pad bindings of the two joypads.
#pragma once

#include <cstdint>
#include <string>

// 16 bytes, stored whole (little-endian) in save states.
struct JoypadState {
    uint32_t pad1_buttons;  // bit 0 A, 1 B, 2 Select, 3 Start, 4 Up, 5 Down, 6 Left, 7 Right
    uint32_t pad2_buttons;  // the same for joypad 2
    uint8_t reserved[8];
};
constexpr int JOYPAD_STATE_SIZE = 16;
static_assert(sizeof(JoypadState) == JOYPAD_STATE_SIZE);

struct KeyBindings {
    int a_button;
    int b_button;
    int select;
    int start;
    int up;
    int down;
    int left;
    int right;
};

extern JoypadState joypad_state;
extern KeyBindings key_bindings;          // player 1's keys
extern KeyBindings player2_key_bindings;  // player 2's keys; 0 for a button without one
extern KeyBindings pad_bindings;          // the pad button (PadButton) of each button, for both pads
extern int bindings_loaded;

int keys_load_bindings(const std::string& cfg_path);
void keys_save_bindings();
// The button byte of player 1 or 2 from the keys and the pad held now.
int joypad_poll(int player);
// True when a joypad button is bound to the key: the hot keys added beside F5 and F8 give way to it.
bool key_bound_to_joypad(int key_code);
uint8_t joypad_read(uint32_t address);
void io_write(uint32_t address, uint8_t value);
