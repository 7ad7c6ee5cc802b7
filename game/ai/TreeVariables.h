#pragma once

namespace knockabout::TreeVariables {

// Set by the climb state when a climb starts; cleared by the trees' pause.
inline constexpr const char* JustClimb = "JustClimb";

}  // namespace knockabout::TreeVariables
