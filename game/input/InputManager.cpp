/*
 * Samples the stick and buttons early in the frame, hands them to subscribers in Update and wipes
 * them at the end of the frame. Two hooks on the world's stages bracket the component's own
 * Update, so a flag raised in the input stage lives just long enough to be dispatched. One shared
 * instance is created on demand, and the hooks are tied to whichever manager installed them.
 */
#include "game/input/InputManager.h"

#include <mutex>

#include "engine/input/Input.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace knockabout {
namespace {

engine::Ref<InputManager> g_instance;
constexpr const char* kJumpButton = "y";  // the controller's top face button
std::mutex g_syncRoot;

// The frame-loop hooks and the manager that installed them; they go with it (a world that is torn
// down takes its hooks along).
struct InstalledHooks {
    engine::Ref<InputManager> installer;
    std::uint64_t early = 0;
    std::uint64_t late = 0;

    // The ids mean something only to the installer's world, so nothing is removed once the
    // installer is gone. The reset turns a repeated call into a no-op.
    void Remove() {
        if (InputManager* m = installer.Get()) {
            m->gameObject()->world()->RemoveHook(early);
            m->gameObject()->world()->RemoveHook(late);
        }
        installer.Reset();
    }
};
InstalledHooks g_hooks;

// On desktop the keyboard and game controllers drive the same stick and buttons.
engine::Vec2 DeviceStick() {
    engine::Vec2 keys(engine::Input::GetAxisRaw("Horizontal"), engine::Input::GetAxisRaw("Vertical"));
    // Two held keys give (1, 1), length 1.41; the clamp makes that about (0.71, 0.71), so
    // diagonals are no stronger than straight directions.
    return engine::Vec2::ClampMagnitude(keys + engine::Input::controllerStick(), 1);
}

}  // namespace

InputManager* InputManager::Instance() {
    if (!g_instance) {
        std::lock_guard lock(g_syncRoot);
        if (!g_instance) {
            engine::World& world = engine::World::Current();
            // Managers already in the world are destroyed along with their whole objects, so the
            // one built below is alone.
            for (InputManager* stray : world.FindComponents<InputManager>(true)) world.DestroyImmediate(stray->gameObject());
            engine::GameObject* holder = world.CreateObject("InputManager");
            g_instance = holder->AddComponent<InputManager>();
            holder->DontDestroyOnLoad();
        }
    }
    return g_instance.Get();
}

bool InputManager::HasInstance() { return static_cast<bool>(g_instance); }

void InputManager::Awake() {
    // A manager that is not the shared one removes its object and installs no hooks. One built by
    // Instance passes whether g_instance is still empty or already refers to it.
    if (g_instance && g_instance.Get() != this) {
        engine::World::Current().Destroy(gameObject());
        return;
    }
    AppStart();
}

void InputManager::AppStart() {
    g_hooks.Remove();
    engine::World& world = *gameObject()->world();
    g_hooks.installer = this;
    g_hooks.early = world.AddHook(engine::World::Stage::Input, [this] { InputPreUpdate(); });
    g_hooks.late = world.AddHook(engine::World::Stage::EndOfFrame, [this] { InputLateUpdate(); });
}

void InputManager::OnDestroy() {
    // A rejected duplicate is destroyed too, and must not take the live manager's hooks with it.
    if (g_hooks.installer == this) g_hooks.Remove();
}

void InputManager::InputPreUpdate() {
    engine::Vec2 stick = joystick ? joystick->Direction() : engine::Vec2::Zero();
    // The scripted stick comes first, then a deflected on-screen stick, then the devices, so a
    // widget at rest does not mask the keyboard or controller.
    if (scriptedStick_ != engine::Vec2::Zero())
        _moveDir = scriptedStick_;
    else
        _moveDir = stick != engine::Vec2::Zero() ? stick : keyboardDrivesStick ? DeviceStick() : engine::Input::controllerStick();
    // Flags are only raised here, never lowered, so presses already set by button handlers or the
    // automation driver survive the sampling.
    for (const ButtonBinding& b : kButtonBindings)
        if ((keyboardDrivesStick && engine::Input::GetKeyDown(b.key)) || engine::Input::GetControllerButtonDown(b.controllerButton))
            this->*b.flag = true;
    if (engine::Input::GetControllerButtonDown(kJumpButton)) _jump = true;
    if (float bend = engine::Input::controllerRightStick().y; bend != 0) _headMove = bend;
}

void InputManager::Update() {
    // onMove repeats on every frame with the stick off centre. onStop fires once after a
    // dispatched move, since isMoving drops before the call; while onStop has no subscriber,
    // isMoving stays set.
    if (_moveDir != engine::Vec2::Zero() && !onMove.Empty()) {
        onMove.Invoke(_moveDir);
        isMoving = true;
    } else if (isMoving && _moveDir == engine::Vec2::Zero() && !onStop.Empty()) {
        isMoving = false;
        onStop.Invoke();
    }
    if (_kick && !onKick.Empty()) onKick.Invoke();
    if (_attack && !onPunch.Empty()) onPunch.Invoke();
    if (_catch && !onCatch.Empty()) onCatch.Invoke();
}

void InputManager::InputLateUpdate() {
    _jump = false;
    _attack = false;
    _headMove = 0;
    _kick = false;
    _catch = false;
    _moveDir = engine::Vec2::Zero();
}

void InputManager::CleanAction() {
    onMove = {};
    onStop = {};
    onPunch = {};
    onCatch = {};
    onKick = {};
}

KNOCKABOUT_COMPONENT(InputManager) {
    r.Field("_moveDir", &InputManager::_moveDir);
    r.Field("_attack", &InputManager::_attack);
    r.Field("_kick", &InputManager::_kick);
    r.Field("_catch", &InputManager::_catch);
    r.Field("isMoving", &InputManager::isMoving);
    r.Field("keyboardDrivesStick", &InputManager::keyboardDrivesStick);
    r.Method("CleanAction", &InputManager::CleanAction);
}

}  // namespace knockabout
