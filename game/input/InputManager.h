#pragma once
#include <cstdint>

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/ui/Joystick.h"
#include "game/core/Delegate.h"

namespace knockabout {

// A multicast action: subscribers run in the order they were added.
template <class... Args>
using InputAction = DelegateList<void(Args...)>;

// Base of input managers: the two frame-loop stages it hooks into.
class InputManagerRule : public engine::Component {
public:
    // Right after the engine has polled its input devices.
    virtual void InputPreUpdate() {}
    // At the very end of the frame.
    virtual void InputLateUpdate() {}
};

// Turns the stick and the three fight buttons into per-frame flags and into the actions the
// human fighter's components and states subscribe to while they are active. A press counts for
// the frame it happens in: the button handlers run in the input stage, before the dispatch in
// the manager's Update, and every flag is cleared at the end of the frame.
class InputManager : public InputManagerRule {
public:
    engine::Vec2 _moveDir;  // this frame's stick direction, each axis in -1..1
    bool _attack = false;   // attack button pressed this frame
    bool _kick = false;     // jump (kick) button pressed this frame
    bool _catch = false;    // grab button pressed this frame
    bool _jump = false;     // jump pressed this frame: the "hop" button or a controller's Y; read by the standalone ragdoll
    float _headMove = 0;    // a controller's right stick, up positive; bends the standalone ragdoll's torso
    // WASD, the arrows and J/K/L feed the stick and the buttons; a scene whose keyboard drives
    // another body turns it off, leaving the on-screen controls and game controllers.
    bool keyboardDrivesStick = true;
    bool isMoving = false;  // the last dispatch reported movement
    engine::Ref<engine::ui::Joystick> joystick;  // the registered on-screen stick

    // The keys and game-controller buttons of the three fight buttons. The stick is WASD, the
    // arrow keys, or a controller's left stick or d-pad.
    struct ButtonBinding {
        const char* key;
        const char* controllerButton;
        bool InputManager::*flag;
    };
    static constexpr ButtonBinding kButtonBindings[] = {
        {"j", "x", &InputManager::_attack},
        {"k", "a", &InputManager::_kick},
        {"l", "b", &InputManager::_catch},
    };

    InputAction<engine::Vec2> onMove;
    InputAction<> onStop;
    InputAction<> onPunch;
    InputAction<> onKick;
    InputAction<> onCatch;

    // The one manager, created (on a persistent object named "InputManager") on first use.
    static InputManager* Instance();
    static bool HasInstance();

    // Drops every subscriber of the five actions.
    void CleanAction();
    // Registers the on-screen stick whose direction the manager samples each frame.
    void SetUpJoystick(engine::ui::Joystick* widget) { joystick = widget; }
    // A stick held by the automation driver; (0, 0) lets go. It wins over the devices.
    void SetScriptedStick(engine::Vec2 direction) { scriptedStick_ = direction; }

    void InputPreUpdate() override;
    void InputLateUpdate() override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Installs the two hooks; installing again replaces them.
    void AppStart();

    engine::Vec2 scriptedStick_;
};

}  // namespace knockabout
