#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType {
    Restart,  // every cycle runs from the start value to the end value
    Yoyo,     // cycles alternate forwards and backwards
};

// What a tween animates: it is killed once `alive` reads false and it waits while `active`
// returns false (an inactive object's tweens are paused, not lost). `key` groups tweens for
// killing by target.
struct TweenTarget {
    std::shared_ptr<bool> alive;
    std::function<bool()> active;
    const void* key = nullptr;
};

// One running animation of a value from its value at the start (after the delay) to an end value.
// Build it through the factories (engine/tween/Tweens.h), then chain the setters:
//   Tweens::Scale(t, Vec3::One(), 0.3f)->SetEase(Ease::OutBack).OnComplete(...);
class Tween {
public:
    using Apply = std::function<void(float eased, bool firstStep)>;

    Tween(TweenTarget target, float duration, Apply apply);

    Tween& SetEase(Ease ease) { ease_ = ease; return *this; }
    Tween& SetDelay(float seconds) { delay_ = seconds; return *this; }
    // `count` cycles in all; -1 loops until killed.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart) { loops_ = count; loopType_ = type; return *this; }
    // Unscaled time keeps UI animating through slow motion and pauses.
    Tween& SetUpdate(bool unscaledTime) { unscaled_ = unscaledTime; return *this; }
    Tween& OnComplete(std::function<void()> callback) { onComplete_ = std::move(callback); return *this; }

    // Stops the tween; with `complete` it first jumps to the end value and runs the completion.
    void Kill(bool complete = false);
    bool IsActive() const { return !killed_; }
    bool IsPlaying() const;
    float Duration() const { return duration_; }
    const TweenTarget& Target() const { return target_; }

    // Advances by the frame's deltas; false once the tween is finished or killed.
    bool Step(float scaledDelta, float unscaledDelta);

private:
    void Finish();

    TweenTarget target_;
    float duration_;
    Apply apply_;
    Ease ease_ = Ease::OutQuad;  // the common default for UI motion
    float delay_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool unscaled_ = false;
    std::function<void()> onComplete_;
    float elapsed_ = 0;  // seconds since the delay ended, within the current cycle
    int cycle_ = 0;
    bool started_ = false;
    bool killed_ = false;
};

}  // namespace engine
