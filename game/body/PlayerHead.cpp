/*
 * Lands a headbutt on a fighter the head hits while the headbutt window is open; FollowUp runs
 * before the push, which goes along Facing and upward rather than towards the target.
 */
#include "game/body/PlayerHead.h"

#include "engine/scene/Registry.h"

namespace knockabout {

void PlayerHead::OnCollisionEnter(const Collision& collision) {
    if (!Ready()) return;
    const Strike strike = OwnStrike(StrikeKind::Headbutt);
    FighterBase* target = StrikeTarget(collision.collider, WindowOpen(StrikeWindow::Headbutt), strike.cooldown);
    if (!target) return;
    Landed landed;
    if (!Land(*target, strike, landed)) return;
    FollowUp(*target, strike, landed);
    Push(*target, Facing() * strike.push + Vec3::Up() * strike.lift);
}

KNOCKABOUT_COMPONENT(PlayerHead) { StrikeContact::ReflectFighter(r); }

}  // namespace knockabout
