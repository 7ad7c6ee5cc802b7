#pragma once
#include "engine/physics/Joint.h"

namespace engine {

// Holds the body rigidly to the connected body (or the world) as they were when it was built.
class FixedJoint : public Joint {
protected:
    void Configure(DriveConstraint& c) const override;
};

}  // namespace engine
