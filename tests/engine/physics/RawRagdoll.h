#pragma once
// A fifteen-body ragdoll built straight on Bullet and DriveConstraint, to prove the drive without
// the engine's object model.
#include <memory>
#include <vector>

#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/DriveConstraint.h"

namespace testing_physics {

struct RawRagdoll {
    enum Part { Root, Body, Head, UpperArmR, LowerArmR, UpperArmL, LowerArmL, UpperLegR, LowerLegR, UpperLegL,
                LowerLegL, FootR, FootL, HandR, HandL, Count };

    explicit RawRagdoll(engine::BulletWorld& world, btVector3 at = {0, 0, 0});
    ~RawRagdoll();

    // Root drive on the root joint; limb drive on every other joint.
    void SetDrives(engine::JointDrive root, engine::JointDrive limbs);
    btRigidBody& Part(int i) { return *bodies[i]; }
    engine::DriveConstraint& Joint(int i) { return *joints[i]; }
    // Degrees between the root's up axis and the world's.
    float RootTilt() const;
    // Largest distance between the two anchors of a limb joint, in metres.
    float LargestJointGap() const;
    float LargestSpeed() const;
    float MeanSpeed() const;
    bool AnyNaN() const;

    engine::BulletWorld& world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<engine::DriveConstraint>> joints;  // joints[i] holds part i
};

// A large static box whose top is y = 0.
struct RawGround {
    explicit RawGround(engine::BulletWorld& world);
    ~RawGround();
    engine::BulletWorld& world;
    btBoxShape shape{{50, 1, 50}};
    std::unique_ptr<btRigidBody> body;
};

}  // namespace testing_physics
