#pragma once
#include "engine/math/Vec.h"

namespace knockabout {

struct FightTool {
    // Squared distance between two points seen from above: height is ignored.
    static float GetDisSqrXZ(const engine::Vec3& a, const engine::Vec3& b) {
        float dx = a.x - b.x;
        float dz = a.z - b.z;
        return dx * dx + dz * dz;
    }
};

}  // namespace knockabout
