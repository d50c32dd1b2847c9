// Game controllers on SDL: its game-controller layer maps each known joystick through the mapping
// database that SDL carries (and SDL_GAMECONTROLLERCONFIG adds to), so every pad reports the same layout.
// Pads may come and go while the program runs; each takes the first free of the two places.
#include <array>

#include "platform/host_common.h"
#include "platform/sdl/sdl_host.h"

// Our button numbers are SDL's, so that events need no table.
static_assert(int{SDL_CONTROLLER_BUTTON_A} == PAD_SOUTH && int{SDL_CONTROLLER_BUTTON_BACK} == PAD_BACK &&
              int{SDL_CONTROLLER_BUTTON_START} == PAD_START && int{SDL_CONTROLLER_BUTTON_DPAD_UP} == PAD_UP &&
              int{SDL_CONTROLLER_BUTTON_DPAD_RIGHT} == PAD_RIGHT);

namespace {

struct Place {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID instance = -1;
};

std::array<Place, PAD_COUNT> places;

int place_of(SDL_JoystickID instance) {
    for (int pad = 0; pad < PAD_COUNT; pad++) {
        if (places[pad].controller != nullptr && places[pad].instance == instance) return pad;
    }
    return -1;
}

void plug_in(int device_index) {
    if (!SDL_IsGameController(device_index)) return;
    for (int pad = 0; pad < PAD_COUNT; pad++) {
        if (places[pad].controller != nullptr) continue;
        SDL_GameController* controller = SDL_GameControllerOpen(device_index);
        if (controller == nullptr) return;
        SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        // A pad already in a place (SDL reports the pads present at start-up twice) keeps it.
        if (place_of(instance) >= 0) {
            SDL_GameControllerClose(controller);
            return;
        }
        places[pad] = {controller, instance};
        return;
    }
}

void unplug(SDL_JoystickID instance) {
    int pad = place_of(instance);
    if (pad < 0) return;
    SDL_GameControllerClose(places[pad].controller);
    places[pad] = Place();
    input_release_pad(pad);
}

void move_stick(int pad, SDL_GameController* controller) {
    input_set_pad_stick(pad, SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX),
                        SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY));
}

}  // namespace

bool sdl_pads_open() {
    return SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0 || SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void sdl_pads_close() {
    for (int pad = 0; pad < PAD_COUNT; pad++) {
        if (places[pad].controller != nullptr) SDL_GameControllerClose(places[pad].controller);
        places[pad] = Place();
    }
}

bool sdl_handle_pad_event(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            plug_in(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            unplug(event.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            int pad = place_of(event.cbutton.which);
            if (pad >= 0)
                input_set_pad_button(pad, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            int pad = place_of(event.caxis.which);
            if (pad >= 0) move_stick(pad, places[pad].controller);
            return true;
        }
        default:
            return false;
    }
}
