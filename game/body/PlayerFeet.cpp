/*
 * Lands a kick on a fighter who enters the feet's trigger while the jump kick window is open; he
 * must pass StrikeTarget and then Land before Push and FollowUp act on him.
 */
#include "game/body/PlayerFeet.h"

#include "engine/scene/Registry.h"

namespace knockabout {

void PlayerFeet::OnTriggerEnter(Collider* other) {
    if (!Ready()) return;
    const Strike strike = OwnStrike(StrikeKind::Kick);
    FighterBase* target = StrikeTarget(other, WindowOpen(StrikeWindow::JumpKick), strike.cooldown);
    if (!target) return;
    Landed landed;
    if (!Land(*target, strike, landed)) return;
    Push(*target, DirectionTo(*target) * strike.push + Vec3::Up() * strike.lift);
    FollowUp(*target, strike, landed);
}

KNOCKABOUT_COMPONENT(PlayerFeet) { StrikeContact::ReflectFighter(r); }

}  // namespace knockabout
