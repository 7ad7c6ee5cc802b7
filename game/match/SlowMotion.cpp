/*
 * Both values are global engine state: a second Begin overwrites the first, and one End cancels
 * however many came before.
 */
#include "game/match/SlowMotion.h"

#include "engine/scene/Time.h"

namespace knockabout::SlowMotion {

void Begin(float scale) {
    engine::Time::SetTimeScale(scale);
    engine::Time::SetFixedDeltaTime(kSlowStep);
}

void End() {
    engine::Time::SetTimeScale(1);
    engine::Time::SetFixedDeltaTime(kStep);
}

}  // namespace knockabout::SlowMotion
