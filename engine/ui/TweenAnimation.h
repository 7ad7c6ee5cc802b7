#pragma once
#include <memory>

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine::ui {

enum class TweenKind { LocalMove, Scale, Rotate, Fade, Colour, FillAmount, Shake };

// A tween written into a template: plays on its own object whenever the object is enabled (or
// on Play), always from the value the object had when it was created, so a pooled object
// replays the same animation each time it is shown.
class TweenAnimation : public Component {
public:
    TweenKind kind = TweenKind::Scale;
    Vec4 to{1, 1, 1, 1};       // end value: position/scale/euler in x,y,z; alpha in x; colour in x,y,z,w
    bool relative = false;     // `to` is added to the start value
    float duration = 0.5f;     // seconds
    float delay = 0;           // seconds
    Ease ease = Ease::OutQuad;
    int loops = 1;             // -1 loops forever
    LoopType loopType = LoopType::Restart;
    bool playOnEnable = true;
    bool unscaledTime = true;  // UI keeps moving through slow motion

    void Play();
    void Stop() { if (tween_) tween_->Kill(); }
    bool IsPlaying() const { return tween_ && tween_->IsActive(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { Stop(); }

private:
    void ResetToStart();
    std::shared_ptr<Tween> tween_;
    Vec4 start_;
};

}  // namespace engine::ui
