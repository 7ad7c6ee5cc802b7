/*
 * Turns the move direction and the jump input into joint targets and forces, once per frame.
 * CheckTrigger must run first: it fetches the joint list and samples the input that DoMotion uses.
 * DoMotion refreshes the balance and ground state, steps the legs, swings the arms to match and,
 * with controls on, resets the pose and handles the jump. Step flags and timers live on the
 * controller, the air flags on the manager.
 */
#include "game/ragdoll/OneMotionKeepBalance.h"

#include "engine/scene/Time.h"
#include "game/input/InputManager.h"
#include "game/ragdoll/VekController.h"

namespace knockabout {
namespace {

constexpr float kJumpPushTime = 0.2f;                                   // s
constexpr JointDrive kArmsIdle{10, 0, 5000};                            // arms hang loose standing still
constexpr JointDrive kArmsSwing{100, 0, 5000};                          // and swing while walking
constexpr float kRestArmRate = 0.3f;                                    // per frame, standing still

Quat WithX(Quat q, float dx) {
    q.x += dx;
    return q;
}
Quat WithY(Quat q, float dy) {
    q.y += dy;
    return q;
}

}  // namespace

VekController& OneMotionKeepBalance::Vek() const { return *manager->_controller; }

void OneMotionKeepBalance::CheckTrigger() {
    if (!nodeList) nodeList = &Vek().GetNodeList();
    InputManager& input = *InputManager::Instance();
    isJump = input._jump;
    isWalking = input._moveDir != engine::Vec2::Zero();
}

void OneMotionKeepBalance::DoMotion() {
    VekController& c = Vek();
    float dt = Time::DeltaTime();
    UpperLegQ = LowerLegQ = Quat{c.StepDistance, 0, 0, 1};
    if (c.balanced && c.useStepPrediction) {
        c.CenterOfMass();
        c.StepPrediction();
    }
    if (!c.useStepPrediction) c.ResetWalkCycle();
    c.GroundCheck(Extensions::Have(manager->_motionState, MotionState::inAir),
                  Extensions::Have(manager->_motionState, MotionState::isJumping));
    c.CenterOfMass();
    Walking(dt);
    ArmSwing(dt);
    if (c.useControls) {
        PoseReset();
        GetUpAndJump(dt);
    }
}

void OneMotionKeepBalance::Walking(float dt) {
    VekController& c = Vek();
    // Standing still sets the leg targets to identity every frame, in the air too. The loop relies
    // on the leg parts being consecutive in VekPart.
    if (!isWalking) {
        for (int i = VekPart::UpperRightLeg; i <= VekPart::LowerLeftLeg; ++i) (*nodeList)[i].SetTargetRotation(Quat::Identity());
        return;
    }
    if (Extensions::Have(manager->_motionState, MotionState::inAir)) return;
    c.SelectStep();
    if (c.StepRight)
        Step(true, dt);
    else
        c.RelaxLeg(true, 8, 17, dt);
    // Tested after the right step, so a right step that ends above hands over within this frame,
    // while a left step that ends here hands over in the next.
    if (c.StepLeft)
        Step(false, dt);
    else
        c.RelaxLeg(false, 7, 18, dt);
}

void OneMotionKeepBalance::Step(bool right, float dt) {
    VekController& c = Vek();
    float& stepTimer = right ? c.Step_R_timer : c.Step_L_timer;
    stepTimer += dt;
    if (Rigidbody* foot = (right ? c.RightFoot : c.LeftFoot).Rigid.Get())
        foot->AddForce(Vec3::Down() * c.FeetMountForce * dt, ForceMode::Impulse);
    const JointEntity& upper = right ? c.UpperRightLeg : c.UpperLeftLeg;
    const JointEntity& lower = right ? c.LowerRightLeg : c.LowerLeftLeg;
    const JointEntity& otherUpper = right ? c.UpperLeftLeg : c.UpperRightLeg;
    // Going forward, the stepping leg gets absolute targets, while the other thigh's target builds
    // up frame by frame: with StepHeight 1 its x changes by -0.06 each time.
    if (c.WalkForward) {
        upper.SetTargetRotation(UpperLegQ);
        lower.SetTargetRotation(LowerLegQ);
        StandaloneRagdoll::AddTargetX(otherUpper, c.StepHeight * -0.12f * 0.5f);
    }
    if (c.WalkBackward) {
        StandaloneRagdoll::AddTargetX(lower, c.StepHeight * -0.07f * 2);
        StandaloneRagdoll::AddTargetX(otherUpper, c.StepHeight * 0.02f * 0.5f);
    }
    if (stepTimer <= c.StepDuration) return;
    stepTimer = 0;
    (right ? c.StepRight : c.StepLeft) = false;
    if (c.WalkForward || c.WalkBackward) (right ? c.StepLeft : c.StepRight) = true;
}

void OneMotionKeepBalance::ArmSwing(float dt) {
    VekController& c = Vek();
    // A punch in progress has the arms: swinging or easing them to rest would undo it.
    if (c.punchingRight || c.punchingLeft) return;
    const JointEntity* arms[] = {&c.UpperRightArm, &c.LowerRightArm, &c.UpperLeftArm, &c.LowerLeftArm};
    const Quat rest[] = {c.UpperRightArmTarget, c.LowerRightArmTarget, c.UpperLeftArmTarget, c.LowerLeftArmTarget};
    if (!isWalking) {
        for (int i = 0; i < 4; ++i) {
            StandaloneRagdoll::Drive(*arms[i], kArmsIdle);
            const JointEntity& arm = *arms[i];
            if (arm.Joint) arm.SetTargetRotation(Quat::Lerp(arm.Joint->targetRotation(), rest[i], kRestArmRate));
        }
        return;
    }
    if (Extensions::Have(manager->_motionState, MotionState::inAir)) return;
    SwingArm(true, dt);
    SwingArm(false, dt);
    for (const JointEntity* arm : arms) StandaloneRagdoll::Drive(*arm, kArmsSwing);
}

// The right arm swings during a left step and the left one during a right step; the arm that
// does not swing glides back to rest, and the hands are pushed down.
void OneMotionKeepBalance::SwingArm(bool right, float dt) {
    VekController& c = Vek();
    bool& wave = right ? waveHandRight : waveHandLeft;
    // Both flags are refreshed in the right arm's call alone, so ArmSwing must call right before
    // left. wave is a reference and already sees the new value.
    if (right) {
        waveHandRight = c.StepLeft;
        waveHandLeft = c.StepRight;
    }
    Rigidbody* hand = (right ? c.RightHand : c.LeftHand).Get();
    const JointEntity& upper = right ? c.UpperRightArm : c.UpperLeftArm;
    const JointEntity& lower = right ? c.LowerRightArm : c.LowerLeftArm;
    const JointEntity& otherUpper = right ? c.UpperLeftArm : c.UpperRightArm;
    if (wave) {
        if (hand) hand->AddForce(Vec3::Down() * c.FeetMountForce * dt, ForceMode::Impulse);
        // Mirrors the offset as the arm constants are mirrored: with HandShakeHeight 1 the right
        // upper arm's x goes from -0.15 to -0.05, the left one's from 0.15 to 0.05.
        float sign = right ? 1.0f : -1.0f;
        if (c.WalkForward) {
            upper.SetTargetRotation(WithX(right ? UpperRightArmQ : UpperLeftArmQ, c.HandShakeHeight * 0.1f * sign));
            lower.SetTargetRotation(WithX(right ? LowerRightArmQ : LowerLeftArmQ, c.HandShakeHeight * 0.1f * sign));
            // When the left arm swings, this replaces the easing the right call just gave the
            // right arm; when the right arm swings, the left call then eases the left arm away
            // from this target.
            otherUpper.SetTargetRotation(WithY(right ? UpperLeftArmQ : UpperRightArmQ, c.HandShakeHeight * 0.3f));
        }
        if (c.WalkBackward) {
            StandaloneRagdoll::AddTargetX(lower, c.HandShakeHeight * -0.07f * 2);
            StandaloneRagdoll::AddTargetX(otherUpper, c.HandShakeHeight * 0.02f * 0.5f);
        }
        return;
    }
    float upperRate = right ? 8.0f : 7.0f, lowerRate = right ? 17.0f : 18.0f;
    if (upper.Joint)
        upper.SetTargetRotation(Quat::Lerp(upper.Joint->targetRotation(), right ? c.UpperRightArmTarget : c.UpperLeftArmTarget, dt * upperRate));
    if (lower.Joint)
        lower.SetTargetRotation(Quat::Lerp(lower.Joint->targetRotation(), right ? c.LowerRightArmTarget : c.LowerLeftArmTarget, dt * lowerRate));
    // Pushes both hands, whichever arm this call is for, so with no step under way it happens
    // twice a frame.
    c.PushDown(c.RightHand.Get(), c.LeftHand.Get(), dt);
}

void OneMotionKeepBalance::PoseReset() {
    VekController& c = Vek();
    if (!c.ResetPose || c.jumping) return;
    c.RestPose(!isWalking);
    c.MouseYAxisArms = 0;
    c.ResetPose = false;
}

void OneMotionKeepBalance::GetUpAndJump(float dt) {
    VekController& c = Vek();
    if (isJump) {
        // jumpAxisUsed makes a held input count once. The press jumps when balanced on the ground,
        // gets the body up when off balance, and is spent without effect when balanced in the air.
        if (!c.jumpAxisUsed) {
            if (c.balanced && !Extensions::Have(manager->_motionState, MotionState::inAir))
                c.jumping = true;
            else if (!c.balanced)
                manager->DeactivateRagdoll();
        }
        c.jumpAxisUsed = true;
    } else {
        c.jumpAxisUsed = false;
    }
    if (c.jumping && c.Root.Rigid) {
        Extensions::Add(manager->_motionState, MotionState::isJumping);
        Vec3 velocity = c.Root.Rigid->velocity();
        // Only the vertical part of the push is used, so a body leaning 60 degrees gets half of
        // jumpForce. Setting it anew each frame keeps gravity from slowing the rise during the
        // push.
        velocity.y = (c.Root.trans->up() * c.jumpForce).y;
        c.Root.Rigid->SetVelocity(velocity);
    }
    if (Extensions::Have(manager->_motionState, MotionState::isJumping)) {
        c.timer += dt;
        // With 0.03 s frames the push ends on the seventh (0.21 s). inAir is set only now, and
        // PlayerLanded waits for it, so ground contact during the push does not land the body.
        if (c.timer > kJumpPushTime) {
            c.timer = 0;
            c.jumping = false;
            Extensions::Delete(manager->_motionState, MotionState::isJumping);
            Extensions::Add(manager->_motionState, MotionState::inAir);
        }
    }
}

}  // namespace knockabout
