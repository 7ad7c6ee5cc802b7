#pragma once
#include <optional>
#include <memory>

#include "engine/math/Quat.h"
#include "engine/physics/JointTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class DriveConstraint;
class PhysicsWorld;
class Rigidbody;

// Links the Rigidbody on its object to a connected body, or to the world when there is none.
// A joint whose break force is exceeded in a step (or set to 0) is removed after that step: the
// component is destroyed at once, so handles to it read as null from then on.
class Joint : public Component {
public:
    Joint();
    ~Joint() override;

    Rigidbody* connectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(Rigidbody* body);
    // In the object's local space (scaled with the object).
    Vec3 anchor() const { return anchor_; }
    void SetAnchor(const Vec3& a);
    // In the connected body's local space (or the world's), in metres: a rescale of the connected
    // object leaves it where it is.
    Vec3 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(const Vec3& a);
    // When set, the connected anchor is placed under the anchor whenever the joint is built.
    bool autoConfigureConnectedAnchor = true;
    // N; infinity never breaks. 0 releases the joint at the next step.
    float breakForce() const { return breakForce_; }
    void SetBreakForce(float newtons) { breakForce_ = newtons; }
    // Whether the two linked bodies collide with each other.
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool collide);

    // The relative rotation of the two bodies when the joint was first built (the drive's
    // targets are taken relative to it); none before that.
    std::optional<Quat> restRotation() const { return hasRest_ ? std::optional<Quat>(rest_) : std::nullopt; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The frame built from the primary and secondary axes, and whether those are world axes.
    virtual Quat JointFrame() const { return Quat::Identity(); }
    virtual bool WorldSpaceFrame() const { return false; }
    virtual void Configure(DriveConstraint& constraint) const = 0;
    // Pushes the settings to the live constraint, if there is one.
    void Reconfigure();
    // Something that shapes the constraint itself changed: it is rebuilt before the next step.
    void Rebuild();
    DriveConstraint* Constraint() const { return constraint_.get(); }

private:
    friend class PhysicsWorld;

    // Creates the constraint once both bodies exist; false while waiting for them.
    bool Build(PhysicsWorld& world);
    void Release(PhysicsWorld& world);
    void UpdateAnchors();

    Ref<Rigidbody> connectedBody_;
    Vec3 anchor_;
    Vec3 connectedAnchor_;
    float breakForce_;
    bool enableCollision_ = false;
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<DriveConstraint> constraint_;
    Rigidbody* builtBody_ = nullptr;
    Rigidbody* builtConnected_ = nullptr;
    bool hasRest_ = false;
    Quat rest_;  // relative rotation captured when first built, kept across rebuilds
    bool needsBuild_ = true;
};

}  // namespace engine
