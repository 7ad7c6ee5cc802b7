#pragma once

namespace knockabout::TreeVariables {

// The AI tree variables the fighter's own states write. Set by the climb state when a climb
// starts; cleared by the trees' pause.
inline constexpr const char* JustClimb = "JustClimb";

}  // namespace knockabout::TreeVariables
