/*
 * Builds a ragdoll of boxes and spheres from a table of rest-pose parts, joins it with
 * DriveConstraints in a Bullet world and measures how it moves. The constructor makes a shape and
 * a body per table row, then a joint per row, so shapes, bodies and joints share one index.
 * SetDrives changes the joints' drives, and the measuring methods read whatever state the last
 * world step left. A static ground box can join the same world. Both objects take their bodies out
 * again when destroyed, so the world has to outlive them.
 */
#include "RawRagdoll.h"

#include <algorithm>
#include <cmath>

namespace testing_physics {

namespace {

// Where a part sits in the rest pose, its size and mass, and where it joins its parent.
struct PartLayout {
    int parent;
    btVector3 position;  // centre, standing, facing +z
    btVector3 halfExtents;  // box size; a sphere when y == 0 (radius x)
    float mass;
    btVector3 joint;     // joint point in world space at rest
};

// Rows follow the order of the Part enum, because the row number indexes bodies and joints and the
// parent field refers to it. The UpperLegR row is centred at y = 0.72 with half height 0.18, so it
// spans 0.54 to 0.9, the heights of its two joints.
const PartLayout kParts[RawRagdoll::Count] = {
    {-1, {0, 1.0f, 0}, {0.18f, 0.1f, 0.12f}, 6, {0, 1.0f, 0}},
    {RawRagdoll::Root, {0, 1.3f, 0}, {0.21f, 0.2f, 0.13f}, 8, {0, 1.1f, 0}},
    {RawRagdoll::Body, {0, 1.68f, 0}, {0.16f, 0, 0}, 3, {0, 1.5f, 0}},
    {RawRagdoll::Body, {-0.34f, 1.42f, 0}, {0.13f, 0.06f, 0.06f}, 1.5f, {-0.21f, 1.42f, 0}},
    {RawRagdoll::UpperArmR, {-0.6f, 1.42f, 0}, {0.13f, 0.055f, 0.055f}, 1.2f, {-0.47f, 1.42f, 0}},
    {RawRagdoll::Body, {0.34f, 1.42f, 0}, {0.13f, 0.06f, 0.06f}, 1.5f, {0.21f, 1.42f, 0}},
    {RawRagdoll::UpperArmL, {0.6f, 1.42f, 0}, {0.13f, 0.055f, 0.055f}, 1.2f, {0.47f, 1.42f, 0}},
    {RawRagdoll::Root, {-0.11f, 0.72f, 0}, {0.075f, 0.18f, 0.075f}, 2.5f, {-0.11f, 0.9f, 0}},
    {RawRagdoll::UpperLegR, {-0.11f, 0.33f, 0}, {0.065f, 0.19f, 0.065f}, 2, {-0.11f, 0.54f, 0}},
    {RawRagdoll::Root, {0.11f, 0.72f, 0}, {0.075f, 0.18f, 0.075f}, 2.5f, {0.11f, 0.9f, 0}},
    {RawRagdoll::UpperLegL, {0.11f, 0.33f, 0}, {0.065f, 0.19f, 0.065f}, 2, {0.11f, 0.54f, 0}},
    {RawRagdoll::LowerLegR, {-0.11f, 0.05f, 0.04f}, {0.08f, 0.05f, 0.14f}, 1.4f, {-0.11f, 0.12f, 0}},
    {RawRagdoll::LowerLegL, {0.11f, 0.05f, 0.04f}, {0.08f, 0.05f, 0.14f}, 1.4f, {0.11f, 0.12f, 0}},
    {RawRagdoll::LowerArmR, {-0.8f, 1.42f, 0}, {0.07f, 0, 0}, 0.5f, {-0.73f, 1.42f, 0}},
    {RawRagdoll::LowerArmL, {0.8f, 1.42f, 0}, {0.07f, 0, 0}, 0.5f, {0.73f, 1.42f, 0}},
};

}  // namespace

RawRagdoll::RawRagdoll(engine::BulletWorld& w, btVector3 at) : world(w) {
    for (const PartLayout& p : kParts) {
        if (p.halfExtents.y() == 0)
            shapes.push_back(std::make_unique<btSphereShape>(p.halfExtents.x()));
        else
            shapes.push_back(std::make_unique<btBoxShape>(p.halfExtents));
        btVector3 inertia;
        // Bullet treats zero inertia as a body that cannot turn, so each shape has to work out its
        // own from the mass.
        shapes.back()->calculateLocalInertia(p.mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(p.mass, nullptr, shapes.back().get(), inertia);
        info.m_startWorldTransform.setOrigin(p.position + at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        // A body that Bullet put to sleep would stop answering its drives.
        bodies.back()->setActivationState(DISABLE_DEACTIVATION);
        bodies.back()->setDamping(0, 0.05f);
        world.world->addRigidBody(bodies.back().get());
    }
    for (int i = 0; i < Count; ++i) {
        const PartLayout& p = kParts[i];
        btRigidBody& body = *bodies[i];
        if (p.parent < 0) {
            joints.push_back(std::make_unique<engine::DriveConstraint>(body, nullptr, btVector3(0, 0, 0),
                                                                       body.getCenterOfMassPosition(),
                                                                       btQuaternion::getIdentity()));
            // The root's other anchor is a fixed point in the world; freeing all three axes lets
            // the root travel and fall.
            for (int a = 0; a < 3; ++a) joints.back()->SetLinearMotion(a, engine::JointMotion::Free);
        } else {
            btRigidBody& parent = *bodies[p.parent];
            btVector3 jointPoint = p.joint + at;
            // One world point is put into both bodies' frames, so the anchors coincide at rest.
            // For Body, the joint at y = 1.1 becomes -0.2 in its own frame and 0.1 in Root's.
            joints.push_back(std::make_unique<engine::DriveConstraint>(
                body, &parent, body.getCenterOfMassTransform().invXform(jointPoint),
                parent.getCenterOfMassTransform().invXform(jointPoint), btQuaternion::getIdentity()));
        }
        world.world->addConstraint(joints.back().get(), true);
    }
    SetDrives({5000, 0}, {500, 0});
}

RawRagdoll::~RawRagdoll() {
    // Joints go first, since each refers to bodies that are about to leave the world.
    for (auto& j : joints) world.world->removeConstraint(j.get());
    for (auto& b : bodies) world.world->removeRigidBody(b.get());
}

void RawRagdoll::SetDrives(engine::JointDrive root, engine::JointDrive limbs) {
    for (int i = 0; i < Count; ++i) {
        engine::JointDrive d = i == Root ? root : limbs;
        joints[i]->SetTwistDrive(d);
        joints[i]->SetSwingDrive(d);
    }
}

float RawRagdoll::RootTilt() const {
    btVector3 up = quatRotate(bodies[Root]->getOrientation(), {0, 1, 0});
    // The y of the turned up axis is the cosine of the tilt: 0.5 gives 60 degrees. Rounding can
    // push it just past 1, where acos would return NaN, hence the clamp.
    return std::acos(std::clamp<float>(up.y(), -1, 1)) * SIMD_DEGS_PER_RAD;
}

float RawRagdoll::LargestJointGap() const {
    float gap = 0;
    // Starts at 1 because the root is free to leave its world anchor.
    for (int i = 1; i < Count; ++i) gap = std::max<float>(gap, (joints[i]->WorldAnchorA() - joints[i]->WorldAnchorB()).length());
    return gap;
}

float RawRagdoll::LargestSpeed() const {
    float speed = 0;
    for (auto& b : bodies) speed = std::max<float>(speed, b->getLinearVelocity().length());
    return speed;
}

float RawRagdoll::MeanSpeed() const {
    float sum = 0;
    for (auto& b : bodies) sum += b->getLinearVelocity().length();
    return sum / bodies.size();
}

bool RawRagdoll::AnyNaN() const {
    for (auto& b : bodies) {
        const btVector3& p = b->getCenterOfMassPosition();
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(p.z())) return true;
    }
    return false;
}

RawGround::RawGround(engine::BulletWorld& w) : world(w) {
    // Mass 0 makes the body static in Bullet.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &shape);
    info.m_startWorldTransform.setOrigin({0, -1, 0});
    body = std::make_unique<btRigidBody>(info);
    world.world->addRigidBody(body.get());
}

RawGround::~RawGround() { world.world->removeRigidBody(body.get()); }

}  // namespace testing_physics
