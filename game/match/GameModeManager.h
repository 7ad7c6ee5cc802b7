#pragma once
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Transform.h"
#include "game/body/JointConfig.h"
#include "game/match/GameModeType.h"

namespace knockabout {

class PlayerCtrl;

// The scene's game mode, its water surface and the tuning asset the fighters read.
class GameModeManager : public engine::Component {
public:
    GameModeType Mode = GameModeType::Survive;
    engine::Ref<engine::Transform> Surface;  // the water surface; may be empty

    static GameModeManager* Instance();
    // The tuning asset the fighters and their states read (the built-in "JointConfig").
    static const JointConfig& JointCfg();
    // True in the two tutorial modes.
    static bool IsGuide();
    static GameModeType CurrentMode();
    // Height of the water surface: a fighter whose centre of mass is at or below it is in water.
    static float SurfaceY();
    // Health lost per drain tick while lying in or swimming through water.
    static int GetDecreaseHp(const PlayerCtrl& ctrl);

    // Hit-stop of a heavy hit: after `delayTime` scaled seconds (the next physics step when 0),
    // half a second of real time at a tenth of the speed with a 0.002 s physics step. A new call
    // restarts it.
    void PlayHitFeedBack(float delayTime);

    void Awake() override;
    // A hit-stop cut short with its manager does not leave the game in slow motion.
    void OnDisable() override;

private:
    engine::Routine HitFeedBack(float delayTime);
    static void RestoreSpeed();

    engine::RoutineId feedBack_;
    bool feedBackRunning_ = false;
};

}  // namespace knockabout
