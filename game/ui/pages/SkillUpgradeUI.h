#pragma once
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseWindow.h"

namespace knockabout {

// The permanent upgrades: six SkillBar rows under "BarGroup" and the coin balance, which counts
// down visibly after a purchase and jumps up at once after a reward.
class SkillUpgradeUI : public BaseWindow {
public:
    Ref<ui::Text> ui_top_money_text;
    Ref<ui::RectTransform> ui_BarGroup;
    Ref<ui::Button> ui_BackButton;
    int showCoin = 0;
    float countCoin = 0;
    int coinChangeSpeed = 100;  // coins per second

    void Awake() override;
    void OnShow() override;
    void Update() override;
    void OnBackButtonPressed();
    bool OnBack() override {
        OnBackButtonPressed();
        return true;
    }
};

}  // namespace knockabout
