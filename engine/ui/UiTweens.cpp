/*
 * Builds tweens from a getter, a setter, an end value and a duration, tied to the component's
 * target. The lambdas keep a raw pointer, so the component must still exist whenever the tween
 * calls them.
 */
#include "engine/ui/UiTweens.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui::UiTweens {

// WalkUi multiplies this alpha into the whole subtree, whereas the Graphic overload changes one
// colour's alpha.
std::shared_ptr<Tween> Fade(CanvasGroup* g, float end, float duration) {
    return Tweens::Float(TargetOf(g), [g] { return g->alpha; }, [g](const float& a) { g->alpha = a; }, end, duration);
}

std::shared_ptr<Tween> Fade(Graphic* g, float end, float duration) {
    return Tweens::Float(TargetOf(g), [g] { return g->color.a; }, [g](const float& a) { g->color.a = a; }, end, duration);
}

std::shared_ptr<Tween> Colour(Graphic* g, Color end, float duration) {
    // Interpolates as a + (b - a) * e, with the subtraction written as adding a scaled by -1: from
    // 0.2 to 1 at e = 0.5 gives 0.6.
    auto blend = [](const Color& a, const Color& b, float e) { return a + (b + a * -1.0f) * e; };
    return Tweens::To<Color>(TargetOf(g), [g] { return g->color; }, [g](const Color& c) { g->color = c; }, end, duration, blend);
}

std::shared_ptr<Tween> AnchorPos(RectTransform* r, Vec2 end, float duration) {
    return Tweens::To<Vec2>(TargetOf(r), [r] { return r->anchoredPosition(); }, [r](const Vec2& p) { r->SetAnchoredPosition(p); },
                            end, duration, [](const Vec2& a, const Vec2& b, float e) { return a + (b - a) * e; });
}

std::shared_ptr<Tween> FillAmount(Image* i, float end, float duration) {
    return Tweens::Float(TargetOf(i), [i] { return i->fillAmount; }, [i](const float& f) { i->fillAmount = f; }, end, duration);
}

}  // namespace engine::ui::UiTweens
