/*
 * Advances one tween through its delay, start, cycles and finish. Step spends the frame's time and
 * passes eased progress to apply_, whose first call captures the start value; once killed_ is set,
 * the tween never steps again.
 */
#include "engine/tween/Tween.h"

namespace engine {

Tween::Tween(TweenTarget target, float duration, Apply apply)
    : target_(std::move(target)), duration_(duration > 0 ? duration : 0), apply_(std::move(apply)) {}

bool Tween::IsPlaying() const {
    return !killed_ && (!target_.alive || *target_.alive) && (!target_.active || target_.active());
}

void Tween::Finish() {
    // Two yoyo cycles end back at 0 and three at 1; an endless loop completed by Kill ends at 1.
    float end = (loopType_ == LoopType::Yoyo && loops_ > 0 && loops_ % 2 == 0) ? 0.0f : 1.0f;
    apply_(Evaluate(ease_, end), !started_);
    started_ = true;
    // Set before the callback, so a Kill from inside it returns at once.
    killed_ = true;
    if (onComplete_) onComplete_();
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    if (complete) Finish();
    killed_ = true;
}

bool Tween::Step(float scaledDelta, float unscaledDelta) {
    if (killed_) return false;
    if (target_.alive && !*target_.alive) {
        killed_ = true;
        return false;
    }
    if (target_.active && !target_.active()) return true;
    float dt = unscaled_ ? unscaledDelta : scaledDelta;
    if (delay_ > 0) {
        delay_ -= dt;
        if (delay_ > 0) return true;
        // Time past the delay counts: 0.05 left and a step of 0.08 give 0.03.
        dt = -delay_;
        delay_ = 0;
    }
    if (!started_) {
        apply_(Evaluate(ease_, 0), true);
        started_ = true;
    }
    elapsed_ += dt;
    while (elapsed_ >= duration_) {
        ++cycle_;
        if (loops_ >= 0 && cycle_ >= loops_) {
            Finish();
            return false;
        }
        // With no length to subtract, one cycle passes per step.
        if (duration_ <= 0) {
            elapsed_ = 0;
            break;
        }
        elapsed_ -= duration_;
    }
    float t = duration_ > 0 ? elapsed_ / duration_ : 1.0f;
    if (loopType_ == LoopType::Yoyo && cycle_ % 2 == 1) t = 1 - t;
    apply_(Evaluate(ease_, t), false);
    return true;
}

}  // namespace engine
