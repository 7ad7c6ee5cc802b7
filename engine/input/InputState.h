#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Vec.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;      // small and stable while the finger is down; freed ids are reused
    Vec2 position;         // screen pixels, origin top left, y down
    Vec2 deltaPosition;    // pixels moved since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// Keyboard, mouse and touch state as the game reads it during a frame. Devices (the SDL pump) and
// the automation driver feed events in the same way; they queue up and take effect at the next
// BeginFrame. Each key, button or finger changes at most once per frame, and whatever follows such
// a change waits for the next frame, so a press and release arriving together still show as a
// press for one frame and a release in the next.
//
// Keys are named in lower case as SDL names them: "a", "space", "left", "left ctrl", "return".
// Mouse buttons: 0 left, 1 right, 2 middle. The left mouse button also acts as a touch, so mouse
// clicks and drags work wherever fingers do. Axes: "Horizontal" (a/d, left/right), "Vertical"
// (s/w, down/up), "Jump" (space), "Fire1" (left ctrl, left mouse), "Fire2" (left alt, right
// mouse), "Mouse X" and "Mouse Y" (mouse motion this frame, up and right positive).
//
// Game controllers are told apart by a number of the device's (SDL's instance id). Their buttons
// and axes carry SDL's names: buttons "a", "b", "x", "y", "start", "leftshoulder", "dpup", ...;
// axes "leftx", "lefty", "rightx", "righty" in -1..1 (y down, as SDL reports them) and the
// triggers in 0..1. Buttons follow the same one-change-per-frame rule as keys.
class InputState {
public:
    void KeyDown(std::string_view key);
    void KeyUp(std::string_view key);
    // `delta` is the motion SDL reports (it keeps coming when the cursor is locked); injected
    // moves leave it out and the distance from the last position is used.
    void MouseMove(Vec2 position);
    void MouseMove(Vec2 position, Vec2 delta);
    void MouseButton(int button, bool down, Vec2 position);
    // `source` tells fingers apart (SDL's finger id, or the driver's own numbers).
    void TouchDown(std::int64_t source, Vec2 position);
    void TouchMove(std::int64_t source, Vec2 position);
    void TouchUp(std::int64_t source, Vec2 position);
    void ControllerAxis(std::int64_t controller, std::string_view axis, float value);
    void ControllerButton(std::int64_t controller, std::string_view button, bool down);
    // The controller was unplugged: its buttons let go, its sticks centre.
    void ControllerRemoved(std::int64_t controller);
    // Everything held is let go (focus lost): keys and buttons report up, touches cancel, the
    // controllers' sticks centre.
    void ReleaseAll();

    // Applies the queued events and advances the smoothed axes by `deltaTime` (unscaled seconds).
    void BeginFrame(float deltaTime);

    bool GetKey(std::string_view key) const;
    bool GetKeyDown(std::string_view key) const;
    bool GetKeyUp(std::string_view key) const;
    bool anyKey() const { return !keysHeld_.empty() || !buttonsHeld_.empty(); }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vec2 mousePosition() const { return mousePosition_; }

    // Smoothed towards -1..1 at 3 units a second (buttons at once), snapping through zero on a
    // reversal; an unknown name logs once and reads 0.
    float GetAxis(std::string_view axis) const;
    // -1, 0 or 1 straight from the keys (mouse axes as they are).
    float GetAxisRaw(std::string_view axis) const;
    bool GetButton(std::string_view axis) const;
    bool GetButtonDown(std::string_view axis) const;
    bool GetButtonUp(std::string_view axis) const;

    // A controller button counts as one across controllers: down when the first presses it, up
    // when the last lets go.
    bool GetControllerButton(std::string_view button) const { return padHeld_.count(button) > 0; }
    bool GetControllerButtonDown(std::string_view button) const { return padDown_.count(button) > 0; }
    bool GetControllerButtonUp(std::string_view button) const { return padUp_.count(button) > 0; }
    // The left sticks and d-pads of every controller, up and right positive, at most 1 long. A
    // stick inside its dead zone reads 0 and rises from 0 past it, so a stick that does not quite
    // centre does not walk the fighter.
    Vec2 controllerStick() const;
    // The right sticks of every controller, the same way (no d-pad).
    Vec2 controllerRightStick() const;
    static constexpr float kStickDeadZone = 0.24f;  // of the full throw; about what worn sticks drift

    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
    // This frame's touches in the order their fingers went down; ended ones show for one frame.
    const std::vector<Touch>& touches() const { return touches_; }

    bool cursorLocked = false;  // the window hides the cursor and keeps reporting motion

private:
    enum class EventKind {
        KeyDown, KeyUp, MouseMove, MouseButtonDown, MouseButtonUp, TouchDown, TouchMove, TouchUp,
        ControllerAxis, ControllerButtonDown, ControllerButtonUp, ControllerRemoved, ReleaseAll
    };
    struct Controller {
        std::unordered_map<std::string, float> axes;
        std::set<std::string, std::less<>> held;
    };
    struct Event {
        EventKind kind = EventKind::KeyDown;
        std::string key;
        std::int64_t id = 0;  // button or touch source
        Vec2 position, delta;
        bool hasDelta = false;
    };
    void Push(EventKind kind, std::string key = {}, std::int64_t id = 0, Vec2 position = {});
    bool Apply(const Event& e, std::set<std::string>& changed);
    void BeginTouch(std::int64_t source, Vec2 position);
    void MoveTouch(std::int64_t source, Vec2 position);
    void EndTouch(std::int64_t source, Vec2 position, TouchPhase phase);
    void UpdatePadHeld();
    float RawAxis(std::string_view axis, bool& known) const;

    std::vector<Event> queue_;
    std::set<std::string, std::less<>> keysHeld_, keysDown_, keysUp_;
    std::set<int> buttonsHeld_, buttonsDown_, buttonsUp_;
    Vec2 mousePosition_, mouseDelta_;
    std::vector<Touch> touches_;
    std::unordered_map<std::int64_t, int> fingerOfSource_;
    std::map<std::int64_t, Controller> controllers_;
    std::set<std::string, std::less<>> padHeld_, padDown_, padUp_;
    std::unordered_map<std::string, float> smoothed_;
    mutable std::set<std::string, std::less<>> unknownAxesLogged_;
};

}  // namespace engine
