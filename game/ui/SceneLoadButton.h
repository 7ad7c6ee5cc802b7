#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace knockabout {

// Put beside a button: a click loads the named scene (the way into the playground and back).
class SceneLoadButton : public engine::Component {
public:
    std::string scene;

    void Start() override;
};

}  // namespace knockabout
