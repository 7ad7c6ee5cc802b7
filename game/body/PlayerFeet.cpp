#include "game/body/PlayerFeet.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Registry.h"
#include "game/fighter/PlayerCtrl.h"

namespace knockabout {

void PlayerFeet::OnTriggerEnter(Collider* other) {
    PlayerCtrl* own = Ctrl.Get();
    if (!own || !own->Initialised()) return;
    const Strike strike = StrikeOf(StrikeKind::Kick, own->DamageHand, own->DamageHead, own->DamageKick);
    PlayerCtrl* target = StrikeTarget(other, own->StrikeWindowOpen(StrikeWindow::JumpKick), strike.cooldown);
    if (!target) return;
    Landed landed;
    if (!Land(*target, strike, landed)) return;
    target->JointComp.Root.Rigid->AddForce(DirectionTo(*target) * strike.push + Vec3::Up() * strike.lift, ForceMode::Impulse);
    if (landed.hadPower && !landed.drained)
        target->SetBalanceState(PlayerState::HitFly);
    else if (landed.drained && (own->IsRole || target->IsRole))
        HitFeedback(strike.feedbackSeconds, strike.feedbackInterval);
}

KNOCKABOUT_COMPONENT(PlayerFeet) { r.Field("Ctrl", static_cast<Ref<PlayerCtrl> PlayerFeet::*>(&PlayerFeet::Ctrl)); }

}  // namespace knockabout
