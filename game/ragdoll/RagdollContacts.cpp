/*
 * Collision handlers on the body parts turn touches into grabs, landings, knock-outs and shoves.
 * Hand, foot and impact contacts find their controller in Start unless one is already set, and do
 * nothing without it; HandImpact uses the manager pointer that MotionManager writes. A grab spans
 * two callbacks: the collision makes the joint and Update ends it, with hasJoint linking them.
 */
#include "game/ragdoll/RagdollContacts.h"

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "game/audio/AudioClips.h"
#include "game/core/LayerManager.h"
#include "game/ragdoll/VekController.h"

namespace knockabout {
namespace {

constexpr float kShove = 500;  // 1/s^2: acceleration per metre between hand and target

int LayerOf(const StandaloneRagdoll& body) { return engine::PhysicsLayers::NameToLayer(body.thisPlayerLayer); }

// A part of the same body touching another is no impact.
bool SameBody(const Component& self, const Collision& collision) {
    return collision.transform && collision.transform->root() == self.transform()->root();
}

}  // namespace

void HandContact::Start() {
    if (!Vek_Player) Vek_Player = GetComponentInParent<VekController>();
}

// Needs a non-null Vek_Player; both callers check it first.
bool HandContact::ReachHeld() const {
    const std::string& axis = Left ? Vek_Player->reachLeft : Vek_Player->reachRight;
    return !axis.empty() && engine::Input::GetAxisRaw(axis) != 0;
}

void HandContact::OnCollisionEnter(const Collision& collision) {
    VekController* vek = Vek_Player.Get();
    // Without a rigidbody on the other side there is nothing to connect the joint to, so fixed
    // geometry is not grabbed.
    if (!vek || !vek->useControls || hasJoint || !collision.rigidbody || !collision.gameObject) return;
    if (!collision.gameObject->CompareTag(LayerManager::GrabbableTag) || collision.gameObject->layer == LayerOf(*vek)) return;
    if (!ReachHeld() || (Left ? vek->punchingLeft : vek->punchingRight)) return;
    joint = gameObject()->AddComponent<engine::FixedJoint>();
    joint->SetBreakForce(Mathf::Infinity);
    joint->SetConnectedBody(collision.rigidbody);
    hasJoint = true;
}

void HandContact::Update() {
    if (!Vek_Player || !Vek_Player->useControls || !hasJoint) return;
    // The joint is already gone: clear the flag so that the hand can grab again.
    if (!joint) {
        hasJoint = false;
    } else if (!ReachHeld()) {
        // A break force of zero leaves the removal to the physics, while the flag drops at once.
        joint->SetBreakForce(0);
        hasJoint = false;
    }
}

void FeetContact::Start() {
    if (!Vek_Player) Vek_Player = GetComponentInParent<VekController>();
}

// Reached from both enter and stay: a foot that keeps touching the ground during the push is
// ignored until inAir is set, and then lands the body through stay.
void FeetContact::Touch(const Collision& collision) {
    VekController* vek = Vek_Player.Get();
    if (!vek || !vek->useControls || !vek->_motionManager || !collision.gameObject) return;
    MotionState state = vek->_motionManager->_motionState;
    if (!Extensions::Have(state, MotionState::inAir) || Extensions::Have(state, MotionState::isJumping)) return;
    if (collision.gameObject->layer == engine::PhysicsLayers::NameToLayer("Ground")) vek->_motionManager->PlayerLanded();
}

void ImpactContact::Start() {
    if (!Vek_Player) Vek_Player = GetComponentInParent<StandaloneRagdoll>();
}

void ImpactContact::OnCollisionEnter(const Collision& collision) {
    StandaloneRagdoll* body = Vek_Player.Get();
    if (!body || !body->canBeKnockoutByImpact || SameBody(*this, collision)) return;
    float speed = collision.relativeVelocity.Magnitude();
    engine::AudioSource* source = body->SoundSource.Get();
    // The clip may finish loading after the source is gone, so the callback keeps a Ref and tests
    // it instead of using the raw pointer.
    auto play = [source](const std::vector<std::string>& clips) {
        if (!source || source->isPlaying() || clips.empty() || !SoundSwitchOn()) return;
        const std::string& name = clips[engine::Random::Range(0, static_cast<int>(clips.size()))];
        LoadAudioClip(name)->Then([ref = Ref<engine::AudioSource>(source)](const ClipLoad& load) {
            if (!ref || !load.Result()) return;
            ref->clip = load.Result();
            ref->Play();
        });
    };
    // The two thresholds are tested separately: with 20 for a knock-out and 10 for an impact, a
    // speed of 25 asks for both sounds, and the impact sound is skipped if the hit is already
    // playing.
    if (speed > body->requiredForceToBeKO) {
        play(body->Hits);
        body->KnockOut();
    }
    if (speed > body->ImpactForce) play(body->Impacts);
}

void HandImpact::OnCollisionEnter(const Collision& collision) {
    if (!_manager || !collision.gameObject || SameBody(*this, collision)) return;
    if (collision.gameObject->layer == gameObject()->layer) return;
    Log::Debug("ee");
    if (!collision.gameObject->CompareTag(LayerManager::GrabbableTag) || !collision.rigidbody) return;
    // Not normalised: a body centred 0.2 m away gets 100 m/s^2, one at 0.1 m half that, whatever
    // its mass.
    Vec3 away = collision.rigidbody->position() - transform()->position();
    collision.rigidbody->AddForce(away * kShove, ForceMode::Acceleration);
}

KNOCKABOUT_COMPONENT(HandContact) {
    r.Field("Vek_Player", &HandContact::Vek_Player).Field("Left", &HandContact::Left).Field("hasJoint", &HandContact::hasJoint);
}
KNOCKABOUT_COMPONENT(FeetContact) { r.Field("Vek_Player", &FeetContact::Vek_Player); }
KNOCKABOUT_COMPONENT(ImpactContact) { r.Field("Vek_Player", &ImpactContact::Vek_Player); }
KNOCKABOUT_COMPONENT(HandImpact) {}

}  // namespace knockabout
