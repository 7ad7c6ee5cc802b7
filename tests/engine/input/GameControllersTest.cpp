/*
 * Sends controller input through SDL's own event queue and checks what InputState makes of it.
 * VirtualPad attaches a simulated joystick and sets its axes and buttons; these changes reach the
 * input state only when Frame pumps SDL's events. The test therefore calls Frame after each change
 * before it looks at the result.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/GameControllers.h"
#include "engine/input/InputState.h"
#include "engine/input/detail/SdlEventPump.h"

using namespace engine;

namespace {

// A controller plugged in through SDL's virtual joystick: the same events a real pad sends.
class VirtualPad {
public:
    VirtualPad() {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // With as many axes and buttons as SDL's controller enums have, an enum value can serve
        // directly as the joystick's index.
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        // If attaching or opening fails, joystick_ stays null and plugged() tells the test.
        if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
    }
    ~VirtualPad() { Unplug(); }
    bool plugged() const { return joystick_ != nullptr; }
    void Axis(SDL_GameControllerAxis axis, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick_, axis, value); }
    void Button(SDL_GameControllerButton button, bool down) { SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0); }
    void Unplug() {
        // Makes a second call harmless: the test unplugs the pad itself, and the destructor calls
        // this again.
        if (!joystick_) return;
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        SDL_JoystickDetachVirtual(index_);
    }

private:
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

class GameControllersTest : public ::testing::Test {
protected:
    // The pump's part of a frame: SDL's events, then the input state's.
    void Frame() {
        // Pumping comes first, so a change made before Frame is visible in that same frame.
        PumpSdlEvents(input, nullptr, controllers);
        input.BeginFrame(1.0f / 60);
    }
    GameControllers controllers;
    InputState input;
};

}  // namespace

TEST_F(GameControllersTest, PluggedPadDrivesTheStickAndButtonsAndUnpluggingLetsGo) {
    VirtualPad pad;
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    // The pad is counted only after a frame has handled the event that it was added.
    Frame();
    EXPECT_EQ(controllers.count(), 1);

    // SDL counts up as negative, while the stick reports up as positive, so -32768 has to read as
    // +1.
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed fully up
    pad.Button(SDL_CONTROLLER_BUTTON_X, true);
    Frame();
    EXPECT_NEAR(input.controllerStick().x, 0.0f, 1e-4f);
    EXPECT_NEAR(input.controllerStick().y, 1.0f, 1e-4f);
    EXPECT_TRUE(input.GetControllerButtonDown("x"));
    // Nothing has changed on the pad, so the press is no longer new, but the button is still held.
    Frame();
    EXPECT_FALSE(input.GetControllerButtonDown("x"));
    EXPECT_TRUE(input.GetControllerButton("x"));

    // The stick is still pushed and the button still down, so the release and the centred stick
    // below must come from the loss of the pad.
    pad.Unplug();
    Frame();
    EXPECT_EQ(controllers.count(), 0);
    EXPECT_EQ(input.controllerStick(), Vec2::Zero());
    EXPECT_TRUE(input.GetControllerButtonUp("x"));
    EXPECT_FALSE(input.GetControllerButton("x"));
}
