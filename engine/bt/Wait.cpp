#include "engine/bt/Wait.h"

#include "engine/bt/BehaviourTree.h"
#include "engine/bt/TaskRegistry.h"
#include "engine/core/Random.h"

namespace engine {

void Wait::Configure(TaskSettings& settings) {
    settings.Read("waitTime", waitTime);
    settings.Read("randomWait", randomWait);
    settings.Read("randomWaitMin", randomWaitMin);
    settings.Read("randomWaitMax", randomWaitMax);
}

void Wait::OnStart() {
    startTime_ = tree().time();
    duration_ = randomWait ? Random::Range(randomWaitMin, randomWaitMax) : waitTime;
}

TaskStatus Wait::OnTick() {
    // A hair of slack: ten ticks of 0.1 s add up to a little under 1 s.
    return tree().time() - startTime_ >= duration_ - 1e-5 ? TaskStatus::Success : TaskStatus::Running;
}

KNOCKABOUT_TASK(Wait);

}  // namespace engine
