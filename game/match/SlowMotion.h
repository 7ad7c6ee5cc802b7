#pragma once

namespace knockabout {

// The fight's physics step and its slow motions (the win and the hit-stop of heavy hits): the one
// place that changes the time scale and the step together.
namespace SlowMotion {

inline constexpr float kStep = 0.02f;       // s: the physics step of normal play
inline constexpr float kSlowStep = 0.002f;  // s: the physics step while slowed, so slowed motion stays smooth

// Time runs at `scale` with the slowed step.
void Begin(float scale);
// Time runs at full speed with the normal step.
void End();

}  // namespace SlowMotion
}  // namespace knockabout
