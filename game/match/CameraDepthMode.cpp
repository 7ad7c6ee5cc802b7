/*
 * Switches the main camera to depth texture mode once, at the start; a scene without a main camera
 * only gets a warning.
 */
#include "game/match/CameraDepthMode.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Registry.h"

namespace knockabout {

void CameraDepthMode::Start() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        engine::Log::Warning("CameraDepthMode: the scene has no main camera");
        return;
    }
    camera->depthTextureMode = engine::DepthTextureMode::Depth;
}

KNOCKABOUT_COMPONENT(CameraDepthMode) {}

}  // namespace knockabout
