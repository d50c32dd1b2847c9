// The SDL platform's game controllers, driven by SDL's virtual joysticks: plugged in, pressed, pushed and
// pulled out again while the program polls, as a player's pads would be.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/host_common.h"
#include "platform/sdl/sdl_host.h"

namespace {

class VirtualPads : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        ASSERT_TRUE(sdl_pads_open()) << SDL_GetError();
        input_reset();
    }
    void TearDown() override {
        for (SDL_Joystick* joystick : joysticks) SDL_JoystickClose(joystick);
        sdl_pads_close();
        SDL_Quit();
    }

    // Plugs in a pad with the game-controller layout; returns its handle for pressing its buttons.
    SDL_Joystick* plug_in() {
        SDL_VirtualJoystickDesc description{};
        description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        description.naxes = SDL_CONTROLLER_AXIS_MAX;
        description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        description.name = "virtual pad";
        int device = SDL_JoystickAttachVirtualEx(&description);
        EXPECT_GE(device, 0) << SDL_GetError();
        SDL_Joystick* joystick = SDL_JoystickOpen(device);
        EXPECT_NE(joystick, nullptr) << SDL_GetError();
        joysticks.push_back(joystick);
        settle();
        return joystick;
    }
    void unplug(SDL_Joystick* joystick) {
        SDL_JoystickID instance = SDL_JoystickInstanceID(joystick);
        SDL_JoystickClose(joystick);
        joysticks.erase(std::find(joysticks.begin(), joysticks.end(), joystick));
        for (int device = 0; device < SDL_NumJoysticks(); device++) {
            if (SDL_JoystickGetDeviceInstanceID(device) == instance) SDL_JoystickDetachVirtual(device);
        }
        settle();
    }
    // SDL reads the virtual devices when it is asked for events; the platform then handles them.
    static void settle() {
        SDL_JoystickUpdate();
        sdl_handle_events();
    }
    static void set_button(SDL_Joystick* joystick, SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
        settle();
    }

    std::vector<SDL_Joystick*> joysticks;
};

}  // namespace

TEST_F(VirtualPads, ButtonsAndTheStickReachTheirPadUntilItIsUnplugged) {
    SDL_Joystick* first = plug_in();
    SDL_Joystick* second = plug_in();
    struct Case {
        SDL_Joystick* joystick;
        SDL_GameControllerButton button;
        int pad;
        int seen;  // the button the platform reports
    } cases[] = {
        {first, SDL_CONTROLLER_BUTTON_A, 0, PAD_SOUTH},
        {first, SDL_CONTROLLER_BUTTON_BACK, 0, PAD_BACK},
        {second, SDL_CONTROLLER_BUTTON_B, 1, PAD_EAST},
        {second, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1, PAD_LEFT},
    };
    for (const Case& c : cases) {
        set_button(c.joystick, c.button, true);
        EXPECT_TRUE(pad_button_down(c.pad, c.seen)) << c.seen;
        EXPECT_FALSE(pad_button_down(1 - c.pad, c.seen)) << c.seen << " on the other pad";
        EXPECT_EQ(pad_take_press(), c.seen);
        set_button(c.joystick, c.button, false);
        EXPECT_FALSE(pad_button_down(c.pad, c.seen)) << c.seen;
    }
    // The left stick pushed up and to the right holds those directions.
    SDL_JoystickSetVirtualAxis(first, SDL_CONTROLLER_AXIS_LEFTX, 30000);
    SDL_JoystickSetVirtualAxis(first, SDL_CONTROLLER_AXIS_LEFTY, -30000);
    settle();
    EXPECT_TRUE(pad_button_down(0, PAD_RIGHT));
    EXPECT_TRUE(pad_button_down(0, PAD_UP));
    EXPECT_FALSE(pad_button_down(0, PAD_DOWN));

    // Pulled out with a button held: let go. A pad plugged in then takes the free first place.
    set_button(second, SDL_CONTROLLER_BUTTON_START, true);
    unplug(second);
    EXPECT_FALSE(pad_button_down(1, PAD_START));
    unplug(first);
    EXPECT_FALSE(pad_button_down(0, PAD_RIGHT));
    SDL_Joystick* again = plug_in();
    set_button(again, SDL_CONTROLLER_BUTTON_Y, true);
    EXPECT_TRUE(pad_button_down(0, PAD_NORTH));
}
