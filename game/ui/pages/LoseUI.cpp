/*
 * Runs the revive offer as a countdown with two ways out: a rewarded video leads to Revive, while
 * a decline or an expired count leads to OnLose. Awake binds the two buttons, OnShow resets the
 * count and starts the opening animation, and Update advances the count and pulses two graphics.
 * isClosing links the branches: it is set once the offer is given up, and from then on the expiry,
 * a revive press and a late reward do nothing.
 */
#include "game/ui/pages/LoseUI.h"

#include "engine/scene/Registry.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTweens.h"
#include "game/core/GM.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/services/ADManager.h"
#include "game/services/Analytics.h"
#include "game/ui/UIManager.h"

namespace knockabout {

using namespace engine;

namespace {

constexpr float kOpenSeconds = 0.4f;
constexpr float kRewardDelay = 0.1f;  // s

// The listener keeps a Ref, not the raw page pointer, so a click after the page is gone finds
// Get() null and does nothing. A missing button is skipped without a message.
void OnClick(GameObject* button, LoseUI* page, void (LoseUI::*handler)()) {
    auto* b = button ? button->GetComponent<ui::Button>() : nullptr;
    if (!b) return;
    Ref<LoseUI> self(page);
    b->onClick.AddListener([self, handler] {
        if (LoseUI* p = self.Get()) (p->*handler)();
    });
}

}  // namespace

void LoseUI::Awake() {
    BaseWindow::Awake();
    OnClick(reviveButton.Get(), this, &LoseUI::OnReviveButtonPressed);
    OnClick(cancelButton.Get(), this, &LoseUI::OnCancelButtonPressed);
}

void LoseUI::OnShow() {
    Transform* dialog = group ? group->transform() : transform();
    if (group) group->alpha = 0;
    dialog->SetLocalScale(Vec3::Zero());
    // One above the total, so the first number gets its full second: with 10, the count runs from
    // 11 to 0, showing 10 until it drops below 10 and 0 during the last second.
    countTime = static_cast<float>(totalCountTime + 1);
    UICountTime = totalCountTime;
    ShowCount();
    isClosing = false;
    if (group) ui::UiTweens::Fade(group.Get(), 1, kOpenSeconds)->SetEase(Ease::Linear);
    TransformTweens::Scale(dialog, 1, kOpenSeconds)->SetEase(Ease::OutBack);
    Analytics::UI("Reborn");
    Analytics::SetTimeB(false);
}

void LoseUI::ShowCount() {
    if (ui_CountDownText) ui_CountDownText->text = std::to_string(UICountTime);
}

void LoseUI::ResetPulse() {
    for (ui::Graphic* g : {ui_hart_bg.Get(), ui_ReviveBtn_bg.Get()})
        if (g) {
            g->color = Color::White();
            g->transform()->SetLocalScale(Vec3::One());
        }
}

void LoseUI::Update() {
    if (countTime > 0 && !ADManager::AdOnScreen()) {
        countTime -= Time::DeltaTime();
        // f falls from 1 to 0 within each shown second, so the graphics fade as they grow: at
        // countTime 9.25 with 9 shown, f is 0.25 and the heart has alpha 0.25 and scale 1.75.
        float f = countTime - static_cast<float>(UICountTime);
        if (ui_hart_bg) {
            ui_hart_bg->color = {1, 1, 1, f};
            ui_hart_bg->transform()->SetLocalScale({2 - f, 2 - f, 1});
        }
        if (ui_ReviveBtn_bg) {
            ui_ReviveBtn_bg->color = {1, 1, 1, f};
            ui_ReviveBtn_bg->transform()->SetLocalScale({(1 - f) * 0.35f + 1, (1 - f) * 0.5f + 1, 1});
        }
        int whole = static_cast<int>(countTime);
        if (whole != UICountTime) {
            UICountTime = whole;
            ShowCount();
            // On the frame a second ends, f was taken against the old number, so 8.99 against 9
            // gave -0.01; the reset replaces that alpha and scale in the same frame.
            ResetPulse();
        }
    }
    // isClosing keeps this from calling OnLose again on each later frame, since countTime stays at
    // or below zero.
    if (countTime <= 0 && !isClosing) OnCancelButtonPressed();
}

void LoseUI::OnCancelButtonPressed() {
    GM::Instance()->OnLose();
    isClosing = true;
}

void LoseUI::OnReviveButtonPressed() {
    if (isClosing) return;
    Analytics::VideoClick("reborn");
    Analytics::SendEvent("Revive", "1");
    GM::Instance()->adErrorMessage = "reborn";
    Ref<LoseUI> self(this);
    ADManager::Instance().ShowVideoAd([self] {
        if (LoseUI* page = self.Get()) page->ReviveSuccessed();
    });
}

void LoseUI::ReviveSuccessed() { StartRoutine(Revive()); }

Routine LoseUI::Revive() {
    co_await WaitForSeconds{kRewardDelay};
    // The countdown stands still under the ad, but the round may still have ended meanwhile.
    if (isClosing || GM::Instance()->isGameEnd) co_return;
    GameObject* point = World::Current().FindByName("RevivePoint");
    // Without a RevivePoint object in the scene, the fixed fallback position is used.
    if (PlayerCtrl* role = PlayerCtrl::Role()) role->Revive(point ? point->transform()->position() : kNoRevivePoint);
    UIManager* ui = UIManager::instance();
    ui->ClosePage(PageType::lose);
    ui->OpenPage(PageType::control);
    Analytics::UI("RebornBattle");
    Analytics::SetTimeB(true);
    Analytics::VideoFinish("reborn");
}

KNOCKABOUT_COMPONENT(LoseUI) {
    r.Base<BaseWindow>()
        .Field("ui_CountDownText", &LoseUI::ui_CountDownText)
        .Field("ui_hart_bg", &LoseUI::ui_hart_bg)
        .Field("ui_ReviveBtn_bg", &LoseUI::ui_ReviveBtn_bg)
        .Field("group", &LoseUI::group)
        .Field("reviveButton", &LoseUI::reviveButton)
        .Field("cancelButton", &LoseUI::cancelButton)
        .Field("totalCountTime", &LoseUI::totalCountTime)
        .Field("countTime", &LoseUI::countTime)
        .Field("UICountTime", &LoseUI::UICountTime)
        .Field("isClosing", &LoseUI::isClosing);
}

}  // namespace knockabout
