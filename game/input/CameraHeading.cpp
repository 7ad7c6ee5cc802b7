/*
 * Reduces the main camera's orientation to its heading, dropping pitch and roll, so that a level
 * direction rotated by it stays level.
 */
#include "game/input/CameraHeading.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace knockabout {

engine::Quat CameraYaw() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return engine::Quat::Identity();
    return engine::Quat::Euler(0, camera->transform()->eulerAngles().y, 0);
}

}  // namespace knockabout
