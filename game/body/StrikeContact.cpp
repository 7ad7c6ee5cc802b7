/*
 * Carries a strike from touch to effect, for contacts that derive from it. `StrikeTarget` turns a
 * touched collider into a fighter that may be hit, `Land` deals the strike and records how the
 * target's balance power changed, and `FollowUp` reads that record to choose between flight and
 * hit feedback. The cooldowns and the feedback time are kept per contact, and most steps use
 * `Ctrl` unchecked, so `Ready()` has to hold first.
 */
#include "game/body/StrikeContact.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Time.h"
#include "game/body/FightRules.h"
#include "game/body/FighterBase.h"
#include "game/body/PlayerFeet.h"
#include "game/body/PlayerHead.h"
#include "game/core/LayerManager.h"

namespace knockabout {
namespace {

float Now() { return static_cast<float>(Time::TimeSinceStart()); }

}  // namespace

void StrikeContact::Start() {
    if (!Ctrl) Ctrl = transform()->root()->gameObject()->GetComponent<FighterBase>();
}

bool StrikeContact::Ready() const { return Ctrl && Ctrl->Initialised(); }

Strike StrikeContact::OwnStrike(StrikeKind kind) const {
    return StrikeOf(kind, Ctrl->DamageHand(), Ctrl->DamageHead(), Ctrl->DamageKick());
}

bool StrikeContact::WindowOpen(StrikeWindow window) const { return Ctrl->StrikeWindowOpen(window); }

FighterBase* StrikeContact::FighterTouched(Collider* touched) const {
    if (!touched || touched->gameObject()->layer == LayerManager::Weapon) return nullptr;
    return touched->transform()->root()->gameObject()->GetComponent<FighterBase>();
}

FighterBase* StrikeContact::StrikeTarget(Collider* touched, bool windowOpen, float cooldown) {
    FighterBase* own = Ctrl.Get();
    FighterBase* target = FighterTouched(touched);
    if (!own || !target || target == own || !windowOpen || target->Invinsible() || own->StrayBlow(*target)) return nullptr;
    // Comes last because a successful `TryHit` starts the cooldown; a touch refused above must not
    // use it up. With 0.8 s, a hit at 10.0 blocks the same target up to and including 10.8.
    if (!dic.TryHit(target->gameObject()->name, Now(), cooldown)) return nullptr;
    return target;
}

bool StrikeContact::Land(FighterBase& target, const Strike& strike, Landed& landed) {
    FighterBase& own = *Ctrl;
    // Read before `TakeStrike` changes the power; afterwards a target just drained would look like
    // one that had none.
    landed.hadPower = target.BalanceComp.Power > 0;
    target.TakeStrike(own, strike.power, strike.damage);
    landed.drained = landed.hadPower && target.BalanceComp.Power == 0;
    if (own.IsRole || (strike.soundWhenHit && target.IsRole)) own.PlayerAttackClip(strike.sound);
    return target.HP() > 0;
}

void StrikeContact::FollowUp(FighterBase& target, const Strike& strike, const Landed& landed) {
    // A target that had no power before the hit matches neither branch and gets no follow-up.
    if (landed.hadPower && !landed.drained)
        target.SetBalanceState(PlayerState::HitFly);
    else if (landed.drained && (Ctrl->IsRole || target.IsRole))
        HitFeedback(strike.feedbackSeconds, strike.feedbackInterval);
}

void StrikeContact::Push(FighterBase& target, Vec3 impulse) const {
    target.JointComp.Root.Rigid->AddForce(impulse, ForceMode::Impulse);
}

void StrikeContact::HitFeedback(float seconds, float interval) {
    // One timer serves all targets of this contact: with an interval of 2, feedback at 10.0 holds
    // back any other until 12.0.
    if (Now() < _nextCameraTime) return;
    _nextCameraTime = Now() + interval;
    if (FightRules* rules = FightRules::Current()) rules->PlayHitFeedBack(seconds);
}

Vec3 StrikeContact::DirectionTo(const FighterBase& target) const {
    Vec3 d = target.Trans->position() - Ctrl->Trans->position();
    // Flattened before normalising, so a height difference does not shorten the horizontal
    // direction.
    d.y = 0;
    return d.Normalized();
}

Vec3 StrikeContact::Facing() const { return Ctrl->Trans->forward(); }

template <class C>
void StrikeContact::ReflectFighter(engine::TypeBuilder<C>& r) {
    // `Ctrl` is declared in the base, so `&C::Ctrl` is a pointer to a base member; the cast makes
    // it a member of `C`, the type being registered.
    r.Field("Ctrl", static_cast<Ref<FighterBase> C::*>(&C::Ctrl));
}
// The template's body is visible only in this source file, so each contact type that uses it needs
// its own instantiation here or it fails to link.
template void StrikeContact::ReflectFighter(engine::TypeBuilder<PlayerFeet>&);
template void StrikeContact::ReflectFighter(engine::TypeBuilder<PlayerHead>&);

}  // namespace knockabout
