/*
 * Controls the body straight from the input axes and keys. Update reads movement, punches and
 * reaching each frame and sets the walk flags; FixedUpdate turns those flags into steps and
 * handles turning, the pose reset and the jump on the physics step. A jump holds jumping and
 * isJumping during its push, then inAir until PlayerLanded clears it. Landing and the end of a
 * reach ask for the rest pose through ResetPose, which PoseReset serves in a later or the same
 * physics step.
 */
#include "game/ragdoll/RagdollCore.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Time.h"

namespace knockabout {
namespace {

using engine::Input;

constexpr float kJumpPushTime = 0.2f;   // s
constexpr float kArmBackDelay = 0.3f;   // s after a punch's release
constexpr float kFootProbe = 0.25f;     // m below the ankle that counts as touching ground

// A punch's wind-up and strike targets: torso, upper arm, lower arm.
struct PunchPose {
    Quat body, upperArm, lowerArm;
};
constexpr PunchPose kRightWindUp{{-0.15f, -0.15f, 0, 1}, {-0.62f, -0.51f, 0.02f, 1}, {1.31f, 0.5f, -0.5f, 1}};
constexpr PunchPose kRightStrike{{-0.15f, 0.15f, 0, 1}, {0.74f, 0.04f, 0, 1}, {0.2f, 0, 0, 1}};
constexpr PunchPose kLeftWindUp{{-0.15f, 0.15f, 0, 1}, {0.62f, -0.51f, 0.02f, 1}, {-1.31f, 0.5f, 0.5f, 1}};
constexpr PunchPose kLeftStrike{{-0.15f, -0.15f, 0, 1}, {-0.74f, 0.04f, 0, 1}, {-0.2f, 0, 0, 1}};

}  // namespace

void RagdollCore::Update() {
    if (useControls) {
        // In the air the body can still reach, but it can neither steer nor start or finish a
        // punch.
        if (!inAir) {
            Movement();
            if (canPunch) Punching();
        }
        Reaching();
    }
    if (balanced && useStepPrediction) {
        StepPrediction();
        CenterOfMass();
    }
    if (!useStepPrediction) ResetWalkCycle();
    GroundCheck(inAir, isJumping);
    CenterOfMass();
}

void RagdollCore::FixedUpdate() {
    Walking();
    if (useControls) {
        Rotation();
        PoseReset();
        GetUpAndJump();
    }
    // Comes after GetUpAndJump, so the step that ends a push already probes: with a foot still
    // close to the ground, the body lands in that same step.
    if (inAir && FeetOnGround()) PlayerLanded();
}

void RagdollCore::PlayerLanded() {
    // Also callable by name through the registry, so it checks the state itself instead of relying
    // on FixedUpdate.
    if (!inAir || isJumping || jumping) return;
    inAir = false;
    ResetPose = true;
}

bool RagdollCore::FeetOnGround() const {
    for (const JointEntity* foot : {&RightFoot, &LeftFoot})
        if (foot->trans && engine::Physics::Raycast(foot->trans->position(), Vec3::Down(), kFootProbe, groundMask_)) return true;
    return false;
}

void RagdollCore::Movement() {
    float horizontal = Input::GetAxis(leftRight), vertical = Input::GetAxis(forwardBackward);
    if (forwardIsCameraDirection)
        CameraMovement(horizontal, vertical);
    else
        TankMovement(vertical);
}

void RagdollCore::CameraMovement(float horizontal, float vertical) {
    if (!Root.Rigid) return;
    // Input is taken in the body's own frame and then flattened, so a leaning body is not driven
    // up or down.
    Direction = Root.trans->rotation() * Vec3(horizontal, 0, vertical);
    Direction.y = 0;
    Vec3 velocity = Root.Rigid->velocity();
    // Closes 80% of the gap per frame: from rest towards 5 m/s, that is 4 and then 4.8. The target
    // keeps the current vertical speed, which leaves gravity alone, and is zero sideways without
    // input, which brakes the body.
    Root.Rigid->SetVelocity(Vec3::Lerp(velocity, Direction * moveSpeed + Vec3(0, velocity.y, 0), 0.8f));
    // Sideways input starts the walk even off balance, forward or backward input only when
    // balanced. Either way it is WalkForward that gets set.
    if (horizontal != 0 || (vertical != 0 && balanced)) {
        if (!WalkForward && !moveAxisUsed) WalkForward = isKeyDown = moveAxisUsed = true;
    } else if (WalkForward && moveAxisUsed) {
        WalkForward = isKeyDown = moveAxisUsed = false;
    }
}

void RagdollCore::TankMovement(float vertical) {
    if (!Root.Rigid) return;
    if (vertical != 0) {
        Vec3 velocity = Root.trans->forward() * vertical * moveSpeed;
        velocity.y = Root.Rigid->velocity().y;
        Root.Rigid->SetVelocity(velocity);
    }
    // Stays null unless the walk state changes, so the leg drives are written once per start or
    // stop. moveAxisUsed holds until the axis reads zero, so a new direction counts only after
    // that.
    const JointDrive* drive = nullptr;
    if (vertical > 0 && !WalkForward && !moveAxisUsed) {
        WalkForward = true;
        WalkBackward = false;
        isKeyDown = moveAxisUsed = true;
        drive = &PoseOn;
    } else if (vertical < 0 && !WalkBackward && !moveAxisUsed) {
        WalkBackward = true;
        WalkForward = false;
        isKeyDown = moveAxisUsed = true;
        drive = &PoseOn;
    } else if (vertical == 0 && (WalkForward || (WalkBackward && moveAxisUsed))) {
        WalkForward = WalkBackward = isKeyDown = moveAxisUsed = false;
        drive = &DriveOff;
    }
    if (drive && isRagdoll)
        for (int i = VekPart::UpperRightLeg; i <= VekPart::LeftFoot; ++i) Drive(Vek_Parts[i], *drive);
}

void RagdollCore::Punching() {
    Punch(true);
    Punch(false);
}

void RagdollCore::Punch(bool right) {
    bool& punching = right ? punchingRight : punchingLeft;
    bool held = Input::GetKey(right ? punchRight : punchLeft);
    const JointEntity& upper = right ? UpperRightArm : UpperLeftArm;
    const JointEntity& lower = right ? LowerRightArm : LowerLeftArm;
    // Press winds up, release strikes; punching is the latch between them, so holding the key just
    // holds the wind-up.
    if (!punching && held) {
        punching = true;
        const PunchPose& pose = right ? kRightWindUp : kLeftWindUp;
        Body.SetTargetRotation(pose.body);
        upper.SetTargetRotation(pose.upperArm);
        lower.SetTargetRotation(pose.lowerArm);
    } else if (punching && !held) {
        punching = false;
        const PunchPose& pose = right ? kRightStrike : kLeftStrike;
        Body.SetTargetRotation(pose.body);
        upper.SetTargetRotation(pose.upperArm);
        lower.SetTargetRotation(pose.lowerArm);
        Vec3 push = Root.trans->forward() * punchForce;
        if (Rigidbody* hand = (right ? RightHand : LeftHand).Get()) hand->AddForce(push, ForceMode::Impulse);
        if (Body.Rigid) Body.Rigid->AddForce(push, ForceMode::Impulse);
        StartRoutine(ArmsBackAfterPunch(right));
    }
}

engine::Routine RagdollCore::ArmsBackAfterPunch(bool right) {
    co_await engine::WaitForSeconds{kArmBackDelay};
    // A new wind-up on this arm owns the targets now, so the earlier punch must not pull them back
    // to rest.
    if (right ? punchingRight : punchingLeft) co_return;
    (right ? UpperRightArm : UpperLeftArm).SetTargetRotation(right ? UpperRightArmTarget : UpperLeftArmTarget);
    (right ? LowerRightArm : LowerLeftArm).SetTargetRotation(right ? LowerRightArmTarget : LowerLeftArmTarget);
}

void RagdollCore::Reaching() {
    float mouseY = Input::GetAxis("Mouse Y");
    // Checked before adding, so the value can overshoot for one frame: 0.85 plus 0.2 gives 1.05,
    // and the next frame clamps it to 0.9 and ignores its own mouse input.
    if (MouseYAxisBody <= 0.9f && MouseYAxisBody >= -0.9f)
        MouseYAxisBody += mouseY / reachSensitivity;
    else
        MouseYAxisBody = Mathf::Clamp(MouseYAxisBody, -0.9f, 0.9f);
    Body.SetTargetRotation({MouseYAxisBody, 0, 0, 1});
    // Both sides move the shared MouseYAxisArms, so with both held it changes twice a frame.
    Reach(false, mouseY);
    Reach(true, mouseY);
}

void RagdollCore::Reach(bool right, float mouseY) {
    bool held = Input::GetAxisRaw(right ? reachRight : reachLeft) != 0;
    bool punching = right ? punchingRight : punchingLeft;
    bool& reaching = right ? reachRightAxisUsed : reachLeftAxisUsed;
    const JointEntity& upper = right ? UpperRightArm : UpperLeftArm;
    const JointEntity& lower = right ? LowerRightArm : LowerLeftArm;
    if (held && !punching) {
        if (!reaching) {
            Drive(upper, ReachStiffness);
            Drive(lower, ReachStiffness);
            Drive(Body, CoreStiffness);
            reaching = true;
        }
        if (MouseYAxisArms <= 1.2f && MouseYAxisArms >= -1.2f)
            MouseYAxisArms += mouseY / reachSensitivity;
        else
            MouseYAxisArms = Mathf::Clamp(MouseYAxisArms, -1.2f, 1.2f);
        float arms = MouseYAxisArms;
        // Mirrored in x and z: with arms at 0.2 the right target is (0.78, -1.08, 0.8) and the
        // left one (-0.78, -1.08, -0.8).
        upper.SetTargetRotation(right ? Quat{0.58f + arms, -0.88f - arms, 0.8f, 1} : Quat{-0.58f - arms, -0.88f - arms, -0.8f, 1});
    } else if (!held && !punching && reaching) {
        // Off balance the arms go to DriveOff instead of the pose stiffness, and the torso drive
        // is left as it is.
        if (balanced) {
            Drive(upper, PoseOn);
            Drive(lower, PoseOn);
            Drive(Body, PoseOn);
        } else {
            Drive(upper, DriveOff);
            Drive(lower, DriveOff);
        }
        ResetPose = true;
        reaching = false;
    }
}

void RagdollCore::Walking() {
    if (inAir) return;
    float dt = Time::FixedDeltaTime();
    SelectStep();
    if (StepRight)
        Step(true, dt);
    else
        RelaxLeg(true, 8, 17, dt);
    if (StepLeft)
        Step(false, dt);
    else
        RelaxLeg(false, 7, 18, dt);
}

void RagdollCore::Step(bool right, float dt) {
    float& stepTimer = right ? Step_R_timer : Step_L_timer;
    stepTimer += dt;
    if (Rigidbody* foot = (right ? RightFoot : LeftFoot).Rigid.Get())
        foot->AddForce(Vec3::Down() * FeetMountForce * dt, ForceMode::Impulse);
    const JointEntity& upper = right ? UpperRightLeg : UpperLeftLeg;
    const JointEntity& lower = right ? LowerRightLeg : LowerLeftLeg;
    const JointEntity& otherUpper = right ? UpperLeftLeg : UpperRightLeg;
    if (WalkForward) {
        // Targets build up tick by tick and are not scaled by dt: with StepHeight 1, each tick
        // adds 0.09 to this thigh, -0.18 to the shin and -0.06 to the other thigh.
        AddTargetX(upper, StepHeight * 0.09f);
        AddTargetX(lower, StepHeight * -0.09f * 2);
        AddTargetX(otherUpper, StepHeight * -0.12f * 0.5f);
    }
    if (WalkBackward) {
        AddTargetX(lower, StepHeight * -0.07f * 2);
        AddTargetX(otherUpper, StepHeight * 0.02f * 0.5f);
    }
    if (stepTimer <= StepDuration) return;
    stepTimer = 0;
    (right ? StepRight : StepLeft) = false;
    if (WalkForward || WalkBackward) (right ? StepLeft : StepRight) = true;
}

void RagdollCore::Rotation() {
    if (!Root.Joint) return;
    float dt = Time::FixedDeltaTime();
    Quat current = Quat::Normalize(Root.Joint->targetRotation());
    if (forwardIsCameraDirection) {
        if (!cam) cam = engine::Camera::main();  // a camera made after the body
        if (!cam) return;
        Vec3 look = cam->transform()->forward();
        look.y = 0;
        // Looking straight up or down leaves no heading to turn to, so the old target stays.
        if (look.SqrMagnitude() < 1e-6f) return;
        // The joint's target runs opposite to the heading, hence the inverse here and the minus
        // sign in the key turning below.
        Root.SetTargetRotation(Quat::Slerp(current, Quat::Inverse(Quat::LookRotation(look)), dt * turnSpeed));
        return;
    }
    float horizontal = Input::GetAxis(leftRight);
    if (horizontal == 0) return;
    Vec3 euler = current.EulerAngles();
    // With turnSpeed 6, full input and a 0.02 s step, this takes 0.72 degrees off the target.
    euler.y = Mathf::Lerp(euler.y, euler.y - horizontal * turnSpeed, dt * 6);
    Root.SetTargetRotation(Quat::Euler(euler));
}

void RagdollCore::PoseReset() {
    if (!ResetPose || jumping) return;
    RestPose(true);
    MouseYAxisArms = 0;
    ResetPose = false;
}

void RagdollCore::GetUpAndJump() {
    float dt = Time::FixedDeltaTime();
    if (Input::GetAxisRaw(jump) > 0) {
        // One press acts once, however long it is held; balanced in the air it is used up without
        // effect.
        if (!jumpAxisUsed) {
            if (!balanced)
                DeactivateRagdoll();
            else if (!inAir)
                jumping = true;
        }
        jumpAxisUsed = true;
    } else {
        jumpAxisUsed = false;
    }
    if (jumping && Root.Rigid) {
        isJumping = true;
        Vec3 velocity = Root.Rigid->velocity();
        velocity.y = (Root.trans->up() * jumpForce).y;
        Root.Rigid->SetVelocity(velocity);
    }
    if (isJumping) {
        timer += dt;
        if (timer > kJumpPushTime) {
            timer = 0;
            jumping = isJumping = false;
            // Set only when the push ends, which is what lets the foot probe and PlayerLanded
            // begin to act.
            inAir = true;
        }
    }
}

KNOCKABOUT_COMPONENT(RagdollCore) {
    r.Base<StandaloneRagdoll>();
    r.Field("isJumping", &RagdollCore::isJumping).Field("inAir", &RagdollCore::inAir);
    r.Method("PlayerLanded", &RagdollCore::PlayerLanded);
}

}  // namespace knockabout
