/*
 * Keeps the current fight's fighters and answers distance queries about them and about the arena's
 * throw and climb points. Awake stores the manager in g_instance, through which the rest of the
 * game finds it. Fighter searches walk PlayerList, while point searches ask the physics world for
 * colliders on a layer and then choose a point from the nearest config. Fighters are held by Ref,
 * so the loops here skip those that have been destroyed.
 */
#include "game/match/PlayerManager.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "game/arena/ClimbPointConfig.h"
#include "game/arena/ThrowPointConfig.h"
#include "game/core/LayerManager.h"
#include "game/fighter/PlayerCtrl.h"

namespace knockabout {

using namespace engine;

namespace {

// Being a Ref, it reads as null once the manager is destroyed instead of dangling.
Ref<PlayerManager> g_instance;

// Fighters in these states are passed over as targets by NearestFighter.
bool Unreachable(PlayerState s) {
    return s == PlayerState::BeCatching || s == PlayerState::ThrowInAir || s == PlayerState::SwimBalance ||
           s == PlayerState::Climb || s == PlayerState::HitFly;
}

// The config whose object is nearest to `pos` among the colliders of `layer` within `range`.
template <class Config>
Config* NearestConfig(Vec3 pos, float range, int layer) {
    Config* best = nullptr;
    float bestDistance = 0;
    // Triggers are collected too, so a config's collider need not be solid. The config must sit on
    // the same object as the collider to be found.
    for (Collider* c : Physics::OverlapSphere(pos, range, LayerManager::Mask(layer), QueryTriggerInteraction::Collide)) {
        auto* config = c->GetComponent<Config>();
        if (!config) continue;
        // Squared distances order the same way as real ones and save the square root.
        float d = (c->transform()->position() - pos).SqrMagnitude();
        if (!best || d < bestDistance) {
            best = config;
            bestDistance = d;
        }
    }
    return best;
}

Vec3 NearestPoint(const std::vector<Ref<Transform>>& points, Vec3 pos) {
    Vec3 best;
    // Negative means that no point has been taken yet; a squared distance cannot be below zero.
    float bestDistance = -1;
    for (const Ref<Transform>& p : points) {
        if (!p) continue;
        float d = (p->position() - pos).SqrMagnitude();
        if (bestDistance < 0 || d < bestDistance) {
            best = p->position();
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace

PlayerManager* PlayerManager::Instance() { return g_instance.Get(); }

void PlayerManager::Awake() {
    g_instance = this;
    Publish();
}

// An index past the end throws std::out_of_range; a destroyed fighter gives null.
FighterBase* PlayerManager::FighterAt(std::size_t index) const { return PlayerList.at(index).Get(); }

FighterBase* PlayerManager::NearestFighter(Transform* trans, Transform* rotationTrans, float range, bool face,
                                           float faceAngle, const FighterBase* skip) const {
    PlayerCtrl* best = nullptr;
    // A squared distance, so even with a larger range nothing beyond about 316 m is found.
    float bestDistance = 99999;
    const Vec3 from = trans->position();
    for (const Ref<PlayerCtrl>& ref : PlayerList) {
        PlayerCtrl* candidate = ref.Get();
        if (!candidate || candidate == skip || !candidate->Initialised()) continue;
        Transform* com = candidate->JointComp.COMP.Get();
        // Comparing with `trans` keeps a searcher that passes its own centre from finding itself.
        if (!com || com == trans || candidate->HP() <= 0 || Unreachable(candidate->State)) continue;
        const Vec3 at = com->position();
        if (JointsComponent::InWaterAt(at)) continue;
        Vec3 d = at - from;
        // Height is ignored: an offset of (3, 2, 4) counts as 9 + 16 = 25 and is just within a
        // range of 5.
        float distance = d.x * d.x + d.z * d.z;
        if (distance > range * range || distance > bestDistance) continue;
        if (face) {
            Vec3 forward = rotationTrans->forward();
            // Unlike the distance, the angle uses the full offset, height included. The dot
            // product first drops targets beside or behind, so a faceAngle above 90 degrees widens
            // nothing.
            if (Vec3::Dot(forward, d) <= 0 || Vec3::Angle(forward, d) >= faceAngle) continue;
        }
        best = candidate;
        bestDistance = distance;
    }
    return best;
}

// Works in two steps, so a closer point belonging to a farther config is not considered.
Vec3 PlayerManager::GetDropPoint(Vec3 pos, float range) const {
    auto* config = NearestConfig<ThrowPointConfig>(pos, range, LayerManager::ThrowPoint);
    return config ? NearestPoint(config->ThrowPoints, pos) : Vec3::Zero();
}

Vec3 PlayerManager::GetClimbPoints(Vec3 pos, float range) const {
    auto* config = NearestConfig<ClimbPointConfig>(pos, range, LayerManager::ClimbPoint);
    return config ? NearestPoint(config->ClimbPoints, pos) : Vec3::Zero();
}

void PlayerManager::RefreshAI() {
    // Fighters that are not yet initialised are left out of the replan broadcast.
    for (const Ref<PlayerCtrl>& ref : PlayerList)
        if (PlayerCtrl* ctrl = ref.Get(); ctrl && ctrl->Initialised()) ctrl->Notify().broadcast(FighterEvent::Replan);
}

void PlayerManager::DisablePlayers() {
    // The main player is normally in PlayerList too; deactivating him again in the loop changes
    // nothing.
    if (PlayerCtrl* main = mainPlayer.Get()) main->gameObject()->SetActive(false);
    for (const Ref<PlayerCtrl>& ref : PlayerList)
        if (PlayerCtrl* ctrl = ref.Get()) ctrl->gameObject()->SetActive(false);
}

KNOCKABOUT_COMPONENT(PlayerManager) {
    r.Field("PlayerList", &PlayerManager::PlayerList)
        .Field("mainPlayer", &PlayerManager::mainPlayer)
        .Method("GetDropPoint", &PlayerManager::GetDropPoint)
        .Method("GetClimbPoints", &PlayerManager::GetClimbPoints)
        .Method("RefreshAI", &PlayerManager::RefreshAI)
        .Method("DisablePlayers", &PlayerManager::DisablePlayers)
        .Instance(&PlayerManager::Instance);
}

}  // namespace knockabout
