/*
 * Answers where a fighter is by casting rays and spheres from its centre of mass, left foot and
 * torso, and reads its state for the punch test. No result is cached, so an answer holds for the
 * moment of the call. IsOnGround also writes: it stores the ground normal in SlopeDir, which
 * SlopeLift later reads, so SlopeLift is only as fresh as the last IsOnGround.
 */
#include "game/fighter/PlayerStateCheck.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/body/PlayerMoveComponent.h"
#include "game/core/LayerManager.h"
#include "game/fighter/PlayerCtrl.h"

namespace knockabout {
namespace {

using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;

// Looks at each hit along the 2 units, not just the first, so an untagged Ground collider in front
// does not hide a grabbable wall behind it.
bool WallAheadFrom(const Vec3& origin, const Vec3& direction) {
    for (const RaycastHit& hit : Physics::RaycastAll(origin, direction, 2, LayerManager::Mask(LayerManager::Ground),
                                                                    QueryTriggerInteraction::Ignore))
        if (hit.collider && hit.collider->gameObject()->CompareTag(LayerManager::GrabbableTag)) return true;
    return false;
}

}  // namespace

bool PlayerStateCheck::IsInWater(const PlayerCtrl& ctrl) { return ctrl.JointComp.InWater(); }

bool PlayerStateCheck::IsOnGround(PlayerCtrl& ctrl) {
    RaycastHit hit;
    // The sphere's underside starts level with the centre of mass; after 1.7 of travel it is at
    // 0.5 - 1.7 - 0.5 = -1.7, hence the reach of 1.7 below.
    Vec3 origin = ctrl.JointComp.COMP->position() + Vec3::Up() * 0.5f;
    if (Physics::SphereCast(origin, 0.5f, Vec3::Down(), hit, 1.7f, LayerManager::GroundMask(),
                                           QueryTriggerInteraction::Ignore)) {
        ctrl.SlopeDir = hit.normal;
        return true;
    }
    // Overwritten on a miss too, so that SlopeLift does not go on using the normal of ground the
    // fighter has left.
    ctrl.SlopeDir = Vec3(1, 1, 1);
    return false;
}

float PlayerStateCheck::SlopeLift(const PlayerCtrl& ctrl) { return PlayerMoveComponent::SlopeLift(ctrl.SlopeDir); }

bool PlayerStateCheck::IsOnWater(const PlayerCtrl& ctrl) {
    RaycastHit hit;
    // Water volumes are triggers, so this test sees them.
    if (!Physics::SphereCast(ctrl.JointComp.COMP->position(), 0.5f, Vec3::Down(), hit, 999,
                                            LayerManager::Mask(LayerManager::Water) | LayerManager::Mask(LayerManager::Ground),
                                            QueryTriggerInteraction::Collide))
        return false;
    // Ground is in the mask as well so that it can stop the cast: over a ledge with water beneath
    // it the first hit is the ledge, and the answer is false.
    return hit.collider && hit.collider->gameObject()->layer == LayerManager::Water;
}

bool PlayerStateCheck::CanClimb(const PlayerCtrl& ctrl, Vec3 direction) {
    // A centred stick arrives here as zero as well, so ClimbState::Climb then tests the way the
    // fighter faces.
    if (direction == Vec3::Zero()) {
        Vec3 forward = ctrl.Trans->forward();
        direction = Vec3(forward.x, 0, forward.z);
    }
    // Either height is enough: a wall that reaches only the foot, or one that starts above it,
    // still counts.
    return WallAheadFrom(ctrl.JointComp.Foot_L.trans->position(), direction) ||
           WallAheadFrom(ctrl.JointComp.Body.trans->position(), direction);
}

bool PlayerStateCheck::GroundBelow(const Vec3& origin, float length) {
    RaycastHit hit;
    return Physics::Raycast(origin, Vec3::Down(), hit, length, LayerManager::Mask(LayerManager::Ground),
                                           QueryTriggerInteraction::Ignore);
}

bool PlayerStateCheck::CanBePunch(const PlayerCtrl& ctrl) {
    // The target is checked for null here, before its state is read below.
    if (ctrl.State != PlayerState::Balance || !ctrl.Target()) return false;
    PlayerState t = ctrl.Target()->State;
    return t == PlayerState::Balance || t == PlayerState::Catching || t == PlayerState::FastRun || t == PlayerState::Equip;
}

}  // namespace knockabout
