#include "game/body/PlayerHead.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Registry.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/layers/AnimatorStateComponent.h"

namespace knockabout {

void PlayerHead::OnCollisionEnter(const Collision& collision) {
    PlayerCtrl* own = Ctrl.Get();
    if (!own || !own->Initialised()) return;
    PlayerCtrl* target = StrikeTarget(collision.collider, own->AnimatorComp->Params.HeadCheckingDmg, 0.4f);
    if (!target) return;
    Landed landed;
    if (!Land(*target, StrikeOf(StrikeKind::Headbutt, own->DamageHand, own->DamageHead, own->DamageKick), landed)) return;
    if (landed.hadPower && !landed.drained)
        target->SetBalanceState(PlayerState::HitFly);
    else if (landed.drained && (own->IsRole || target->IsRole))
        HitFeedback(0.1f, 2);
    target->JointComp.Root.Rigid->AddForce(own->Trans->forward() * 300 + Vec3::Up() * 100, ForceMode::Impulse);
}

KNOCKABOUT_COMPONENT(PlayerHead) { r.Field("Ctrl", static_cast<Ref<PlayerCtrl> PlayerHead::*>(&PlayerHead::Ctrl)); }

}  // namespace knockabout
