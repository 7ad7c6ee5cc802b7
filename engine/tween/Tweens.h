#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/tween/Tween.h"

namespace engine {

// The running tweens. The frame loop calls Update once per frame; tweens finishing in the same
// frame complete in the order they were created, and tweens created by a callback start moving
// on the next frame.
class Tweens {
public:
    static std::shared_ptr<Tween> Add(std::shared_ptr<Tween> tween);
    // Animates any value with a linear blend between its start value and `end`.
    template <class T, class Blend>
    static std::shared_ptr<Tween> To(TweenTarget target, std::function<T()> get, std::function<void(const T&)> set,
                                     T end, float duration, Blend blend) {
        auto from = std::make_shared<T>();
        return Add(std::make_shared<Tween>(std::move(target), duration,
                                           [=](float e, bool capture) {
                                               if (capture) *from = get();
                                               set(blend(*from, end, e));
                                           }));
    }
    static std::shared_ptr<Tween> Float(TweenTarget target, std::function<float()> get, std::function<void(const float&)> set,
                                        float end, float duration) {
        return To<float>(std::move(target), std::move(get), std::move(set), end, duration, Mathf::LerpUnclamped);
    }
    // Runs `callback` after `seconds`; a tween of nothing, so it can be killed like the others.
    static std::shared_ptr<Tween> Delay(TweenTarget target, float seconds, std::function<void()> callback);

    static void Update(float scaledDelta, float unscaledDelta);
    // Kills every tween of the target whose key is `key`; returns how many.
    static int Kill(const void* key, bool complete = false);
    static void KillAll();
    static int ActiveCount();

private:
    static std::vector<std::shared_ptr<Tween>>& Running();
};

}  // namespace engine
