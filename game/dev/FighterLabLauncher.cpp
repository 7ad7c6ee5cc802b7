/*
 * Prepares a fight from fighters already placed in the scene. It marks the countdown as over and
 * clears the input first, then finds each fighter by name and enters it in the player list and
 * both score tables. The one flagged IsRole also becomes the main player and the camera's target.
 */
#include "game/dev/FighterLabLauncher.h"

#include "engine/render/Camera.h"
#include "engine/scene/Registry.h"
#include "game/core/GM.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/input/InputManager.h"
#include "game/match/CameraFollow.h"
#include "game/match/PlayerManager.h"

namespace knockabout {

void FighterLabLauncher::Start() {
    GM& gm = *GM::Instance();
    gm.countDownOver = true;
    InputManager::Instance()->CleanAction();
    PlayerManager* manager = PlayerManager::Instance();
    if (!manager) {
        Log::Error("FighterLab: no PlayerManager in the scene");
        return;
    }
    // The order of names sets the order in PlayerList. A missing fighter is logged and skipped, so
    // the later ones move up one place.
    for (const char* name : {"Player", "Dummy1", "Dummy2", "Dummy3"}) {
        engine::GameObject* o = engine::World::Current().FindByName(name);
        PlayerCtrl* fighter = o ? o->GetComponent<PlayerCtrl>() : nullptr;
        if (!fighter) {
            Log::Error("FighterLab: no fighter named \"", name, "\"");
            continue;
        }
        manager->PlayerList.push_back(fighter);
        gm.playerCoin[fighter] = 0;
        gm._playerScore[fighter] = 0;
        if (!fighter->IsRole) continue;
        manager->mainPlayer = fighter;
        engine::Camera* camera = engine::Camera::main();
        CameraFollow* follow = camera ? camera->GetComponent<CameraFollow>() : nullptr;
        // The camera is aimed at the root joint's transform, not at the fighter object itself.
        if (follow) follow->_target = fighter->JointComp.Root.trans;
    }
}

KNOCKABOUT_COMPONENT(FighterLabLauncher) {}

}  // namespace knockabout
