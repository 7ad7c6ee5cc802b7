/*
 * Start fixes the offset and the tilt, and FixedUpdate then changes the position alone, so the
 * view never swings. Without a target the camera stays put.
 */
#include "game/match/CameraFollow.h"

#include "engine/scene/Registry.h"
#include "engine/scene/Time.h"

namespace knockabout {

void CameraFollow::Start() {
    _offset = engine::Vec3(0, 8, -8);
    transform()->SetLocalRotation(engine::Quat::Euler(45, 0, 0));
}

void CameraFollow::FixedUpdate() {
    engine::Transform* target = _target.Get();
    if (!target) return;
    engine::Transform& self = *transform();
    engine::Vec3 wanted = target->position() + _offset;
    float dt = engine::Time::DeltaTime();
    if (useHeightFollow) {
        self.SetPosition(engine::Vec3::Lerp(self.position(), wanted, 2 * dt));
        return;
    }
    // Only x and z glide, by 3 * dt of the remaining way (6% for a 0.02 s step); y is set to
    // height outright, so it does not ease in.
    engine::Vec3 p = engine::Vec3::Lerp(self.position(), wanted, 3 * dt);
    self.SetPosition(engine::Vec3(p.x, height, p.z));
}

KNOCKABOUT_COMPONENT(CameraFollow) {
    r.Field("_target", &CameraFollow::_target);
    r.Field("_offset", &CameraFollow::_offset);
    r.Field("useHeightFollow", &CameraFollow::useHeightFollow);
    r.Field("height", &CameraFollow::height);
}

}  // namespace knockabout
