#include "game/body/PlayerHead.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Registry.h"
#include "game/fighter/PlayerCtrl.h"

namespace knockabout {

void PlayerHead::OnCollisionEnter(const Collision& collision) {
    PlayerCtrl* own = Ctrl.Get();
    if (!own || !own->Initialised()) return;
    const Strike strike = StrikeOf(StrikeKind::Headbutt, own->DamageHand, own->DamageHead, own->DamageKick);
    PlayerCtrl* target = StrikeTarget(collision.collider, own->StrikeWindowOpen(StrikeWindow::Headbutt), strike.cooldown);
    if (!target) return;
    Landed landed;
    if (!Land(*target, strike, landed)) return;
    if (landed.hadPower && !landed.drained)
        target->SetBalanceState(PlayerState::HitFly);
    else if (landed.drained && (own->IsRole || target->IsRole))
        HitFeedback(strike.feedbackSeconds, strike.feedbackInterval);
    target->JointComp.Root.Rigid->AddForce(own->Trans->forward() * strike.push + Vec3::Up() * strike.lift, ForceMode::Impulse);
}

KNOCKABOUT_COMPONENT(PlayerHead) { r.Field("Ctrl", static_cast<Ref<PlayerCtrl> PlayerHead::*>(&PlayerHead::Ctrl)); }

}  // namespace knockabout
