#pragma once
#include "engine/physics/FixedJoint.h"
#include "engine/scene/Component.h"
#include "game/core/Common.h"

namespace knockabout {

class MotionManager;
class StandaloneRagdoll;
class VekController;

// The contacts sit on the parts of the thirteen-part body and find their controller above them
// when the body starts. HandContact, FeetContact and HandImpact act only for a VekController.

// A hand that grabs what it touches while its side's reach input is held, and lets go when it is
// released. A body whose reach axis is named "" does not grab.
class HandContact : public engine::Component {
public:
    Ref<VekController> Vek_Player;
    bool Left = false;
    bool hasJoint = false;
    Ref<engine::FixedJoint> joint;  // the grab; gone once the physics has removed it

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    bool ReachHeld() const;
};

// A foot finding ground while the body is in the air after a jump lands it.
class FeetContact : public engine::Component {
public:
    Ref<VekController> Vek_Player;

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override { Touch(collision); }
    void OnCollisionStay(const Collision& collision) override { Touch(collision); }

private:
    void Touch(const Collision& collision);
};

// Plays the impact and hit sounds, and knocks the body out on an impact above its threshold.
class ImpactContact : public engine::Component {
public:
    Ref<StandaloneRagdoll> Vek_Player;

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;
};

// Base of the contacts the motion manager hands itself to.
class ObjectImpact : public engine::Component {
public:
    MotionManager* _manager = nullptr;
};

// A hand that shoves grabbable things of other bodies away from it.
class HandImpact : public ObjectImpact {
public:
    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace knockabout
