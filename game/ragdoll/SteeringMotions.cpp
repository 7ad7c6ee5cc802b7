/*
 * Turns the move input into the root's velocity, facing and lean, and the head-move input into a
 * bend of the torso. In each motion CheckTrigger copies the input and DoMotion applies it to the
 * controller reached through the manager, so the trigger has to run first. Moving and turning take
 * the same input through the same camera-relative conversion, which keeps the walk and the facing
 * in agreement.
 */
#include "game/ragdoll/SteeringMotions.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/input/InputManager.h"
#include "game/ragdoll/VekController.h"

namespace knockabout {
namespace {

constexpr float kLeanRate = 30;  // degrees per second

// Stick up becomes world forward before the turn: with the camera at yaw 90, an input of (0, 1)
// gives (1, 0, 0). Camera pitch is ignored, so looking down does not slow the walk.
Vec3 CameraRelative(engine::Vec2 axis) { return Quat::Euler(0, MainCameraYaw(), 0) * Vec3(axis.x, 0, axis.y); }

}  // namespace

float MainCameraYaw() {
    std::vector<engine::GameObject*> cameras = engine::World::Current().FindWithTag("MainCamera");
    // With several tagged cameras the first one found counts.
    return cameras.empty() ? 0 : cameras.front()->transform()->eulerAngles().y;
}

void OneMotionMove::CheckTrigger() {
    VekController& c = *manager->_controller;
    moveAxis = InputManager::Instance()->_moveDir;
    // moveAxisUsed marks a walk begun by input; one begun by step prediction leaves it false and
    // is not ended here.
    if (c.useControls && !Extensions::Have(manager->_motionState, MotionState::inAir) && moveAxis == engine::Vec2::Zero() &&
        c.WalkForward && c.moveAxisUsed)
        c.WalkForward = c.moveAxisUsed = c.isKeyDown = false;
}

void OneMotionMove::DoMotion() {
    VekController& c = *manager->_controller;
    if (!c.useControls || !c.Root.Rigid) return;
    Rigidbody& root = *c.Root.Rigid;
    Vec3 velocity = root.velocity();
    if (moveAxis == engine::Vec2::Zero()) {
        // Only the horizontal part stops, so that an idle body still falls and a jump carries on;
        // a limp body is left to tumble.
        if (!c.isRagdoll) root.SetVelocity({0, velocity.y, 0});
    } else {
        Direction = CameraRelative(moveAxis);
        // The input's length scales the speed: half a unit at a moveSpeed of 10 gives 5 m/s. The
        // vertical speed is carried over so gravity and jumps still work.
        root.SetVelocity(Direction * c.moveSpeed + Vec3(0, velocity.y, 0));
        // isKeyDown keeps StepPrediction from ending the walk while the centre of mass is between
        // the feet.
        if (c.balanced && !c.WalkForward && !c.moveAxisUsed) c.WalkForward = c.moveAxisUsed = c.isKeyDown = true;
    }
    // The input is used up, so another DoMotion without a fresh trigger treats it as released and
    // stops the body.
    moveAxis = engine::Vec2::Zero();
}

void OneMotionMoveHead::CheckTrigger() {
    float input = InputManager::Instance()->_headMove;
    if (!manager->_controller->useControls || input == 0) return;
    // Set rather than added to, so repeated triggers before a DoMotion still give one bend.
    _moveCount = 1;
    headMoveAxis = input;
}

void OneMotionMoveHead::DoMotion() {
    if (_moveCount <= 0) return;
    --_moveCount;
    if (MouseYAxisBody <= 0.9f && MouseYAxisBody >= -0.9f)
        MouseYAxisBody += headMoveAxis / reachSensitivity;
    else
        MouseYAxisBody = Mathf::Clamp(MouseYAxisBody, -0.9f, 0.9f);
    manager->_controller->Body.SetTargetRotation({MouseYAxisBody, 0, 0, 1});
}

void OneMotionRotation::CheckTrigger() { moveAxis = InputManager::Instance()->_moveDir; }

void OneMotionRotation::DoMotion() {
    VekController& c = *manager->_controller;
    if (!c.Root.Joint) return;
    // The target may not be of unit length, so it is normalised before its angle is read.
    float yaw = Quat::Normalize(c.Root.Joint->targetRotation()).EulerAngles().y;
    if (moveAxis == engine::Vec2::Zero()) {
        realTiltAngel = 0;
        c.Root.SetTargetRotation(Quat::Euler(0, yaw, 0));
        return;
    }
    Vec3 v = CameraRelative(moveAxis);
    Vec3 forward = Vec3::Forward();
    // The target yaw runs opposite to the heading: moving along world +x gives -90. The loops then
    // bring it within half a turn of the present yaw, so at yaw 350 that -90 becomes 270 and the
    // body turns 80 degrees, not 440.
    float wanted = std::atan2(Vec3::Dot(Vec3::Down(), Vec3::Cross(forward, v)), Vec3::Dot(forward, v)) * Mathf::Rad2Deg;
    while (wanted - yaw > 180) wanted -= 360;
    while (wanted - yaw < -180) wanted += 360;
    yaw = Mathf::Lerp(yaw, wanted, c.turnSpeed * Time::DeltaTime());
    // The lean builds up gradually, 0.6 degrees per 0.02 s, and drops to zero once input stops.
    if (realTiltAngel < c.tiltAngel) realTiltAngel += kLeanRate * Time::DeltaTime();
    c.Root.SetTargetRotation(Quat::Euler(-v.z * realTiltAngel, yaw, v.x * realTiltAngel));
    moveAxis = engine::Vec2::Zero();
}

}  // namespace knockabout
