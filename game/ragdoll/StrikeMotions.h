#pragma once
#include "engine/scene/Routine.h"
#include "game/ragdoll/OneMotion.h"

namespace knockabout {

class VekController;

// A two-handed punch combo on the attack button: right, then left while presses keep coming.
class OneMotionPunch : public OneMotion {
public:
    using OneMotion::OneMotion;

    int _punchCount = 0;    // a press waiting to be punched (0 or 1)
    bool _punching = false; // the combo runs

    void CheckTrigger() override;
    void DoMotion() override;

private:
    VekController& Vek() const;
    engine::Routine Combo();
    void Strike(bool right, bool windUp);
};

// The kick button throws the body up into a flying pose.
class OneMotionKick : public OneMotion {
public:
    using OneMotion::OneMotion;
    void CheckTrigger() override {}
    void DoMotion() override;
};

}  // namespace knockabout
