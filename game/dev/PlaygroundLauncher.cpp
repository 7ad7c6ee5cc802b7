/*
 * Keys and stick are told apart so that the camera can follow whichever of two bodies is being
 * driven. Start finds the bodies by name and switches `keyboardDrivesStick` off, without which key
 * presses would also show up in the stick fields that StickDriving reads. Update then picks the
 * follow target each frame, and OnDestroy switches the flag back on for the scenes that follow.
 */
#include "game/dev/PlaygroundLauncher.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "game/input/InputManager.h"
#include "game/match/CameraFollow.h"
#include "game/ragdoll/RagdollCore.h"
#include "game/ragdoll/VekController.h"

namespace knockabout {
namespace {

template <class T>
T* Body(const char* name) {
    // A missing object and an object without the component end the same way, logged and null, so
    // callers must test the result.
    engine::GameObject* o = engine::World::Current().FindByName(name);
    T* body = o ? o->GetComponent<T>() : nullptr;
    if (!body) Log::Error("Playground: no body named \"", name, "\"");
    return body;
}

bool KeyboardDriving() {
    using engine::Input;
    return Input::GetAxisRaw("Horizontal") != 0 || Input::GetAxisRaw("Vertical") != 0 || Input::GetAxisRaw("Jump") != 0 ||
           Input::GetKey("q") || Input::GetKey("e");
}

bool StickDriving(const InputManager& input) {
    return input._moveDir != engine::Vec2::Zero() || input._attack || input._kick || input._jump;
}

}  // namespace

void PlaygroundLauncher::Start() {
    InputManager& input = *InputManager::Instance();
    input.CleanAction();
    input.keyboardDrivesStick = false;
    if (auto* core = Body<RagdollCore>("Player")) keyboardBody_ = core->Root.trans;
    if (auto* vek = Body<VekController>("Vek")) stickBody_ = vek->Root.trans;
    engine::Camera* camera = engine::Camera::main();
    follow_ = camera ? camera->GetComponent<CameraFollow>() : nullptr;
    if (follow_) follow_->_target = keyboardBody_;
}

void PlaygroundLauncher::Update() {
    if (!follow_) return;
    // Keys win when both are used in one frame; with neither in use the last target stays.
    if (KeyboardDriving())
        follow_->_target = keyboardBody_;
    else if (StickDriving(*InputManager::Instance()))
        follow_->_target = stickBody_;
}

void PlaygroundLauncher::OnDestroy() {
    if (InputManager::HasInstance()) InputManager::Instance()->keyboardDrivesStick = true;
}

KNOCKABOUT_COMPONENT(PlaygroundLauncher) {}

}  // namespace knockabout
