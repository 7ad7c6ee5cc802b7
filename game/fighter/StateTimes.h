#pragma once

namespace knockabout {

// How long the full-body states and the hub wait, in seconds of game time.
namespace StateTime {
inline constexpr float kLandedToStandUp = 0.5f;   // a fighter knocked flying lies this long after landing
inline constexpr float kStandUp = 0.6f;           // from getting up to balance
inline constexpr float kThrownLandedToLieDown = 0.5f;  // a thrown fighter is down this long after landing
inline constexpr float kJumpKickLongest = 2;      // a jump kick whose layer never ended it is reset
inline constexpr float kOutToRemoval = 2;         // a knocked-out fighter lies this long before leaving
inline constexpr float kReviveImmunity = 3;       // blows of others do nothing this long after a revival
inline constexpr float kReviveSettle = 1;         // the round looks again this long after a revival
inline constexpr float kStuckLimit = 20;          // an AI fighter that has not moved kStuckDistance is out
inline constexpr float kStuckDistance = 0.1f;     // m
}  // namespace StateTime

}  // namespace knockabout
