#pragma once
#include <string>

#include "game/body/BodyOwner.h"
#include "game/body/JointsComponent.h"

namespace knockabout {

// A fighter's body on its own, without the fighter's brain: sets up its JointsComponent, stands it
// on the standing drive set and forwards the per-frame and per-step calls. The body lab and the
// body tests use it; in a fight the fighter hub owns the JointsComponent instead.
class FighterBody : public BodyOwner {
public:
    JointsComponent JointComp;

    void Awake() override;
    void Update() override { JointComp.OnUpdate(); }
    void FixedUpdate() override { JointComp.OnFixedUpdate(); }

    // By preset name ("DriveOff", "LieDownOff", "Die", ...); unknown names are logged.
    void ActivateRagdoll(const std::string& preset);
    void DeactivateRagdoll() { JointComp.DeactivateRagdoll(); }
    // Turns the body to face along the world direction, as the movement code does.
    void FaceDirection(const Vec3& direction);
};

}  // namespace knockabout
