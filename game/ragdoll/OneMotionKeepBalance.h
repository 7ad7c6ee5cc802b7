#pragma once
#include <array>

#include "game/body/JointEntity.h"
#include "game/ragdoll/OneMotion.h"

namespace knockabout {

class VekController;

// Balance and walking for the motion framework: the ground check with getting up and going limp,
// the step cycle on the move input, the arm swing, the pose reset and the jump.
class OneMotionKeepBalance : public OneMotion {
public:
    using OneMotion::OneMotion;

    const std::array<JointEntity, 13>* nodeList = nullptr;
    bool isJump = false;
    bool isWalking = false;
    bool waveHandRight = false;
    bool waveHandLeft = false;
    Quat UpperLegQ{0.25f, 0, 0, 1};
    Quat LowerLegQ{0.25f, 0, 0, 1};
    Quat UpperLeftArmQ{0.15f, -0.18f, -0.46f, 1};
    Quat LowerLeftArmQ{-0.15f, 0, -0.27f, 1};
    Quat UpperRightArmQ{-0.15f, -0.18f, 0.46f, 1};
    Quat LowerRightArmQ{0.15f, 0, 0.27f, 1};

    void CheckTrigger() override;
    void DoMotion() override;

private:
    VekController& Vek() const;
    void Walking(float dt);
    void Step(bool right, float dt);
    void ArmSwing(float dt);
    void SwingArm(bool right, float dt);
    void PoseReset();
    void GetUpAndJump(float dt);
};

}  // namespace knockabout
