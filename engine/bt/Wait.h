#pragma once
#include "engine/bt/Task.h"

namespace engine {

// Running until its wait has passed, then Success. The wait is drawn when the task starts.
class Wait : public Task {
public:
    float waitTime = 1.0f;       // s of tree time
    bool randomWait = false;     // draw the wait from [randomWaitMin, randomWaitMax] instead
    float randomWaitMin = 1.0f;  // s
    float randomWaitMax = 1.0f;  // s

    void Configure(TaskSettings& settings) override;
    void OnStart() override;
    TaskStatus OnTick() override;

private:
    double startTime_ = 0;
    float duration_ = 0;
};

}  // namespace engine
