#pragma once

namespace knockabout::EconomyTexts {

// What the economy pages write on screen, kept together.
inline constexpr const char* kSignInReward = "登录奖励";        // price box of an item won by signing in
inline constexpr const char* kNotEnoughCoins = "金币不足";
inline constexpr const char* kNotEnoughTaskCoins = "任务币不足";
inline constexpr const char* kCoinSuffix = " 金币";             // "+50 金币"
inline constexpr const char* kAwardPrefix = "X ";               // "X 200" on the claim dialog
inline constexpr const char* kDamageTaskPrefix = "造成 *";      // "造成 *2500 点伤害"
inline constexpr const char* kDamageTaskSuffix = " 点伤害";
inline constexpr const char* kKillTaskPrefix = "击败 ";         // "击败 3/20 个对手"
inline constexpr const char* kKillTaskSuffix = " 个对手";
inline constexpr const char* kLevelPrefix = "Lv.";
inline constexpr const char* kNoCandidate = "没有可以换的了";  // a redraw with nothing else to offer

}  // namespace knockabout::EconomyTexts
