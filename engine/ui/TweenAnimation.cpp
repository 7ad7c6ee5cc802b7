/*
 * Plays one configured tween on its own object. Awake records the animated property in start_, and
 * each Play stops the running tween, restores that start, builds a new tween for the chosen kind
 * and applies its delay, loops and clock. Awake, ResetToStart and Play switch on the same kinds
 * and must pick the same component for each. Awake has to run before the first Play, because the
 * reset writes start_ back.
 */
#include "engine/ui/TweenAnimation.h"

#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace engine::ui {

// With this macro, a name that is not in the table reads as the first entry, LocalMove, without an
// error.
NLOHMANN_JSON_SERIALIZE_ENUM(TweenKind, {{TweenKind::LocalMove, "LocalMove"},
                                         {TweenKind::Scale, "Scale"},
                                         {TweenKind::Rotate, "Rotate"},
                                         {TweenKind::Fade, "Fade"},
                                         {TweenKind::Colour, "Colour"},
                                         {TweenKind::FillAmount, "FillAmount"},
                                         {TweenKind::Shake, "Shake"}})

}  // namespace engine::ui

namespace engine {
// The JSON library finds converters by argument-dependent lookup, so they have to stand in the
// enum's own namespace.
NLOHMANN_JSON_SERIALIZE_ENUM(LoopType, {{LoopType::Restart, "Restart"}, {LoopType::Yoyo, "Yoyo"}})

inline void to_json(json& j, const Ease& e) { j = int(e); }
// Accepts the number that to_json writes as well as a name. Unlike the enum tables, an unknown
// name throws.
inline void from_json(const json& j, Ease& e) {
    if (j.is_number_integer()) {
        e = Ease(j.get<int>());
    } else if (!ParseEase(j.get<std::string>().c_str(), e)) {
        throw std::runtime_error("unknown ease \"" + j.get<std::string>() + "\"");
    }
}
}  // namespace engine

namespace engine::ui {

KNOCKABOUT_COMPONENT(TweenAnimation) {
    r.Field("kind", &TweenAnimation::kind)
        .Field("to", &TweenAnimation::to)
        .Field("relative", &TweenAnimation::relative)
        .Field("duration", &TweenAnimation::duration)
        .Field("delay", &TweenAnimation::delay)
        .Field("ease", &TweenAnimation::ease)
        .Field("loops", &TweenAnimation::loops)
        .Field("loopType", &TweenAnimation::loopType)
        .Field("playOnEnable", &TweenAnimation::playOnEnable)
        .Field("unscaledTime", &TweenAnimation::unscaledTime)
        .Method("Play", &TweenAnimation::Play);
}

namespace {

Vec4 FromVec3(Vec3 v) { return {v.x, v.y, v.z, 0}; }
Vec3 ToVec3(Vec4 v) { return {v.x, v.y, v.z}; }

}  // namespace

void TweenAnimation::Awake() {
    // Vectors fill x, y and z of start_, colours use all four parts, and single values such as
    // alpha use x alone.
    Transform* t = transform();
    switch (kind) {
        case TweenKind::LocalMove: case TweenKind::Shake: start_ = FromVec3(t->localPosition()); break;
        case TweenKind::Scale: start_ = FromVec3(t->localScale()); break;
        case TweenKind::Rotate: start_ = FromVec3(t->localEulerAngles()); break;
        case TweenKind::Fade:
            // A CanvasGroup takes precedence over a Graphic. Reset and Play repeat this order;
            // otherwise one component's alpha would be recorded and another's changed.
            if (auto* g = GetComponent<CanvasGroup>()) start_.x = g->alpha;
            else if (auto* gr = GetComponent<Graphic>()) start_.x = gr->color.a;
            break;
        case TweenKind::Colour:
            if (auto* gr = GetComponent<Graphic>()) start_ = {gr->color.r, gr->color.g, gr->color.b, gr->color.a};
            break;
        case TweenKind::FillAmount:
            if (auto* img = GetComponent<Image>()) start_.x = img->fillAmount;
            break;
    }
}

void TweenAnimation::OnEnable() {
    // Enabling the object again restarts the animation from its recorded start rather than
    // resuming it.
    if (playOnEnable) Play();
}

void TweenAnimation::ResetToStart() {
    Transform* t = transform();
    switch (kind) {
        // Shake shares this case because it displaces the position too, and stopping it midway can
        // leave the object off its place.
        case TweenKind::LocalMove: case TweenKind::Shake: t->SetLocalPosition(ToVec3(start_)); break;
        case TweenKind::Scale: t->SetLocalScale(ToVec3(start_)); break;
        case TweenKind::Rotate: t->SetLocalEulerAngles(ToVec3(start_)); break;
        case TweenKind::Fade:
            if (auto* g = GetComponent<CanvasGroup>()) g->alpha = start_.x;
            else if (auto* gr = GetComponent<Graphic>()) gr->color.a = start_.x;
            break;
        case TweenKind::Colour:
            if (auto* gr = GetComponent<Graphic>()) gr->color = {start_.x, start_.y, start_.z, start_.w};
            break;
        case TweenKind::FillAmount:
            if (auto* img = GetComponent<Image>()) img->fillAmount = start_.x;
            break;
    }
}

void TweenAnimation::Play() {
    // Stopping comes before the reset so that the old tween cannot go on writing over the restored
    // value.
    Stop();
    ResetToStart();
    Transform* t = transform();
    // A start x of 20 with a relative 50 ends at 70. Replaying gives 70 again, since start_ stays
    // as Awake recorded it and offsets do not pile up.
    Vec4 end = relative ? Vec4{start_.x + to.x, start_.y + to.y, start_.z + to.z, start_.w + to.w} : to;
    switch (kind) {
        case TweenKind::LocalMove: tween_ = TransformTweens::LocalMove(t, ToVec3(end), duration); break;
        case TweenKind::Scale: tween_ = TransformTweens::Scale(t, ToVec3(end), duration); break;
        case TweenKind::Rotate: tween_ = TransformTweens::LocalRotate(t, ToVec3(end), duration); break;
        // For a shake, `to` is passed as it stands, as the tween's strength; `relative` has no
        // effect on it.
        case TweenKind::Shake: tween_ = TransformTweens::ShakePosition(t, duration, ToVec3(to)); break;
        case TweenKind::Fade:
            if (auto* g = GetComponent<CanvasGroup>()) tween_ = UiTweens::Fade(g, end.x, duration);
            else if (auto* gr = GetComponent<Graphic>()) tween_ = UiTweens::Fade(gr, end.x, duration);
            break;
        case TweenKind::Colour:
            if (auto* gr = GetComponent<Graphic>()) tween_ = UiTweens::Colour(gr, {end.x, end.y, end.z, end.w}, duration);
            break;
        case TweenKind::FillAmount:
            if (auto* img = GetComponent<Image>()) tween_ = UiTweens::FillAmount(img, end.x, duration);
            break;
    }
    // Fade, Colour and FillAmount create no tween when the object lacks the component they need.
    if (!tween_) return;
    // The configured ease is left out for a shake; delay, loops and clock apply to every kind.
    if (kind != TweenKind::Shake) tween_->SetEase(ease);
    tween_->SetDelay(delay).SetLoops(loops, loopType).SetUpdate(unscaledTime);
}

}  // namespace engine::ui
