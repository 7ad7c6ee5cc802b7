#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "game/body/JointEntity.h"
#include "game/body/JointsComponentCodec.h"

namespace knockabout {

// Positions in Vek_Parts.
struct VekPart {
    static constexpr int Root = 0, Body = 1, Head = 2, UpperRightArm = 3, LowerRightArm = 4, UpperLeftArm = 5,
                         LowerLeftArm = 6, UpperRightLeg = 7, LowerRightLeg = 8, UpperLeftLeg = 9, LowerLeftLeg = 10,
                         RightFoot = 11, LeftFoot = 12;
};

// What the two standalone ragdoll controllers share: the thirteen-part body, the settings with their
// defaults, the drive presets and the rest pose, and the balance work both run (centre of mass, step
// prediction, the ground check, the switches between standing and limp, the step choice). A body
// knocked out by a hard impact lies limp until it has lain still, then gets up by itself.
class StandaloneRagdoll : public engine::Component {
public:
    JointEntity Root, Body, Head, UpperRightArm, LowerRightArm, UpperLeftArm, LowerLeftArm, UpperRightLeg,
        LowerRightLeg, UpperLeftLeg, LowerLeftLeg, RightFoot, LeftFoot;
    Ref<Rigidbody> RightHand, LeftHand;
    Ref<Transform> COMP;  // moved to the body's centre of mass
    std::array<JointEntity, 13> Vek_Parts;  // Root to LeftFoot, in that order, built at set-up

    bool useControls = true;
    std::string forwardBackward = "Vertical", leftRight = "Horizontal", jump = "Jump";
    std::string reachLeft = "Fire1", reachRight = "Fire2";
    std::string punchLeft = "q", punchRight = "e";
    std::string thisPlayerLayer = "Player_1";  // every part is moved onto this layer at set-up
    bool forwardIsCameraDirection = true;      // steer relative to the camera, else tank-style
    float moveSpeed = 10;                      // m/s
    float turnSpeed = 6;                       // interpolation rate of the facing (1/s)
    float jumpForce = 18;                      // m/s: the root's upward speed while the jump lasts
    bool autoGetUpWhenPossible = true;
    bool useStepPrediction = true;  // walk where the centre of mass leans
    float balanceHeight = 2.5f;     // m: length of the ground ray below the root
    float balanceStrength = 5000;   // N m/rad: spring of BalanceOn
    float coreStrength = 1500;      // N m/rad: spring of CoreStiffness
    float limbStrength = 500;       // N m/rad: spring of PoseOn
    float StepDuration = 0.2f;      // s
    float StepHeight = 1.7f;        // scale of the leg targets' lift per step
    float FeetMountForce = 25;      // N: pushes the feet down
    float reachSensitivity = 25;    // mouse units per unit of reach
    float armReachStiffness = 2000; // N m/rad: spring of ReachStiffness
    bool canPunch = true;
    float punchForce = 15;  // N s: punch impulse on the hand and the torso
    bool canBeKnockoutByImpact = true;
    float requiredForceToBeKO = 20;     // m/s of impact speed that knocks the body out
    float ImpactForce = 10;             // m/s of impact speed that plays an impact sound
    float knockOutTime = 1.5f;          // s: a knocked-out body lies at least this long
    std::vector<std::string> Impacts;   // clip names of soft impacts
    std::vector<std::string> Hits;      // clip names of hard hits
    Ref<engine::AudioSource> SoundSource;
    bool GrabRight = true, GrabLeft = true;
    bool editorDebugMode = false;

    float timer = 0, Step_R_timer = 0, Step_L_timer = 0;
    float MouseYAxisArms = 0, MouseYAxisBody = 0;
    bool WalkForward = false, WalkBackward = false, StepRight = false, StepLeft = false;
    bool Alert_Leg_Right = false, Alert_Leg_Left = false;
    bool balanced = true, ResetPose = false, isRagdoll = false, isKeyDown = false, moveAxisUsed = false;
    bool jumpAxisUsed = false, reachLeftAxisUsed = false, reachRightAxisUsed = false, jumping = false;
    bool punchingRight = false, punchingLeft = false;
    bool knockedOut = false;
    engine::Camera* cam = nullptr;
    Vec3 Direction, CenterOfMassPoint;

    JointDrive BalanceOn, PoseOn, CoreStiffness, ReachStiffness, DriveOff;
    Quat HeadTarget, BodyTarget, UpperRightArmTarget, LowerRightArmTarget, UpperLeftArmTarget, LowerLeftArmTarget,
        UpperRightLegTarget, LowerRightLegTarget, UpperLeftLegTarget, LowerLeftLegTarget;

    // Camera, presets, part array, rest targets, layer.
    void PlayerSetup();
    void ActivateRagdoll();
    void DeactivateRagdoll();
    void ResetWalkCycle();
    void CenterOfMass();
    // Goes limp at once and stays down until it has lain still for knockOutTime.
    void KnockOut();

    // The pieces of balance and walking the controllers and their motions put together.
    void StepPrediction();
    // Limp when the ray below the root finds no ground, standing again once still on it.
    void GroundCheck(bool inAir, bool isJumping);
    // Starts a step with the foot that is behind (walking forward) or ahead (backward).
    void SelectStep();
    // The leg without a step glides back to its rest pose; both feet are pushed down.
    void RelaxLeg(bool right, float upperRate, float lowerRate, float dt);
    void PushDown(Rigidbody* a, Rigidbody* b, float dt) const;
    // Torso, and the arms when asked, back to the rest pose.
    void RestPose(bool arms);
    static void AddTargetX(const JointEntity& part, float dx);
    static void Drive(const JointEntity& part, const JointDrive& d) { part.SetAngularXYZDrive(d, d); }
    float RootSpeed() const;

protected:
    std::uint32_t groundMask_ = 0;  // the layer named "Ground"

private:
    // Head, the arms of each side that is not reaching, legs and feet; the torso keeps its drive.
    void DriveLimbs(const JointDrive& d);
    // How far along the body's flat facing a point lies: the walk reads the feet against each
    // other and the centre of mass along this, whichever way the body faces.
    float Ahead(const Vec3& p) const;
    float lainStill_ = 0;
};

}  // namespace knockabout
