#pragma once
#include <memory>

#include "engine/scene/Transform.h"
#include "game/body/FightRules.h"
#include "game/body/JointConfig.h"
#include "game/core/GameModeType.h"
#include "game/match/GameModeBasic.h"

namespace knockabout {

class CoinMove;
class PlayerCtrl;

// The fight scene's rules: its mode and mode object, the water surface, the tuning asset the
// fighters read, the hit-stop of heavy hits and the coins that fly out of the player's hits.
// It starts the mode when the countdown ends, advances it every frame and ends it with the round.
class GameModeManager : public FightRules {
public:
    JointConfig jointCfg;  // the tuning asset, loaded when the manager is created
    GameModeType Mode = GameModeType::Survive;
    engine::Ref<engine::Transform> Surface;  // the water surface; may be empty
    bool CountOutDowned = false;  // an opponent lying down loses health as a drowning one does (the tutorial)

    GameModeManager();
    ~GameModeManager() override;

    static GameModeManager* Instance();
    // The tuning asset of the current scene (the built-in one before any fight scene).
    static const JointConfig& JointCfg();
    // Whole health points lost on this drain tick while lying down or swimming: the designed share
    // of the total health per tick, with the fraction that whole points cannot take carried in
    // `carry` to the next tick (rounding each tick up drained 101-200 health almost twice as fast).
    static int GetDecreaseHp(const PlayerCtrl& ctrl, float& carry);

    GameModeBasic* GameMode() const { return _gameMode.get(); }
    CoinMove* coinMove() const { return _coinMove.get(); }

    float GameTime() const override { return _gameMode ? _gameMode->GameTime : 0; }
    SceneConfigBase* MapConfig() const override;
    void GenerateCoinAndMove(PlayerCtrl* ctrl, engine::Vec3 startPosition, int damage) override;
    // 0.5 s of real time at a tenth of the speed with the slowed physics step. A new one restarts it.
    void PlayHitFeedBack(float delayTime) override;
    bool HitFeedBackRunning() const { return static_cast<bool>(_hitFeetBackYield); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

protected:
    GameModeType RulesMode() const override { return Mode; }
    const engine::Transform* WaterSurface() const override { return Surface.Get(); }
    // The mode object is in its Start state.
    bool RoundRunning() const override;
    bool DownedCountedOut() const override { return CountOutDowned; }

private:
    engine::Routine HitFeedBack(float delayTime);
    void StopHitFeedBack(bool restoreTime);

    std::unique_ptr<GameModeBasic> _gameMode;
    std::unique_ptr<CoinMove> _coinMove;
    engine::RoutineId _hitFeetBackYield;
};

}  // namespace knockabout
