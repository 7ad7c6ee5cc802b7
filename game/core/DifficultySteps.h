#pragma once
#include <algorithm>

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
inline constexpr float kOpponentSpread = 0.2f;  // an opponent's factor is drawn within ± this of the stored one (and the level's rise)
// An opponent's stats scale by its factor raised to this power: at the ceiling 3.5 times the
// table's, so that the last steps still tell (straight scaling left levels 16 to 31 about even).
inline constexpr float kStatsCurve = 1.5f;
// The levels past kLevelRiseFrom keep raising the opponents, up to kLevelRiseTo: each adds
// kLevelRise to an opponent's factor and to the clamp it is drawn under. By level 21 at the top
// factor every ordinary opponent is the strongest fighter and a boss always comes, and the stored
// factor stops at kCeiling, so without the rise the later levels would all fight alike.
inline constexpr int kLevelRiseFrom = 21;
inline constexpr int kLevelRiseTo = 41;
inline constexpr float kLevelRise = 0.03f;

constexpr float LevelRise(int level) {
    return kLevelRise * static_cast<float>(std::clamp(level, kLevelRiseFrom, kLevelRiseTo) - kLevelRiseFrom);
}

// Opponents that may go for the player's fighter at once beyond their AI level's count: one more
// for every kLevelsPerExtraOnPlayer levels past kLevelRiseFrom, up to kLevelRiseTo. Stronger
// opponents alone hardly tell, for they knock each other out sooner too.
inline constexpr int kLevelsPerExtraOnPlayer = 10;
constexpr int ExtraOnPlayer(int level) {
    return (std::clamp(level, kLevelRiseFrom, kLevelRiseTo) - kLevelRiseFrom) / kLevelsPerExtraOnPlayer;
}

struct FactorRange {
    float lo, hi;
};
// The range an opponent's factor is drawn from at the stored factor `difficulty` and `level`,
// within the clamps `lowest`..`highest` (the game manager's), the top clamp lifted by the level.
constexpr FactorRange OpponentFactors(float difficulty, int level, float lowest, float highest) {
    const float rise = LevelRise(level), top = highest + rise;
    return {std::clamp(difficulty + rise - kOpponentSpread, lowest, top),
            std::clamp(difficulty + rise + kOpponentSpread, lowest, top)};
}
// A boss joins the fight with a chance in percent that rises with the factor less kBossOffset.
inline constexpr float kBossOffset = 0.2f;
inline constexpr float kBossSureFrom = 1.5f;   // 100%
inline constexpr float kBossEvenFrom = 1.2f;   // 50%
inline constexpr int kBossChanceBelow = 25;    // % below kBossEvenFrom
}  // namespace DifficultyStep

}  // namespace knockabout
