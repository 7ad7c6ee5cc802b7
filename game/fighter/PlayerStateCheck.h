#pragma once
#include "engine/math/Vec.h"

namespace knockabout {

class PlayerCtrl;

// The ground, water and wall tests the full-body states share.
struct PlayerStateCheck {
    // The centre of mass is at or below the water surface.
    static bool IsInWater(const PlayerCtrl& ctrl);
    // Ground within 1.7 below (a sphere of 0.5 from 0.5 above the centre of mass); writes the
    // ground normal, or (1, 1, 1) when there is none, into the fighter's SlopeDir.
    static bool IsOnGround(PlayerCtrl& ctrl);
    // PlayerMoveComponent::SlopeLift of the fighter's SlopeDir.
    static float SlopeLift(const PlayerCtrl& ctrl);
    // The first surface below the centre of mass is water.
    static bool IsOnWater(const PlayerCtrl& ctrl);
    // A grabbable wall within 2 ahead of the left foot or the torso; a zero direction means the
    // root's flattened facing.
    static bool CanClimb(const PlayerCtrl& ctrl, engine::Vec3 direction = {});
    // A ray straight down from `origin` meets the Ground layer within `length`.
    static bool GroundBelow(const engine::Vec3& origin, float length);
    // Standing in Balance and aiming at a fighter who stands, carries, sprints or holds a weapon.
    static bool CanBePunch(const PlayerCtrl& ctrl);
};

}  // namespace knockabout
