#pragma once
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseWindow.h"

namespace knockabout {

// Opens when the player's fighter is knocked out while the round runs: ten seconds to revive him
// for a rewarded video, then the round is given up. The countdown stands still while an ad is on
// screen, so a revive cannot land after the round was given up; a video closed early gives no
// revive and the count goes on.
class LoseUI : public BaseWindow {
public:
    Ref<ui::Text> ui_CountDownText;
    Ref<ui::Graphic> ui_hart_bg;       // the pulsing heart
    Ref<ui::Graphic> ui_ReviveBtn_bg;  // the pulsing glow behind the revive button
    Ref<ui::CanvasGroup> group;        // the whole dialog
    Ref<GameObject> reviveButton, cancelButton;

    int totalCountTime = 10;  // s
    float countTime = 0;      // s left, from one above totalCountTime
    int UICountTime = 0;      // the whole number shown
    bool isClosing = false;   // the round has been given up

    static constexpr Vec3 kNoRevivePoint{0, 5, 0};

    void Awake() override;
    void InitProperty() override { windowType = UIWindowType::Popup; }
    void OnShow() override;
    void Update() override;
    // Back declines the revive.
    bool OnBack() override {
        OnCancelButtonPressed();
        return true;
    }

    void OnReviveButtonPressed();
    void OnCancelButtonPressed();
    void ReviveSuccessed();

private:
    Routine Revive();
    void ShowCount();
    void ResetPulse();
};

}  // namespace knockabout
