#pragma once
#include <optional>
#include <string>

namespace knockabout {

// Straight into a fight scene, skipping the menus (play-testing and tests): does what the main
// page and matchmaking would have done for the coming fight, and names the scene to load.
namespace QuickFight {

// The fight scene of Level_scene row `level`, with a fresh round and five drawn opponent names;
// none (logged) when the table has no such row.
std::optional<std::string> Prepare(int level);

}  // namespace QuickFight
}  // namespace knockabout
