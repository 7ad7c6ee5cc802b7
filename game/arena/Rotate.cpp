/*
 * Adds to a stored yaw and writes all three angles back at each update, which overwrites local
 * rotation set elsewhere.
 */
#include "game/arena/Rotate.h"

#include "engine/scene/Registry.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace knockabout {

void Rotate::Start() { euler_ = transform()->localEulerAngles(); }

void Rotate::Update() {
    euler_.y += 100 * engine::Time::DeltaTime();
    transform()->SetLocalEulerAngles(euler_);
}

KNOCKABOUT_COMPONENT(Rotate) {}

}  // namespace knockabout
