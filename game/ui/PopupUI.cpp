/*
 * Runs one timed showing of a message page. OnShow resets the look, copies in the manager's text
 * and starts the routine that later fades the page and closes it through the manager. waiting_
 * ties the two together, so that one countdown at most is pending.
 */
#include "game/ui/PopupUI.h"

#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/ui/UIManager.h"

namespace knockabout {

KNOCKABOUT_COMPONENT(PopupUI) { r.Base<BaseWindow>(); }

void PopupUI::OnShow() {
    auto* group = GetComponent<ui::CanvasGroup>();
    Transform* t = transform();
    if (group) group->alpha = 0;
    t->SetLocalScale(Vec3::One() * 0.5f);
    if (t->childCount() > 1)
        if (auto* text = t->GetChild(1)->gameObject()->GetComponent<ui::Text>()) text->text = UIManager::instance()->popupText;
    // Tweens left from an earlier showing would go on writing scale and alpha against the new
    // ones.
    KillTweens(gameObject());
    TransformTweens::Scale(t, 1.0f, kTweenSeconds)->SetEase(Ease::OutBack);
    if (group) ui::UiTweens::Fade(group, 1.0f, kTweenSeconds);
    // A countdown left from an earlier showing would close this one too soon.
    if (waiting_) StopRoutine(waiting_);
    waiting_ = StartRoutine(WaitForClose());
}

Routine PopupUI::WaitForClose() {
    co_await WaitForSeconds{kHoldSeconds};
    TransformTweens::Scale(transform(), 0.5f, kTweenSeconds)->SetEase(Ease::InBack);
    if (auto* group = GetComponent<ui::CanvasGroup>()) ui::UiTweens::Fade(group, 0.0f, kTweenSeconds);
    co_await WaitForSeconds{kCloseAfterFadeSeconds};
    // Cleared before closing, so the next OnShow does not try to stop a routine that has already
    // run out.
    waiting_ = {};
    UIManager::instance()->ClosePage(PageType::popup, false);
}

}  // namespace knockabout
