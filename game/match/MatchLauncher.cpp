/*
 * Opens the match page through the UI manager as soon as the component wakes.
 */
#include "game/match/MatchLauncher.h"

#include "engine/scene/Registry.h"
#include "game/ui/UIManager.h"

namespace knockabout {

void MatchLauncher::Awake() { UIManager::instance()->OpenPage(PageType::match); }

KNOCKABOUT_COMPONENT(MatchLauncher) {}

}  // namespace knockabout
