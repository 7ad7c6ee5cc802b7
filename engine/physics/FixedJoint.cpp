/*
 * Locks all three linear and all three angular axes of the constraint whenever the base joint
 * builds or reconfigures it.
 */
#include "engine/physics/FixedJoint.h"

#include "engine/physics/detail/DriveConstraint.h"
#include "engine/scene/Registry.h"

namespace engine {

void FixedJoint::Configure(DriveConstraint& c) const {
    for (int i = 0; i < 3; ++i) {
        c.SetLinearMotion(i, JointMotion::Locked);
        c.SetAngularMotion(i, JointMotion::Locked);
    }
}

KNOCKABOUT_COMPONENT(FixedJoint) { r.Base<Joint>(); }

}  // namespace engine
