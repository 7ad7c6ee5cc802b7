/*
 * Keeps the shared list of running tweens and steps it each frame. Add appends, Update steps and
 * then drops the inactive ones, and Kill only marks tweens, leaving their removal to the next
 * Update.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace engine {

std::vector<std::shared_ptr<Tween>>& Tweens::Running() {
    static std::vector<std::shared_ptr<Tween>> running;
    return running;
}

std::shared_ptr<Tween> Tweens::Add(std::shared_ptr<Tween> tween) {
    Running().push_back(tween);
    return tween;
}

std::shared_ptr<Tween> Tweens::Delay(TweenTarget target, float seconds, std::function<void()> callback) {
    // The empty apply makes the duration the waiting time; killing with complete runs the callback
    // early.
    auto t = Add(std::make_shared<Tween>(std::move(target), seconds, [](float, bool) {}));
    t->SetEase(Ease::Linear).OnComplete(std::move(callback));
    return t;
}

void Tweens::Update(float scaledDelta, float unscaledDelta) {
    auto& running = Running();
    // Index loop: callbacks may append, which can reallocate the vector.
    std::size_t count = running.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<Tween> t = running[i];
        t->Step(scaledDelta, unscaledDelta);
    }
    // Removal waits until the pass is over, so the indices above stay valid while tweens finish.
    std::erase_if(running, [](const std::shared_ptr<Tween>& t) { return !t->IsActive(); });
}

int Tweens::Kill(const void* key, bool complete) {
    int n = 0;
    // The size is read again each time, so matching tweens added by a completion callback are
    // killed too.
    for (std::size_t i = 0; i < Running().size(); ++i) {
        std::shared_ptr<Tween> t = Running()[i];
        if (t->IsActive() && t->Target().key == key) {
            t->Kill(complete);
            ++n;
        }
    }
    return n;
}

void Tweens::KillAll() {
    for (auto& t : Running()) t->Kill();
    Running().clear();
}

int Tweens::ActiveCount() {
    return int(std::count_if(Running().begin(), Running().end(), [](const auto& t) { return t->IsActive(); }));
}

}  // namespace engine
