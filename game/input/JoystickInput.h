#pragma once
#include "engine/scene/Component.h"

namespace knockabout {

// Put on an on-screen joystick: registers it with the input manager when it starts, so that the
// manager samples its direction every frame.
class JoystickInput : public engine::Component {
public:
    void Start() override;
};

}  // namespace knockabout
