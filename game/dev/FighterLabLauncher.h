#pragma once
#include "engine/scene/Component.h"

namespace knockabout {

// Sets up the fighter lab: the fight has begun at once, the fighters named "Player" and
// "Dummy1".."Dummy3" are registered (the player first) and the camera follows the player.
class FighterLabLauncher : public engine::Component {
public:
    void Start() override;
};

}  // namespace knockabout
