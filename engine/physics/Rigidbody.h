#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

class btRigidBody;
class btCollisionShape;

namespace engine {

class Collider;
class PhysicsWorld;

// A simulated body. Its colliders are the enabled non-trigger colliders on its object and on
// children without a body of their own. After every physics step the body moves its object's
// transform; a transform moved by game code moves the body with it (a teleport; kinematic bodies
// simply follow).
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float kg);
    // Linear drag: the velocity is divided by (1 + drag * dt) every step.
    float drag() const { return drag_; }
    void SetDrag(float perSecond) { drag_ = perSecond < 0 ? 0 : perSecond; }
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float perSecond) { angularDrag_ = perSecond < 0 ? 0 : perSecond; }
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    // rad/s; infinity lifts the cap.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radPerSecond) { maxAngularVelocity_ = radPerSecond; }
    // m/s. Bullet pushes penetrating bodies apart without adding velocity, so every value holds.
    float maxDepenetrationVelocity() const { return maxDepenetrationVelocity_; }
    void SetMaxDepenetrationVelocity(float metresPerSecond) { maxDepenetrationVelocity_ = metresPerSecond; }

    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& w);
    // The object's pose as the body has it (the transform as of the last step or teleport).
    Vec3 position() const;
    void SetPosition(const Vec3& p);
    Quat rotation() const;
    void SetRotation(const Quat& q);
    // Kinematic bodies glide there during the next step, pushing what is in the way; dynamic
    // bodies are placed there.
    void MovePosition(const Vec3& p);
    void MoveRotation(const Quat& q);
    // The volume-weighted centre of the colliders, in metres along the object's axes.
    Vec3 centerOfMass() const { return centerOfMass_; }
    Vec3 worldCenterOfMass() const;

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Joint;

    btRigidBody* Body() const { return body_.get(); }
    bool Ready() const { return body_ && !needsBuild_; }
    // (Re)creates the Bullet body from the attached colliders, the object's scale and the mass.
    void Build(PhysicsWorld& world, const std::vector<Collider*>& colliders);
    void Release(PhysicsWorld& world);
    void ApplyMassProperties();
    void ApplyGravityFlag();
    void Activate() const;
    // Which collider a contact's child-shape index names.
    Collider* ColliderAt(int childIndex) const;
    // Places the Bullet body at the object's current pose.
    void PlaceAtTransform();
    void WriteTransform();

    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCollisionShape> ownShape_;  // compound or placeholder; colliders own the rest
    std::vector<Collider*> colliders_;
    PhysicsWorld* world_ = nullptr;
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    float maxAngularVelocity_ = 50;
    float maxDepenetrationVelocity_ = 10;
    Vec3 centerOfMass_;
    Vec3 builtScale_{1, 1, 1};
    Vec3 localInertia_;
    Vec3 pendingVelocity_, pendingAngularVelocity_;
    bool needsBuild_ = true;
    std::uint64_t poseVersion_ = 0;  // transform chain version when physics last placed it
    int depth_ = 0;                  // transform depth: parents are written back first
    int builtLayer_ = 0;
    Vec3 stepStartVelocity_, stepStartAngularVelocity_;
    bool hasKinematicTarget_ = false;
    Vec3 kinematicPosition_;
    Quat kinematicRotation_;
};

}  // namespace engine
