/*
 * Update gathers mouse input into yaw and pitch, and FixedUpdate moves and turns the camera from
 * them. Start picks the transform to move; without it, or without a root, FixedUpdate leaves
 * everything where it is.
 */
#include "game/match/CameraController.h"

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/scene/Registry.h"

namespace knockabout {

using namespace engine;

void CameraController::Start() {
    Input::SetCursorLocked(true);
    Camera* main = Camera::main();
    // Without a main camera the component moves its own object instead.
    cam = main ? main->transform() : transform();
    offset = cam->position();
}

void CameraController::Update() {
    currentX += Input::GetAxis("Mouse X") * rotateSpeed;
    currentY += Input::GetAxis("Mouse Y") * rotateSpeed;
    currentY = Mathf::Clamp(currentY, minAngle, maxAngle);
}

void CameraController::FixedUpdate() {
    Transform* root = VekRoot.Get();
    Transform* eye = cam.Get();
    if (!root || !eye) return;
    if (rotateCamera) {
        Vec3 dir(0, 0, -distance);
        // The sign flip turns a negative currentY into a downward look: at -45 and distance 10 the
        // wanted place is about 7.1 behind and 7.1 above the root.
        Quat rotation = Quat::Euler(-currentY, currentX, 0);
        eye->SetPosition(Vec3::Lerp(eye->position(), root->position() + rotation * dir, smoothness));
        eye->LookAt(root->position());
        return;
    }
    eye->SetPosition(Vec3::Lerp(eye->position(), root->position() + offset, smoothness));
    Vec3 towards = root->position() - eye->position();
    // With the camera exactly on the root there is no direction to look in, so the old rotation
    // stays.
    if (towards.SqrMagnitude() > 0) eye->SetRotation(Quat::Slerp(eye->rotation(), Quat::LookRotation(towards), smoothness));
}

KNOCKABOUT_COMPONENT(CameraController) {
    r.Field("VekRoot", &CameraController::VekRoot)
        .Field("distance", &CameraController::distance)
        .Field("smoothness", &CameraController::smoothness)
        .Field("rotateCamera", &CameraController::rotateCamera)
        .Field("rotateSpeed", &CameraController::rotateSpeed)
        .Field("minAngle", &CameraController::minAngle)
        .Field("maxAngle", &CameraController::maxAngle)
        .Field("currentX", &CameraController::currentX)
        .Field("currentY", &CameraController::currentY);
}

}  // namespace knockabout
