#pragma once
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"

namespace knockabout {

// A bounce pad: pops up for a moment, and every fighter part that enters its trigger while it is
// up throws that fighter upwards.
class ElasticBlock : public engine::Component {
public:
    engine::Vec3 initPosition;  // the rest position, taken when it starts
    engine::Ref<engine::BoxCollider> col;  // the trigger; off at rest
    float force = 200;  // N s: upward impulse on the fighter's root; its manager overwrites it

    // Pops once: up 0.5 m in 0.1 s, back down after 0.15 s, trigger off after 0.25 s.
    void ActiveBlock();

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    engine::Routine Pop();
};

}  // namespace knockabout
