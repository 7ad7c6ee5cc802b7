#pragma once
#include "engine/scene/Component.h"

namespace knockabout {

// Sets up the playground: the keyboard drives only the body named "Player", so the input
// manager's stick and buttons come from the on-screen controls and game controllers alone while
// the playground is loaded; the camera follows "Player".
class PlaygroundLauncher : public engine::Component {
public:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace knockabout
