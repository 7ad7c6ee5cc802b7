#pragma once
#include "game/arena/SceneConfigBase.h"

namespace knockabout {

// The configuration of an arena whose climb and throw points stay put: it answers the AI's climb
// and throw point questions from the point configs in range, through the fighters' registry.
class PointSceneConfig : public SceneConfigBase {
public:
    engine::Vec3 GetClimbPoints(engine::Vec3 pos, float range, bool usePath) override;
    engine::Vec3 GetDropPoint(engine::Vec3 pos, float range) override;
};

}  // namespace knockabout
