/*
 * Both overrides forward to the PlayerManager singleton and ignore the path flag; without a
 * manager the answer is the zero vector, which a caller cannot tell from a point at the origin.
 */
#include "game/match/PointSceneConfig.h"

#include "engine/scene/Registry.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/match/PlayerManager.h"

namespace knockabout {

using engine::Vec3;

Vec3 PointSceneConfig::GetClimbPoints(Vec3 pos, float range, bool) {
    PlayerManager* players = PlayerManager::Instance();
    return players ? players->GetClimbPoints(pos, range) : Vec3::Zero();
}

Vec3 PointSceneConfig::GetDropPoint(Vec3 pos, float range) {
    PlayerManager* players = PlayerManager::Instance();
    return players ? players->GetDropPoint(pos, range) : Vec3::Zero();
}

KNOCKABOUT_COMPONENT(PointSceneConfig) { r.Base<SceneConfigBase>(); }

}  // namespace knockabout
