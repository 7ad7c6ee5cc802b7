#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace knockabout {

// The fight's follow camera: hangs behind and above its target, looks down at 45 degrees and
// glides after it every physics step. Its rotation never changes after it starts.
class CameraFollow : public engine::Component {
public:
    engine::Ref<engine::Transform> _target;  // what to follow
    engine::Vec3 _offset{0, 8, -8};          // from the target, in metres; set when it starts
    bool useHeightFollow = false;            // follow the target's height too
    float height = 10;                       // the camera's fixed height otherwise, in metres

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace knockabout
