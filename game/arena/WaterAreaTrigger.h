#pragma once
#include "engine/scene/Component.h"

namespace knockabout {

// A water volume's trigger: splashes when the player's fighter lands in it feet first.
class WaterAreaTrigger : public engine::Component {
public:
    static constexpr const char* kSplashClip = "Clip_FallIntoWater";

    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace knockabout
