#pragma once
#include "engine/math/Vec.h"

namespace engine {

// A half-line: camera picking and the physics queries share it.
struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length (the queries normalise it)
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
