/*
 * Gives static access to a single InputState, so callers need no reference to it. The queries
 * forward to State() and hold nothing themselves, which means their answers change when that
 * state's BeginFrame runs, not when an event is pushed. Code that feeds input goes through State()
 * directly.
 */
#pragma once
#include "engine/input/InputState.h"

namespace engine {

// The run's input, read by game code and the UI toolkit and fed by the SDL pump and the
// automation driver. See InputState for names, timing and coordinates.
class Input {
public:
    static InputState& State();

    // Key names are matched without regard to case.
    static bool GetKey(std::string_view key) { return State().GetKey(key); }
    static bool GetKeyDown(std::string_view key) { return State().GetKeyDown(key); }
    static bool GetKeyUp(std::string_view key) { return State().GetKeyUp(key); }
    static bool anyKey() { return State().anyKey(); }
    static bool GetMouseButton(int button) { return State().GetMouseButton(button); }
    static bool GetMouseButtonDown(int button) { return State().GetMouseButtonDown(button); }
    static bool GetMouseButtonUp(int button) { return State().GetMouseButtonUp(button); }
    static Vec2 mousePosition() { return State().mousePosition(); }
    // The smoothed value, which takes time to reach its target; GetAxisRaw follows the held keys
    // at once. The two mouse axes are the same in both.
    static float GetAxis(std::string_view axis) { return State().GetAxis(axis); }
    static float GetAxisRaw(std::string_view axis) { return State().GetAxisRaw(axis); }
    static bool GetButton(std::string_view axis) { return State().GetButton(axis); }
    static bool GetButtonDown(std::string_view axis) { return State().GetButtonDown(axis); }
    static bool GetButtonUp(std::string_view axis) { return State().GetButtonUp(axis); }
    static bool GetControllerButton(std::string_view button) { return State().GetControllerButton(button); }
    static bool GetControllerButtonDown(std::string_view button) { return State().GetControllerButtonDown(button); }
    static bool GetControllerButtonUp(std::string_view button) { return State().GetControllerButtonUp(button); }
    static Vec2 controllerStick() { return State().controllerStick(); }
    static Vec2 controllerRightStick() { return State().controllerRightStick(); }
    static int touchCount() { return State().touchCount(); }
    // The reference points into state that BeginFrame rewrites, so copy the touch to keep it
    // beyond the frame.
    static const Touch& GetTouch(int index) { return State().GetTouch(index); }
    static const std::vector<Touch>& touches() { return State().touches(); }
    // Written straight to the state, not queued, so it does not wait for the next frame.
    static void SetCursorLocked(bool locked) { State().cursorLocked = locked; }
};

}  // namespace engine
