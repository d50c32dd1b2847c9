// Fast-forward while the backquote key is held, rewind while Backspace is held. A key that the player bound
// to the joypad stays a joypad key.
#include "input/play_controls.h"

#include "input/joypad.h"
#include "platform/platform.h"
#include "state/rewind.h"

PlayControls play_controls = {false, false};

namespace {

constexpr int FAST_FORWARD_KEY = KEY_TILDE;
constexpr int REWIND_KEY = KEY_BACKSPACE;

bool hot_key_held(int key_code) { return !key_bound_to_joypad(key_code) && key_down(key_code); }

}  // namespace

void play_controls_frame() {
    bool rewind_held = hot_key_held(REWIND_KEY);
    play_controls.fast_forward = !rewind_held && hot_key_held(FAST_FORWARD_KEY);
    play_controls.rewinding = rewind_held && rewind_step_back();
    if (!play_controls.rewinding) rewind_record_frame();
}
