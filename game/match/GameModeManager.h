#pragma once
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/body/JointConfig.h"
#include "game/match/GameModeBasic.h"
#include "game/match/GameModeType.h"

namespace knockabout {

class CoinMove;
class PlayerCtrl;

// The fight scene's rules: its mode and mode object, the water surface, the tuning asset the
// fighters read, the hit-stop of heavy hits and the coins that fly out of the player's hits.
// It starts the mode when the countdown ends, advances it every frame and ends it with the round.
class GameModeManager : public engine::Component {
public:
    JointConfig jointCfg;  // the tuning asset, loaded when the manager is created
    GameModeType Mode = GameModeType::Survive;
    engine::Ref<engine::Transform> Surface;  // the water surface; may be empty

    GameModeManager();
    ~GameModeManager() override;

    static GameModeManager* Instance();
    // The tuning asset of the current scene (the built-in one before any fight scene).
    static const JointConfig& JointCfg();
    static bool IsGuide();
    static GameModeType CurrentMode();
    // A fighter whose centre of mass is at or below this height is in water.
    static float SurfaceY();
    // Whole health points lost on this drain tick while lying down or swimming: the designed share
    // of the total health per tick, with the fraction that whole points cannot take carried in
    // `carry` to the next tick (rounding each tick up drained 101-200 health almost twice as fast).
    static int GetDecreaseHp(const PlayerCtrl& ctrl, float& carry);
    // True while the mode object is in its Start state: the round is being fought.
    static bool ModeRunning();

    GameModeBasic* GameMode() const { return _gameMode.get(); }
    CoinMove* coinMove() const { return _coinMove.get(); }

    // One coin per full 10 of damage flies from `startPosition` to the player's fighter.
    void GenerateCoinAndMove(PlayerCtrl* ctrl, engine::Vec3 startPosition, int damage);
    // Hit-stop: after `delayTime` scaled seconds (or the next physics step), 0.5 s of real time at
    // a tenth of the speed with a 0.002 s physics step. A new one restarts it.
    void PlayHitFeedBack(float delayTime);
    bool HitFeedBackRunning() const { return static_cast<bool>(_hitFeetBackYield); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::Routine HitFeedBack(float delayTime);
    void StopHitFeedBack(bool restoreTime);

    std::unique_ptr<GameModeBasic> _gameMode;
    std::unique_ptr<CoinMove> _coinMove;
    engine::RoutineId _hitFeetBackYield;
};

}  // namespace knockabout
