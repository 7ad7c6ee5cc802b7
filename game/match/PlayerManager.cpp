#include "game/match/PlayerManager.h"

#include "engine/scene/Registry.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/fighter/PlayerStateCheck.h"

namespace knockabout {
namespace {

engine::Ref<PlayerManager> g_instance;

bool Skipped(PlayerState s) {
    return s == PlayerState::BeCatching || s == PlayerState::ThrowInAir || s == PlayerState::SwimBalance ||
           s == PlayerState::Climb || s == PlayerState::HitFly;
}

}  // namespace

PlayerManager* PlayerManager::Instance() { return g_instance.Get(); }

void PlayerManager::Awake() { g_instance = this; }

PlayerCtrl* PlayerManager::GetNearPlayer(engine::Transform* trans, engine::Transform* rotationTrans, float range, bool face,
                                         float faceAngle) const {
    PlayerCtrl* best = nullptr;
    float bestDistance = 99999;
    for (const engine::Ref<PlayerCtrl>& ref : PlayerList) {
        PlayerCtrl* candidate = ref.Get();
        if (!candidate || !candidate->Initialised()) continue;
        engine::Transform* com = candidate->JointComp.COMP.Get();
        if (com == trans || candidate->HP <= 0 || Skipped(candidate->State) || PlayerStateCheck::IsInWater(*candidate))
            continue;
        engine::Vec3 d = com->position() - trans->position();
        float distance = d.x * d.x + d.z * d.z;
        if (distance > range * range || distance > bestDistance) continue;
        if (face) {
            engine::Vec3 forward = rotationTrans->forward();
            if (engine::Vec3::Dot(forward, d) <= 0 || engine::Vec3::Angle(forward, d) >= faceAngle) continue;
        }
        best = candidate;
        bestDistance = distance;
    }
    return best;
}

KNOCKABOUT_COMPONENT(PlayerManager) { r.Field("PlayerList", &PlayerManager::PlayerList); }

}  // namespace knockabout
