// The key-state array, the key buffer and the mouse, as the program reads them. The implementation fills
// them from its event source; every read first lets it handle pending events.
#include <algorithm>
#include <array>
#include <deque>

#include "platform/host_common.h"

namespace {

// Presses beyond this many unread ones are dropped, as a full keyboard buffer drops them.
constexpr size_t KEY_BUFFER_SIZE = 64;

struct InputState {
    std::array<bool, KEY_MAX> held{};
    std::deque<int> buffer;
    MouseState mouse{0, 0, 0};
    // Buttons pressed since the last mouse_poll: the menu looks at the mouse once a drawn frame, and a
    // click whose press and release both fall between two looks still counts as one look with it down.
    int buttons_pressed_since_poll = 0;
};

InputState input;

}  // namespace

void input_press_key(int key_code, bool shifted) {
    if (!key_code_valid(key_code)) return;
    input.held[key_code] = true;
    input_buffer_key(key_code, key_character(key_code, shifted));
}

void input_release_key(int key_code) {
    if (key_code_valid(key_code)) input.held[key_code] = false;
}

void input_buffer_key(int key_code, int character) {
    if (!key_code_valid(key_code) || input.buffer.size() >= KEY_BUFFER_SIZE) return;
    input.buffer.push_back(key_code << 8 | (character & 0xFF));
}

void input_move_mouse(int x, int y) {
    input.mouse.x = std::clamp(x, 0, SCREEN_WIDTH - 1);
    input.mouse.y = std::clamp(y, 0, SCREEN_HEIGHT - 1);
}

void input_set_mouse_button(int button_bit, bool down) {
    if (down) {
        input.mouse.buttons |= button_bit;
        input.buttons_pressed_since_poll |= button_bit;
    } else
        input.mouse.buttons &= ~button_bit;
}

void input_release_all() {
    input.held.fill(false);
    input.mouse.buttons = 0;
    input.buttons_pressed_since_poll = 0;
}

void input_reset() { input = InputState(); }

bool input_key_held(int key_code) { return key_code_valid(key_code) && input.held[key_code]; }

bool key_down(int key_code) {
    platform_pump_events();
    return key_code_valid(key_code) && input.held[key_code];
}

bool keypressed() {
    platform_pump_events();
    return !input.buffer.empty();
}

int readkey() {
    platform_pump_events();
    if (input.buffer.empty()) return 0;
    int value = input.buffer.front();
    input.buffer.pop_front();
    return value;
}

void clear_keybuf() {
    platform_pump_events();
    input.buffer.clear();
}

MouseState mouse_poll() {
    platform_pump_events();
    MouseState seen = input.mouse;
    seen.buttons |= input.buttons_pressed_since_poll;
    input.buttons_pressed_since_poll = 0;
    return seen;
}
