#pragma once
#include "engine/math/Mathf.h"

namespace engine {

// How a joint treats one axis of motion.
enum class JointMotion { Locked, Limited, Free };

// A spring-damper that pulls a joint towards its target rotation.
struct JointDrive {
    float positionSpring = 0;                  // in N m per radian
    float positionDamper = 0;                  // in N m s per radian
    float maximumForce = Mathf::Infinity;      // in N m; infinity for an unbounded drive
    bool operator==(const JointDrive&) const = default;
};

// Angle range of one limited rotation axis.
struct AngularLimit {
    float low = -180;   // in degrees
    float high = 180;   // in degrees
};

}  // namespace engine
