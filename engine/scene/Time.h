#pragma once
#include <cstdint>

namespace engine {

// Game clock. Scaled time advances by the frame delta times the time scale; fixed steps run at
// `FixedDeltaTime()` of scaled time. Inside FixedUpdate, DeltaTime() is the fixed step.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float FixedDeltaTime();
    // Takes effect from the next fixed step; 0.02 s normally, 0.002 s during hit-stop.
    static void SetFixedDeltaTime(float seconds);
    static double TimeSinceStart();    // scaled seconds
    static double FixedTime();         // scaled seconds at the start of the current fixed step
    static double RealtimeSinceStart();  // unscaled seconds
    static std::int64_t FrameCount();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    // Longest scaled delta one frame may advance (keeps a stalled frame from running many steps).
    static float MaximumDeltaTime();
    static bool InFixedStep();

    // Frame loop only.
    static void BeginFrame(float unscaledDelta);
    static void BeginFixedStep();
    static void EndFixedStep();
    static bool FixedStepDue();
    static void Reset();
};

}  // namespace engine
