#pragma once
// Game code reads like its design: engine names (Vec3, Quat, GameObject, Log...) are used unqualified.
#include "engine/core/Log.h"
#include "engine/math/Quat.h"

namespace knockabout {
using namespace engine;
}
