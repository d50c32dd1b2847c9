// The names of the pad buttons in cfg.ini: those of SDL's game-controller mappings, so that a player who
// knows the mapping database reads them at once.
#include <string>

#include "platform/platform.h"

namespace {

// clang-format off
constexpr const char* PAD_BUTTON_NAMES[PAD_BUTTON_COUNT] = {
    "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder", "rightshoulder",
    "dpup", "dpdown", "dpleft", "dpright",
};
// clang-format on

}  // namespace

const char* pad_button_name(int button) {
    return button >= 0 && button < PAD_BUTTON_COUNT ? PAD_BUTTON_NAMES[button] : "";
}

int pad_button_from_name(const std::string& name) {
    for (int button = 0; button < PAD_BUTTON_COUNT; button++) {
        if (name == PAD_BUTTON_NAMES[button]) return button;
    }
    return -1;
}
