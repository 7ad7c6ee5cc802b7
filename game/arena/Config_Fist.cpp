/*
 * Runs the platform drops of the fist arena and answers the AI's climb and throw queries. Start
 * merges the platforms' point configs into two lists and picks the drop direction; Update counts
 * down and tells the next platform to drop. Once that platform has sunk far enough it calls
 * RemoveGroundPoints, which shortens the lists that later queries search.
 */
#include "game/arena/Config_Fist.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Time.h"
#include "game/body/FightRules.h"
#include "game/body/FighterRoster.h"

namespace knockabout {

using namespace engine;

namespace {

constexpr int kLastGround = 3;

// The point of the active configs with the smallest horizontal distance to `pos`; earlier wins ties.
template <class Config, class Points>
Vec3 NearestFlat(const std::vector<Ref<Config>>& configs, Points Config::*points, Vec3 pos) {
    Vec3 best;
    // A negative value means that nothing has been found yet. If no active config has a point, the
    // default-constructed vector is returned.
    float bestDistance = -1;
    for (const Ref<Config>& ref : configs) {
        Config* config = ref.Get();
        if (!config || !config->gameObject()->activeInHierarchy()) continue;
        for (const Ref<Transform>& p : config->*points) {
            if (!p) continue;
            Vec3 d = p->position() - pos;
            // Height is ignored and the square root left out, as only the order matters: offsets
            // of 3 and 4 m give 25 at any height.
            float distance = d.x * d.x + d.z * d.z;
            if (bestDistance < 0 || distance < bestDistance) {
                best = p->position();
                bestDistance = distance;
            }
        }
    }
    return best;
}

template <class T>
void RemoveAll(std::vector<Ref<T>>& from, const std::vector<Ref<T>>& gone) {
    std::erase_if(from, [&](const Ref<T>& r) { return std::find(gone.begin(), gone.end(), r) != gone.end(); });
}

}  // namespace

void Config_Fist::Start() {
    SceneConfigBase::Start();
    ThrowConfigs.clear();
    ClimbConfigs.clear();
    for (const Ref<FistGround>& ref : Grounds) {
        FistGround* ground = ref.Get();
        if (!ground) continue;
        // The platform needs this reference to withdraw its points later.
        ground->Config = this;
        ThrowConfigs.insert(ThrowConfigs.end(), ground->ThrowPoints.begin(), ground->ThrowPoints.end());
        ClimbConfigs.insert(ClimbConfigs.end(), ground->ClimbPoints.begin(), ground->ClimbPoints.end());
    }
    _groundSequencePositive = Random::Range(0, 2) == 0;
    // The index starts at the end that drops first, 0 going up or 3 going down.
    _groundIndex = _groundSequencePositive ? 0 : kLastGround;
    _dropTimeBackup = DropTime;
}

void Config_Fist::Update() {
    if (!FightRules::ModeRunning() || FightRules::CurrentMode() != GameModeType::Survive) return;
    DropTime -= Time::DeltaTime();
    int last = _groundSequencePositive ? kLastGround : 0;
    // The last platform in the order must stay: going up, 0, 1 and 2 drop and 3 remains; going
    // down, 3, 2 and 1 drop and 0 remains. Returning from 10 s downwards means that its countdown
    // never reaches the drop below.
    if (_groundIndex == last && DropTime <= 10) return;
    if (DropTime > 0 || _groundIndex < 0 || _groundIndex > kLastGround) return;
    // Restarts from the full interval, so the default 40 s gives drops at about 40, 80 and 120 s
    // of play. The index moves on even if the slot holds no platform.
    DropTime = _dropTimeBackup;
    if (_groundIndex < static_cast<int>(Grounds.size()))
        if (FistGround* ground = Grounds[_groundIndex].Get()) ground->GroundDrop();
    _groundIndex += _groundSequencePositive ? 1 : -1;
}

// The lists shrink before RefreshAI, so a fighter that chooses again no longer gets the withdrawn
// points.
void Config_Fist::RemoveGroundPoints(FistGround* ground) {
    RemoveAll(ThrowConfigs, ground->ThrowPoints);
    RemoveAll(ClimbConfigs, ground->ClimbPoints);
    if (FighterRoster* players = FighterRoster::Current()) players->RefreshAI();
}

// A sinking platform's ledges still count until its points are withdrawn deep down, but nobody
// can climb out there any more: swimmers are sent to the platforms that stay.
Vec3 Config_Fist::GetClimbPoints(Vec3 pos, float, bool) {
    // Filters a copy, because the permanent removal is left to RemoveGroundPoints.
    std::vector<Ref<ClimbPointConfig>> steady = ClimbConfigs;
    for (const Ref<FistGround>& ground : Grounds)
        if (ground && ground->_drop) RemoveAll(steady, ground->ClimbPoints);
    return NearestFlat(steady, &ClimbPointConfig::ClimbPoints, pos);
}

// Throw points, unlike climb points, keep counting while their platform sinks, until
// RemoveGroundPoints takes them out.
Vec3 Config_Fist::GetDropPoint(Vec3 pos, float) {
    return NearestFlat(ThrowConfigs, &ThrowPointConfig::ThrowPoints, pos);
}

KNOCKABOUT_COMPONENT(Config_Fist) {
    r.Base<SceneConfigBase>()
        .Field("Grounds", &Config_Fist::Grounds)
        .Field("ThrowConfigs", &Config_Fist::ThrowConfigs)
        .Field("ClimbConfigs", &Config_Fist::ClimbConfigs)
        .Field("DropTime", &Config_Fist::DropTime)
        .Field("_groundIndex", &Config_Fist::_groundIndex)
        .Field("_groundSequencePositive", &Config_Fist::_groundSequencePositive);
}

}  // namespace knockabout
