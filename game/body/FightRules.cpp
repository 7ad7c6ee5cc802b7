/*
 * Answers static questions about the current fight by forwarding them to the published FightRules
 * object, or with a default when there is none. A later Publish replaces the earlier rules.
 */
#include "game/body/FightRules.h"

#include "engine/scene/Transform.h"
#include "game/body/JointConfig.h"

namespace knockabout {
namespace {

engine::Ref<FightRules> g_current;

}  // namespace

FightRules* FightRules::Current() { return g_current.Get(); }

void FightRules::Publish() { g_current = this; }

bool FightRules::IsGuide() {
    FightRules* r = Current();
    return r && (r->RulesMode() == GameModeType::Guide || r->RulesMode() == GameModeType::GuideWpon);
}

GameModeType FightRules::CurrentMode() {
    FightRules* r = Current();
    return r ? r->RulesMode() : GameModeType::Survive;
}

float FightRules::SurfaceY() {
    FightRules* r = Current();
    // A scene with rules but no water surface also falls back to the configured height.
    if (r && r->WaterSurface()) return r->WaterSurface()->position().y;
    return JointCfg().WaterFaceY;
}

bool FightRules::ModeRunning() {
    FightRules* r = Current();
    return r && r->RoundRunning();
}

bool FightRules::CountsOutDowned() {
    FightRules* r = Current();
    return r && r->DownedCountedOut();
}

}  // namespace knockabout
