#pragma once
#include "engine/math/Vec.h"

namespace knockabout {

class PlayerCtrl;

// Turns the human player's stick into the root's velocity and facing. A plain member of the
// fighter hub; its input subscriptions last as long as the fighter.
class PlayerMoveComponent {
public:
    engine::Vec3 Direction;  // last movement direction in world space (slope term in y)

    void Init(PlayerCtrl& ctrl);
    // Every frame while the stick is off centre, with the raw stick vector.
    void OnJoystickMove(engine::Vec2 dir);
    // Once each time the stick returns to the centre.
    void OnTouchEnd();

private:
    PlayerCtrl* _ctrl = nullptr;
};

}  // namespace knockabout
