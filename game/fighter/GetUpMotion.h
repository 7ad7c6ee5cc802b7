#pragma once
#include "game/core/Common.h"

namespace knockabout {

class JointsComponent;

// The last part of the recovery countdown of a fighter lying on land: the knees come under him
// first, then the torso rises while the legs straighten, so that he stands upright when the
// countdown ends. Without it the standing drives pulled a flat body upright in 0.3 s.
class GetUpMotion {
public:
    // One frame of the get-up with `left` seconds of the countdown to go; the first call starts it
    // from the pose the body lies in and spreads it over the seconds left.
    void Update(JointsComponent& joints, float left);
    // The next get-up starts afresh.
    void Reset() { _running = false; }

private:
    // Shares of the get-up: the knees come under him, then the torso rises over the bent legs into
    // a crouch, then the legs straighten.
    static constexpr float kKneesUntil = 0.35f;
    static constexpr float kTorsoFrom = 0.25f;
    static constexpr float kTorsoUntil = 0.8f;
    static constexpr float kLegsFrom = 0.65f;
    static constexpr float kHipBend = 90;        // degrees: hips and knees bent while kneeling
    static constexpr float kKneeBend = 100;
    static constexpr float kRootDamper = 60;     // N m s/rad: the rising hips turn evenly

    bool _running = false;
    float _length = 0;  // seconds of countdown the get-up started with
    Quat _lying;        // the root's world rotation when the get-up began
    Quat _standing;     // the same facing, upright
};

}  // namespace knockabout
