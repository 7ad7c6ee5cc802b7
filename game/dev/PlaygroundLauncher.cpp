#include "game/dev/PlaygroundLauncher.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "game/input/InputManager.h"
#include "game/match/CameraFollow.h"
#include "game/ragdoll/RagdollCore.h"

namespace knockabout {

void PlaygroundLauncher::Start() {
    InputManager& input = *InputManager::Instance();
    input.CleanAction();
    input.keyboardDrivesStick = false;
    engine::GameObject* player = engine::World::Current().FindByName("Player");
    RagdollCore* body = player ? player->GetComponent<RagdollCore>() : nullptr;
    if (!body) {
        Log::Error("Playground: no RagdollCore named \"Player\"");
        return;
    }
    engine::Camera* camera = engine::Camera::main();
    if (CameraFollow* follow = camera ? camera->GetComponent<CameraFollow>() : nullptr) follow->_target = body->Root.trans;
}

void PlaygroundLauncher::OnDestroy() {
    if (InputManager::HasInstance()) InputManager::Instance()->keyboardDrivesStick = true;
}

KNOCKABOUT_COMPONENT(PlaygroundLauncher) {}

}  // namespace knockabout
