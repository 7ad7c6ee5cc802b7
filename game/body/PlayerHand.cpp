/*
 * Makes a hand punch, seize a lying fighter or fasten to a ledge. OnCollisionEnter sends touches
 * on fighters to the strikes and then the catch, and other touches to TryGrip. StrikeResting and
 * ReachFor search around the hand instead and fill in a Collision themselves, so that Strikes and
 * TryCatch handle it like a real touch. Catch and grip both end in Hold, which keeps one joint per
 * hand and sets hasJoint; while that is set, the hand starts no new catch.
 */
#include "game/body/PlayerHand.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "game/body/FighterBase.h"
#include "game/core/LayerManager.h"

namespace knockabout {
namespace {

constexpr float kGrabReach = 1.5f;  // m: how far the second hand looks for its hold
constexpr float kGrabSlack = 0.12f;  // m: a reaching hand this far from a body's surface holds it
constexpr float kReachRange = 1.0f;  // m: a reaching hand is drawn towards a lying body this near
constexpr float kReachPull = 900;    // N: how hard it is drawn
constexpr float kStrikeSlack = 0.05f;  // m: a fist this far from a body's surface in its strike window lands

bool CanStrike(const FighterBase& own) { return own.State == PlayerState::Balance || own.State == PlayerState::HeavyPunch; }

}  // namespace

engine::FixedJoint* HeldJoint(PlayerHand* hand) {
    if (!hand) return nullptr;
    engine::FixedJoint* joint = hand->FixedJoint.Get();
    return joint && joint->breakForce() != 0 ? joint : nullptr;
}

FighterBase* HeldFighter(PlayerHand* hand) {
    engine::FixedJoint* joint = HeldJoint(hand);
    // A joint fastened to the world has no connected body, and so no fighter.
    if (!joint || !joint->connectedBody()) return nullptr;
    return joint->connectedBody()->GetComponentInParent<FighterBase>();
}

void PlayerHand::Hold(Rigidbody* body) {
    if (!FixedJoint) FixedJoint = gameObject()->AddComponent<engine::FixedJoint>();
    // This also makes a joint hold again whose break force was set to 0 but which still exists.
    FixedJoint->SetBreakForce(Mathf::Infinity);
    FixedJoint->SetConnectedBody(body);
    hasJoint = true;
}

PlayerHand* PlayerHand::OtherHand() const {
    const JointsComponent& j = Ctrl->JointComp;
    return Left ? j.Hand_R_Contact.Get() : j.Hand_L_Contact.Get();
}

const JointEntity& PlayerHand::OwnPart() const {
    const JointsComponent& j = Ctrl->JointComp;
    return Left ? j.Hand_L : j.Hand_R;
}

const JointEntity& PlayerHand::OtherHandPart() const {
    const JointsComponent& j = Ctrl->JointComp;
    return Left ? j.Hand_R : j.Hand_L;
}

void PlayerHand::OnCollisionEnter(const Collision& collision) {
    FighterBase* own = Ctrl.Get();
    if (!own || !own->Initialised()) return;
    if (!FighterTouched(collision.collider)) {
        TryGrip(collision);
        return;
    }
    if (!CanStrike(*own)) return;
    // Strikes come before the catch, so that they meet the target in the state he had at the
    // touch; TryCatch may change it to BeCatching.
    Strikes(collision);
    TryCatch(collision);
}

void PlayerHand::Strikes(const Collision& collision) {
    FighterBase* own = Ctrl.Get();
    const Strike punch = StrikeOf(StrikeKind::Punch, own->DamageHand(), own->DamageHead(), own->DamageKick());
    const Strike heavy = StrikeOf(StrikeKind::HeavyPunch, own->DamageHand(), own->DamageHead(), own->DamageKick());
    const bool punchOpen = own->StrikeWindowOpen(Left ? StrikeWindow::LeftPunch : StrikeWindow::RightPunch);
    // The two windows are tested one after the other, not as alternatives, so a single touch can
    // be tried as a punch and as a heavy punch.
    if (FighterBase* target = StrikeTarget(collision.collider, punchOpen, punch.cooldown))
        Punch(*target, collision, punch, false);
    const bool heavyOpen = own->StrikeWindowOpen(Left ? StrikeWindow::LeftHeavyPunch : StrikeWindow::RightHeavyPunch);
    if (FighterBase* target = StrikeTarget(collision.collider, heavyOpen, heavy.cooldown))
        Punch(*target, collision, heavy, true);
}

bool PlayerHand::HandSphere(Vec3& centre, float& radius) const {
    const JointEntity& hand = OwnPart();
    if (!hand.Col || !hand.Col->enabled() || !hand.trans) return false;
    const Transform& at = *hand.trans;
    centre = at.TransformPoint(hand.Col->center());
    // A collider that is not a sphere counts as a point, with radius 0. A sphere is scaled by x
    // alone: radius 0.1 at scale 2 gives 0.2.
    radius = 0;
    if (auto* sphere = dynamic_cast<const SphereCollider*>(hand.Col.Get())) radius = sphere->radius() * at.lossyScale().x;
    return true;
}

void PlayerHand::StrikeResting() {
    FighterBase* own = Ctrl.Get();
    if (!own || !own->Initialised() || !CanStrike(*own)) return;
    const bool open = own->StrikeWindowOpen(Left ? StrikeWindow::LeftPunch : StrikeWindow::RightPunch) ||
                      own->StrikeWindowOpen(Left ? StrikeWindow::LeftHeavyPunch : StrikeWindow::RightHeavyPunch);
    Vec3 centre;
    float radius = 0;
    if (!open || !HandSphere(centre, radius)) return;
    const Rigidbody* fist = OwnPart().Rigid.Get();
    const std::uint32_t fighters = LayerManager::Mask(LayerManager::Player) | LayerManager::Mask(LayerManager::PlayerBody);
    // The search sphere is the fist plus the slack: a fist of radius 0.1 finds parts up to 0.15 m
    // from its centre.
    for (Collider* part : Physics::OverlapSphere(centre, radius + kStrikeSlack, fighters)) {
        FighterBase* target = FighterTouched(part);
        if (!target || target == own) continue;
        Collision touch;
        touch.collider = part;
        touch.gameObject = part->gameObject();
        touch.rigidbody = part->attachedRigidbody();
        touch.transform = part->transform();
        // Punch scales its push on the touched part by this velocity, so it must be filled in. A
        // fist at 5 m/s against a part moving 2 m/s the same way gives 3; a part without a body
        // counts as still.
        if (fist) touch.relativeVelocity = fist->velocity() - (touch.rigidbody ? touch.rigidbody->velocity() : Vec3::Zero());
        Strikes(touch);
    }
}

void PlayerHand::ReachFor() {
    FighterBase* own = Ctrl.Get();
    if (!own || !own->Initialised() || !CanStrike(*own) || hasJoint) return;
    const JointEntity& hand = OwnPart();
    Vec3 centre;
    float radius = 0;
    if (!own->ReachingToGrab() || !hand.Rigid || !HandSphere(centre, radius)) return;
    radius += kGrabSlack;
    // Repeats TryCatch's tests on the target and the tag, so that the searches below pass over
    // parts it would refuse. The attached body is required as well, because Hold would take null
    // to mean the world.
    auto grabbable = [this, own](Collider* part) {
        FighterBase* target = FighterTouched(part);
        return target && target != own && target->CanBeCatch() && part->attachedRigidbody() &&
               part->gameObject()->CompareTag(LayerManager::GrabbableTag);
    };
    const std::uint32_t fighters = LayerManager::Mask(LayerManager::Player) | LayerManager::Mask(LayerManager::PlayerBody);
    // A part within the slack is caught at once, and the step ends without the pull below.
    for (Collider* part : Physics::OverlapSphere(centre, radius, fighters)) {
        if (!grabbable(part)) continue;
        Collision touch;
        touch.collider = part;
        touch.gameObject = part->gameObject();
        touch.rigidbody = part->attachedRigidbody();
        touch.transform = part->transform();
        TryCatch(touch);
        return;
    }
    // Nothing was close enough, so look for the nearest part centre in a wider sphere: a hand of
    // radius 0.1 searches 0.1 + 0.12 + 1.0 = 1.22 m. Squared distances give the same order without
    // a root.
    Collider* nearest = nullptr;
    float nearestSqr = Mathf::Infinity;
    for (Collider* part : Physics::OverlapSphere(centre, radius + kReachRange, fighters)) {
        if (!grabbable(part)) continue;
        float sqr = (part->transform()->TransformPoint(part->center()) - centre).SqrMagnitude();
        if (sqr < nearestSqr) nearestSqr = sqr, nearest = part;
    }
    if (nearest)
        hand.Rigid->AddForce((nearest->transform()->TransformPoint(nearest->center()) - centre).Normalized() * kReachPull,
                             ForceMode::Force);
}

void PlayerHand::Punch(FighterBase& target, const Collision& collision, const Strike& strike, bool heavy) {
    FighterBase& own = *Ctrl;
    Landed landed;
    if (!Land(target, strike, landed)) return;
    // A strike that landed without draining shoves just the touched part and ends here, with no
    // push on the root: at 4 m/s a touchPush of 10 would give an impulse of 40.
    if (!landed.drained) {
        if (collision.rigidbody)
            collision.rigidbody->AddForce(collision.relativeVelocity * strike.touchPush, ForceMode::Impulse);
        return;
    }
    // From here the impulse goes to the target's root, whose Rigid must be set.
    Rigidbody& root = *target.JointComp.Root.Rigid;
    if (!heavy) {
        root.AddForce(DirectionTo(target) * strike.push, ForceMode::Impulse);
        return;
    }
    root.AddForce(DirectionTo(target) * strike.push + Vec3::Up() * strike.lift, ForceMode::Impulse);
    if (own.IsRole) HitFeedback(strike.feedbackSeconds, strike.feedbackInterval);
}

void PlayerHand::TryCatch(const Collision& collision) {
    FighterBase& own = *Ctrl;
    FighterBase* target = FighterTouched(collision.collider);
    if (!target || target == &own || !target->CanBeCatch() || !own.ReachingToGrab() || hasJoint) return;
    if (!collision.gameObject->CompareTag(LayerManager::GrabbableTag)) return;
    PlayerHand* other = OtherHand();
    // Checked before the first Hold, so that a missing second hand does not leave this one holding
    // alone.
    if (!other) return;
    Hold(collision.rigidbody);

    JointsComponent& held = target->JointComp;
    const JointEntity& otherHand = OtherHandPart();
    JointEntity& part = held.GetNearestJoint(otherHand, JointEntity{});
    Vec3 handAt = otherHand.trans->position();
    // The ray starts at the second hand and points away from the part. If it hits within
    // kGrabReach the part is moved to that point, otherwise to the hand itself. The move comes
    // before the second Hold, so that the joint is fastened with the part in its new place.
    Vec3 away = (handAt - part.trans->position()).Normalized();
    RaycastHit hit;
    bool found = Physics::Raycast(handAt, away, hit, kGrabReach, LayerManager::Mask(LayerManager::Player));
    part.Rigid->SetPosition(found ? hit.point : handAt);
    other->Hold(part.Rigid.Get());

    target->SetBalanceState(PlayerState::BeCatching);
    own.StartedCarrying();
}

void PlayerHand::TryGrip(const Collision& collision) {
    FighterBase& own = *Ctrl;
    if (own.State != PlayerState::Climb || !own.HandsOnWall()) return;
    // The joint itself is tested here, not hasJoint: one that was let go but still exists blocks a
    // new grip.
    if (FixedJoint || !collision.gameObject->CompareTag(LayerManager::GrabbableTag)) return;
    Hold(collision.rigidbody);

    PlayerHand* other = OtherHand();
    const JointEntity& otherHand = OtherHandPart();
    // From here on this hand keeps its hold even if the second finds no wall in front of it.
    if (!other || !otherHand.Rigid) return;
    RaycastHit hit;
    if (!Physics::Raycast(otherHand.trans->position(), own.Trans->forward(), hit, kGrabReach,
                          LayerManager::Mask(LayerManager::Ground)))
        return;
    otherHand.Rigid->SetPosition(hit.point);
    // The second hand is tied to the body the first one touched, not to the one its ray hit. If
    // that body is null, both hang on the world.
    other->Hold(collision.rigidbody);
}

KNOCKABOUT_COMPONENT(PlayerHand) {
    // Ctrl is inherited, so its member pointer belongs to the base class; the cast makes it one of
    // PlayerHand, like the other fields here.
    r.Field("Ctrl", static_cast<Ref<FighterBase> PlayerHand::*>(&PlayerHand::Ctrl))
        .Field("Left", &PlayerHand::Left)
        .Field("hasJoint", &PlayerHand::hasJoint)
        .Field("FixedJoint", &PlayerHand::FixedJoint);
}

}  // namespace knockabout
