#pragma once

namespace knockabout {

// The stored difficulty factor (GameDataStruct::difficulty, 1 = the table's strength): how it
// moves, how far each opponent strays from it and how it decides a boss. A factor has no unit.
namespace DifficultyStep {
inline constexpr float kUp = 0.1f;      // one step up (a win paid out)
inline constexpr float kCeiling = 2.3f;
inline constexpr float kDown = 0.2f;    // one step down (a video's reward, coins spent)
inline constexpr float kFloor = 0.5f;
inline constexpr int kCoinsPerStepDown = 500;   // coins spent for one step down
inline constexpr int kStepsCeilingToFloor = 10;  // more steps down at once change nothing
inline constexpr float kOpponentSpread = 0.2f;  // an opponent's factor is drawn within ± this of the stored one
// An opponent's stats scale by its factor raised to this power: at the ceiling 3.5 times the
// table's, so that the last steps still tell (straight scaling left levels 16 to 31 about even).
inline constexpr float kStatsCurve = 1.5f;
// A boss joins the fight with a chance in percent that rises with the factor less kBossOffset.
inline constexpr float kBossOffset = 0.2f;
inline constexpr float kBossSureFrom = 1.5f;   // 100%
inline constexpr float kBossEvenFrom = 1.2f;   // 50%
inline constexpr int kBossChanceBelow = 25;    // % below kBossEvenFrom
}  // namespace DifficultyStep

}  // namespace knockabout
