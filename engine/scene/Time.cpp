/*
 * Keeps scaled, fixed and real time in one static Clock. BeginFrame moves scaled and real time
 * forward; after it, a BeginFixedStep and EndFixedStep pair can run for as long as FixedStepDue
 * finds fixed time a full step behind. Between those two calls DeltaTime and TimeSinceStart answer
 * with the fixed values, so code shared by both kinds of update reads the matching clock.
 */
#include "engine/scene/Time.h"

#include <algorithm>

namespace engine {
namespace {

struct Clock {
    float delta = 0, unscaledDelta = 0, timeScale = 1, fixedDelta = 0.02f, maxDelta = 1.0f / 3.0f;
    double time = 0, fixedTime = 0, realtime = 0;
    std::int64_t frames = 0;
    int targetFrameRate = 60;
    bool inFixed = false;
};

Clock& C() {
    static Clock c;
    return c;
}

}  // namespace

float Time::DeltaTime() { return C().inFixed ? C().fixedDelta : C().delta; }
float Time::UnscaledDeltaTime() { return C().unscaledDelta; }
float Time::TimeScale() { return C().timeScale; }
void Time::SetTimeScale(float scale) { C().timeScale = std::max(0.0f, scale); }
float Time::FixedDeltaTime() { return C().fixedDelta; }
// The floor matters: with a step of zero, fixedTime would never move and FixedStepDue could stay
// true for good.
void Time::SetFixedDeltaTime(float seconds) { C().fixedDelta = std::max(0.0001f, seconds); }
double Time::TimeSinceStart() { return C().inFixed ? C().fixedTime : C().time; }
double Time::FixedTime() { return C().fixedTime; }
double Time::RealtimeSinceStart() { return C().realtime; }
std::int64_t Time::FrameCount() { return C().frames; }
int Time::TargetFrameRate() { return C().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { C().targetFrameRate = fps; }
float Time::MaximumDeltaTime() { return C().maxDelta; }
bool Time::InFixedStep() { return C().inFixed; }

void Time::BeginFrame(float unscaledDelta) {
    Clock& c = C();
    c.unscaledDelta = unscaledDelta;
    c.realtime += unscaledDelta;
    // A 0.5 s stall at scale 1 gives a delta of 1/3 s, while realtime still gains 0.5 s.
    c.delta = std::min(unscaledDelta * c.timeScale, c.maxDelta);
    c.time += c.delta;
    ++c.frames;
}

bool Time::FixedStepDue() {
    // A small tolerance so that 0.02 s steps land exactly on frame boundaries despite float sums.
    return C().fixedTime + C().fixedDelta <= C().time + 1e-7;
}

void Time::BeginFixedStep() {
    C().fixedTime += C().fixedDelta;
    C().inFixed = true;
}

void Time::EndFixedStep() { C().inFixed = false; }

void Time::Reset() { C() = Clock{}; }

}  // namespace engine
