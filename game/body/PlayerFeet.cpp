#include "game/body/PlayerFeet.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Registry.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/layers/AnimatorStateComponent.h"

namespace knockabout {

void PlayerFeet::OnTriggerEnter(Collider* other) {
    PlayerCtrl* own = Ctrl.Get();
    if (!own || !own->Initialised()) return;
    PlayerCtrl* target = StrikeTarget(other, own->AnimatorComp->Params.KickCheckingDmg, 0.8f);
    if (!target) return;
    Landed landed;
    if (!Land(*target, StrikeOf(StrikeKind::Kick, own->DamageHand, own->DamageHead, own->DamageKick), landed)) return;
    target->JointComp.Root.Rigid->AddForce(DirectionTo(*target) * 200 + Vec3::Up() * 150, ForceMode::Impulse);
    if (landed.hadPower && !landed.drained)
        target->SetBalanceState(PlayerState::HitFly);
    else if (landed.drained && (own->IsRole || target->IsRole))
        HitFeedback(0.1f, 2);
}

KNOCKABOUT_COMPONENT(PlayerFeet) { r.Field("Ctrl", static_cast<Ref<PlayerCtrl> PlayerFeet::*>(&PlayerFeet::Ctrl)); }

}  // namespace knockabout
