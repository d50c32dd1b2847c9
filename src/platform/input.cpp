// The key-state array, the key buffer and the mouse, as the program reads them. The implementation fills
// them from its event source; every read first lets it handle pending events.
#include <algorithm>
#include <array>

#include "platform/host_common.h"

namespace {

// Presses beyond this many unread ones are dropped, as a full keyboard buffer drops them.
constexpr size_t KEY_BUFFER_SIZE = 64;

// Unread presses, oldest first, in a fixed ring: pressing keys while a game runs takes nothing from the heap.
struct KeyBuffer {
    std::array<int, KEY_BUFFER_SIZE> presses{};
    size_t oldest = 0;
    size_t count = 0;

    bool empty() const { return count == 0; }
    bool full() const { return count == KEY_BUFFER_SIZE; }
    void push(int value) {
        presses[(oldest + count) % KEY_BUFFER_SIZE] = value;
        count++;
    }
    int pop() {
        int value = presses[oldest];
        oldest = (oldest + 1) % KEY_BUFFER_SIZE;
        count--;
        return value;
    }
    void clear() { oldest = count = 0; }
};

struct InputState {
    std::array<bool, KEY_MAX> held{};
    KeyBuffer buffer;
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
    if (!key_code_valid(key_code) || input.buffer.full()) return;
    input.buffer.push(key_code << 8 | (character & 0xFF));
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
    return input.buffer.empty() ? 0 : input.buffer.pop();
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
