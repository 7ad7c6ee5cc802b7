#pragma once
#include "engine/scene/Component.h"

namespace knockabout {

// Makes the main camera keep the scene's depth in a texture, for the scene's effects.
class CameraDepthMode : public engine::Component {
public:
    void Start() override;
};

}  // namespace knockabout
