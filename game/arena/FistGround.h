#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/arena/ClimbPointConfig.h"
#include "game/arena/FistItem.h"
#include "game/arena/ThrowPointConfig.h"

namespace knockabout {

class Config_Fist;

// One platform of the fist arena: its fist, its climb and throw points and its fans. Once told
// to drop it shakes for a second, stops its fist and sinks at 3 m/s; below -14 m its points are
// withdrawn, below -20 m it is gone for good.
class FistGround : public engine::Component {
public:
    engine::Ref<Config_Fist> Config;
    engine::Ref<FistItem> Item;
    std::vector<engine::Ref<ThrowPointConfig>> ThrowPoints;
    std::vector<engine::Ref<ClimbPointConfig>> ClimbPoints;
    std::vector<engine::Ref<engine::Transform>> FastFans;  // spin 360 degrees/s about their z
    std::vector<engine::Ref<engine::Transform>> SlowFans;  // spin 40 degrees/s about their z
    engine::Ref<engine::Transform> playerRevivePoint;
    bool _drop = false;       // sinking
    bool _finish = false;     // out of play
    bool _hasRemove = false;  // its points have been withdrawn

    void GroundDrop();

    void Update() override;
};

}  // namespace knockabout
