/*
 * Floats a text over a world object for a short time. Show restarts the look, the tweens and the
 * hide timer, and LateUpdate then keeps the text over its target. HideLater deactivates the
 * object, and activating it again is left to the caller.
 */
#include "game/ui/PoppingText.h"

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TweenAnimation.h"
#include "engine/ui/UiTree.h"

namespace knockabout {

KNOCKABOUT_COMPONENT(PoppingText) {
    r.Field("tmp", &PoppingText::tmp)
        .Field("followTransform", &PoppingText::followTransform)
        .Field("randomVector", &PoppingText::randomVector)
        .Property("Text", &PoppingText::Text, &PoppingText::SetText);
}

void PoppingText::SetText(const std::string& text) {
    if (tmp) tmp->text = text;
}

void PoppingText::Show() {
    randomVector = {Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), 0};
    if (tmp) tmp->color = Color::White();
    transform()->SetLocalScale(Vec3::One());
    for (auto* animation : gameObject()->GetComponents<ui::TweenAnimation>()) animation->Play();
    // Without this, the timer of an earlier showing would hide the new one too soon.
    if (hiding_) StopRoutine(hiding_);
    hiding_ = StartRoutine(HideLater());
    // Places the text at once instead of leaving it at its old spot until the next update.
    LateUpdate();
}

Routine PoppingText::HideLater() {
    co_await WaitForSeconds{kShowSeconds};
    hiding_ = {};
    gameObject()->SetActive(false);
}

void PoppingText::LateUpdate() {
    Camera* camera = Camera::main();
    if (!followTransform || !camera) return;
    Vec3 screen = camera->WorldToScreenPoint(followTransform->position() + randomVector);
    auto* rect = GetComponentCached(rect_);
    Transform* parent = transform()->parent();
    // A target behind the camera leaves the text where it was.
    if (!rect || !parent || screen.z <= 0) return;
    Vec2 local = ui::ScreenToLocal(parent, {screen.x, screen.y});
    // Pivot position minus anchored position gives the anchor point: 300 - 100 = 200, so a target
    // at 350 needs 150.
    Vec2 anchorRef = rect->Layout().PivotIn(ui::RectOf(parent)) - rect->anchoredPosition();
    rect->SetAnchoredPosition(local - anchorRef);
}

}  // namespace knockabout
