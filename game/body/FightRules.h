#pragma once
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "game/core/GameModeType.h"

namespace knockabout {

class PlayerCtrl;
class SceneConfigBase;

// The fight scene's rules as the rooms below the match see them: what they ask of the round and
// what they ask it to do. The match's GameModeManager is the one implementation; outside a fight
// scene the questions get the answers of no fight.
class FightRules : public engine::Component {
public:
    // The rules of the fight scene now running; none outside one.
    static FightRules* Current();
    // A tutorial mode: the player's fighter takes no damage.
    static bool IsGuide();
    // Survive outside a fight scene.
    static GameModeType CurrentMode();
    // A fighter whose centre of mass is at or below this height is in water.
    static float SurfaceY();
    // True while the round is being fought.
    static bool ModeRunning();
    // Opponents who lie down lose health as drowning ones do (the tutorial's scene).
    static bool CountsOutDowned();

    // Seconds the round has been fought.
    virtual float GameTime() const = 0;
    // The arena's configuration; may be none.
    virtual SceneConfigBase* MapConfig() const = 0;
    // Hit-stop: after `delayTime` scaled seconds (or the next physics step), a short slow motion.
    virtual void PlayHitFeedBack(float delayTime) = 0;
    // One coin per full 10 of damage flies from `startPosition` to the player's fighter.
    virtual void GenerateCoinAndMove(PlayerCtrl* ctrl, engine::Vec3 startPosition, int damage) = 0;

protected:
    // Makes these the rules every question reaches until they are destroyed.
    void Publish();
    virtual GameModeType RulesMode() const = 0;
    // The water surface of the scene; none for the tuning's default height.
    virtual const engine::Transform* WaterSurface() const = 0;
    virtual bool RoundRunning() const = 0;
    virtual bool DownedCountedOut() const = 0;
};

}  // namespace knockabout
