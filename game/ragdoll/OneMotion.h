#pragma once

namespace knockabout {

class MotionManager;

// One small behaviour of the motion framework: every rendered frame it reads its input, then acts.
class OneMotion {
public:
    explicit OneMotion(MotionManager* owner) : manager(owner) {}
    virtual ~OneMotion() = default;
    OneMotion(const OneMotion&) = delete;
    OneMotion& operator=(const OneMotion&) = delete;

    virtual void CheckTrigger() = 0;
    virtual void DoMotion() = 0;
    virtual void DoUpdate() {
        CheckTrigger();
        DoMotion();
    }

    MotionManager* manager;
};

}  // namespace knockabout
