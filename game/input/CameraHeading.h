#pragma once
#include "engine/math/Quat.h"

namespace knockabout {

// The rotation about the vertical axis by the main camera's heading (its Euler y angle), so that
// stick directions read relative to the view. Identity without a main camera.
engine::Quat CameraYaw();

}  // namespace knockabout
