#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace knockabout {

// Orbit camera of the standalone ragdoll controller: the mouse turns it around `VekRoot` and it
// glides after it. The fight scenes use CameraFollow instead.
class CameraController : public engine::Component {
public:
    engine::Ref<engine::Transform> VekRoot;  // what to orbit
    float distance = 10;      // from VekRoot, in metres
    float smoothness = 0.15f; // share of the way to the wanted pose covered per physics step
    bool rotateCamera = true; // orbit with the mouse; otherwise keep the start offset
    float rotateSpeed = 5;    // degrees per unit of mouse axis
    float minAngle = -45;     // degrees of pitch; negative looks down onto VekRoot
    float maxAngle = -10;

    float currentX = 0;  // yaw, degrees
    float currentY = 0;  // pitch, degrees

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    engine::Ref<engine::Transform> cam;
    engine::Vec3 offset;  // the camera's position when it started
};

}  // namespace knockabout
