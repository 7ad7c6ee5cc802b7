#pragma once
#include "engine/scene/Component.h"
#include "game/match/CameraFollow.h"

namespace knockabout {

class PlayerCtrl;

// Sets up a fight scene: opens the countdown, play-state and control pages, points the main
// camera's follower at the player's fighter, spawns the player and five AI fighters at the
// spawn points ("born_points"), arms and dresses the player and starts the fight music.
class GameSceneLauncher : public engine::Component {
public:
    int _playerCount = 6;  // fighters, the player included
    int _myPlayerId = 1;   // the fighter-table row behind the player's stats, whatever model it wears
    engine::Ref<CameraFollow> _cameraFollow;

    void Awake() override;
    void Start() override;
    void Update() override;

    engine::Routine AddPlayer();
    // Maybe drops a random weapon at the fighter's feet (only once the tutorial is done).
    engine::Routine GiveRandomWeapon(engine::Ref<PlayerCtrl> ctrl);

private:
    engine::Routine EquipPlayerWeapon(engine::Ref<PlayerCtrl> player);
    engine::Routine BossEnlarge(engine::Ref<PlayerCtrl> boss);
    // Says on screen that no fighter can be played and goes back to the main page.
    engine::Routine BackWithoutAFight();
};

}  // namespace knockabout
