#pragma once
#include "engine/math/Vec.h"

namespace knockabout {

class FighterBase;

// Turns the human player's stick into the root's velocity and facing. A plain member of the
// fighter hub; its input subscriptions last as long as the fighter.
class PlayerMoveComponent {
public:
    engine::Vec3 Direction;  // last movement direction in world space (slope term in y)

    // The upward share of a move up the slope under a fighter, from the ground normal of his
    // ground test: 1 - y, or 0 when the normal is steeper than a walkable slope (a wall or a
    // ledge's edge) or there is no ground ((1, 1, 1)).
    static float SlopeLift(const engine::Vec3& groundNormal);

    void Init(FighterBase& ctrl);
    // Every frame while the stick is off centre, with the raw stick vector.
    void OnJoystickMove(engine::Vec2 dir);
    // Once each time the stick returns to the centre.
    void OnTouchEnd();

private:
    FighterBase* _ctrl = nullptr;
};

}  // namespace knockabout
