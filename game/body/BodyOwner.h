#pragma once
#include "game/body/StrikeTable.h"
#include "game/core/Common.h"
#include "engine/scene/Component.h"

namespace engine {
class Rigidbody;
}

namespace knockabout {

// The damage windows the fighter's layer states hold open while a strike swings.
enum class StrikeWindow { LeftPunch, RightPunch, LeftHeavyPunch, RightHeavyPunch, Headbutt, JumpKick };

// What a fighter's body asks of the fighter that owns it. The fighter hub implements it; a body
// without a hub (the body lab) uses the defaults, which do nothing.
class BodyOwner : public Component {
public:
    // Climbing has ended: the hands let go of any climbing grip.
    virtual void EndClimbing() {}
    // A hand that held this fighter let go: a fighter that was being carried returns to its
    // balance state, any other one is thrown through the air.
    virtual void ReleasedFromHand() {}
    // A strike from `attacker` landed on this fighter: it loses `power` of balance and `damage` of
    // health (before a critical roll).
    virtual void TakeStrike(BodyOwner& attacker, float power, int damage) {}
    // Plays one of the fighter's strike sounds.
    virtual void PlayerAttackClip(StrikeSound sound) {}
    // A contact of this part now deals the strike's damage.
    virtual bool StrikeWindowOpen(StrikeWindow window) const { return false; }
    // The arms reach out to grab and carry no one yet.
    virtual bool ReachingToGrab() const { return false; }
    // The hands hold a wall while climbing.
    virtual bool HandsOnWall() const { return false; }
    // Both hands have taken hold of a fighter: the arms carry him from now on.
    virtual void StartedCarrying() {}
    // The stick moves the fighter (true) or has let him stand (false).
    virtual void SetMoving(bool moving) {}
    // The root body part's rigidbody, which the arena's props push; none without one.
    virtual engine::Rigidbody* RootBody() const { return nullptr; }
    // The human player's fighter.
    virtual bool IsPlayerFighter() const { return false; }
    // The fighter is in its climbing state.
    virtual bool Climbing() const { return false; }
    // A prop's blow sends the fighter flying, unless it is weak, lying down or thrown already.
    virtual void KnockedFlying() {}
};

}  // namespace knockabout
