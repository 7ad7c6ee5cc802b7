#pragma once
#include <array>

#include "engine/physics/PhysicsTypes.h"
#include "game/body/JointEntity.h"
#include "game/body/PlayerFeet.h"
#include "game/body/PlayerHand.h"

namespace knockabout {

class BodyOwner;

// The record of a fighter's body: its fifteen parts, the drive presets, the rest pose captured at
// set-up, the switches between standing and ragdoll drive sets and the operations on all parts.
// A plain member of the fighter that owns it, which forwards its per-frame and per-step calls.
class JointsComponent {
public:
    JointEntity Root;  // hips; its drive is the balance spring, its transform the fighter's reference
    JointEntity Body;  // torso
    JointEntity Head;
    JointEntity UpperArm_R, LowerArm_R, UpperArm_L, LowerArm_L;
    JointEntity UpperLeg_R, LowerLeg_R, UpperLeg_L, LowerLeg_L;
    JointEntity Foot_R, Foot_L;
    JointEntity Hand_R, Hand_L;
    Ref<PlayerHand> Hand_R_Contact, Hand_L_Contact;
    Ref<PlayerFeet> FeetContact;  // the feet's trigger volume
    Ref<Transform> COMP;        // moved to the body's centre of mass every frame
    Ref<Transform> MouthTrans;  // mount point at the mouth

    // All fifteen parts in declaration order, built at set-up: 11 to 14 are the feet and hands.
    std::array<JointEntity, 15> _jointList;

    JointDrive BalanceOn, PoseOn, CoreStiffness, ReachStiffness, DiveStiffness, ClimbStiffness, DriveOff,
        LieDownOff, Die, Wpon;
    Quat HeadTarget, BodyTarget, UpperRightArmTarget, LowerRightArmTarget, UpperLeftArmTarget, LowerLeftArmTarget,
        UpperRightLegTarget, LowerRightLegTarget, UpperLeftLegTarget, LowerLeftLegTarget;

    float balanceStrength = 5000;    // N m/rad: spring of BalanceOn and Wpon
    float coreStrength = 1500;       // N m/rad: spring of CoreStiffness
    float limbStrength = 500;        // N m/rad: spring of PoseOn and DiveStiffness
    float armReachStiffness = 2000;  // N m/rad: spring of ReachStiffness
    float RaiseUpY = 0.45f;          // lifting pose of a held fighter: torso target x and upper-arm offset
    // N s: horizontal impulse of a throw on the thrown body, per hand that held it (2500 on the root
    // alone, dragged by the limp body, carried 2-5 m; spread over the body it would carry 80 m).
    float ThrowForcePowerXZ = 100;
    // N s: upward impulse of a throw before the thrown fighter's weight, likewise (3500 rose 0.2-0.5 m).
    float ThrowForcePowerY = 130;

    BodyOwner* _ctrl = nullptr;

    const JointDrive& CurDrive() const { return curDrive_; }
    void SetCurDrive(const JointDrive& d) { curDrive_ = d; }

    void Init(BodyOwner* ctrl);
    // The centre of mass is at or below the water surface.
    bool InWater() const;
    // The same for a body whose centre of mass is at `com`.
    static bool InWaterAt(const Vec3& com);
    void PlayerSetup();
    void OnUpdate();
    void OnFixedUpdate();

    void ActivateRagdoll(const JointDrive& drive);
    void DeactivateRagdoll();
    void DeactivateRagdoll_Climb();
    void DeactivateRagdoll_Swim();

    void ClearHand();
    void ClearRootJoint();
    void ResetPlayerPose();

    // The part a grab takes hold of: the last eligible part in list order within the bound, never a
    // foot or a hand; Root when none qualifies.
    JointEntity& GetNearestJoint(const JointEntity& entity, const JointEntity& ignore);
    JointEntity& GetNearestJoint(const Vec3& position);

    void SetVelocity(const Vec3& v);
    // Puts every part back where the body was built, around its own object's origin moved to
    // `origin` (feet on it, facing as built), at rest: a revival anywhere, even from deep water.
    void StandAt(const Vec3& origin);
    void AddForceGroup(const Vec3& force, ForceMode mode);
    // kg: the mass of all fifteen parts.
    float TotalMass() const;
    void AddTorqueGroup(const Vec3& torque, ForceMode mode);
    void SetDrag(float drag);
    void SetMassScale(float scale);
    // Clamps each component of the body's velocity to -20..20 m/s.
    void SetMaxVel(Rigidbody* body);
    void CenterOfMass();

private:
    template <class F> JointEntity& Nearest(F&& distanceSquared, const JointEntity* skipA, const JointEntity* skipB);
    static void Apply(const JointEntity& part, const JointDrive& d) { part.SetAngularXYZDrive(d, d); }

    JointDrive curDrive_;
    // Each part's place in the body's own object at set-up, in _jointList order.
    struct BuiltPose {
        Vec3 position;
        Quat rotation;
    };
    std::array<BuiltPose, 15> builtPose_{};
};

}  // namespace knockabout
