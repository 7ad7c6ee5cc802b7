#pragma once
#include "engine/math/Vec.h"
#include "game/ragdoll/OneMotion.h"

namespace knockabout {

class VekController;

// Walks the body along the move input, turned by the camera's heading.
class OneMotionMove : public OneMotion {
public:
    using OneMotion::OneMotion;
    engine::Vec2 moveAxis;
    engine::Vec3 Direction;

    void CheckTrigger() override;
    void DoMotion() override;
};

// Bends the torso forward and back on the head-move input.
class OneMotionMoveHead : public OneMotion {
public:
    using OneMotion::OneMotion;
    int _moveCount = 0;
    float headMoveAxis = 0;
    float MouseYAxisBody = 0;     // the torso's bend
    float reachSensitivity = 25;  // input units per unit of bend

    void CheckTrigger() override;
    void DoMotion() override;
};

// Turns the body towards the move input the shorter way round, leaning into the turn.
class OneMotionRotation : public OneMotion {
public:
    using OneMotion::OneMotion;
    float realTiltAngel = 0;  // degrees of lean now
    engine::Vec2 moveAxis;

    void CheckTrigger() override;
    void DoMotion() override;
};

// Degrees of the main camera's heading about the vertical; 0 without a camera.
float MainCameraYaw();

}  // namespace knockabout
