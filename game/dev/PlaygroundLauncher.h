#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace knockabout {

class CameraFollow;

// Sets up the playground: the keyboard drives only the body named "Player", so the input
// manager's stick and buttons come from the on-screen controls and game controllers alone while
// the playground is loaded. The camera follows whichever body was driven last, "Player" first.
class PlaygroundLauncher : public engine::Component {
public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Ref<CameraFollow> follow_;
    engine::Ref<engine::Transform> keyboardBody_, stickBody_;
};

}  // namespace knockabout
