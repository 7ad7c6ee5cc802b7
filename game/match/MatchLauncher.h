#pragma once
#include "engine/scene/Component.h"

namespace knockabout {

// The matchmaking scene's launcher: shows the matchmaking page.
class MatchLauncher : public engine::Component {
public:
    void Awake() override;
};

}  // namespace knockabout
