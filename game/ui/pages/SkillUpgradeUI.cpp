/*
 * Shows the coin balance on the upgrade page and brings the skill rows up to date. OnShow copies
 * the stored balance into showCoin and countCoin, then refreshes the rows. From then on Update
 * compares showCoin with the stored balance each frame and moves the text towards it, so a
 * purchase needs no call into this page.
 */
#include "game/ui/pages/SkillUpgradeUI.h"

#include <algorithm>

#include "engine/scene/Registry.h"
#include "engine/scene/Time.h"
#include "game/core/GameData.h"
#include "game/services/Analytics.h"
#include "game/ui/UIManager.h"
#include "game/ui/pages/PageBinding.h"
#include "game/ui/pages/SkillBar.h"

namespace knockabout {

void SkillUpgradeUI::Awake() {
    BaseWindow::Awake();
    OnClick(ui_BackButton.Get(), this, &SkillUpgradeUI::OnBackButtonPressed);
}

void SkillUpgradeUI::OnShow() {
    Analytics::UI("Skill");
    int coin = GameData::Instance().data.coin;
    if (ui_top_money_text) ui_top_money_text->text = std::to_string(coin);
    showCoin = coin;
    countCoin = static_cast<float>(coin);
    if (!ui_BarGroup) return;
    for (SkillBar* bar : ui_BarGroup->gameObject()->GetComponentsInChildren<SkillBar>(true)) bar->RefreshUI();
}

void SkillUpgradeUI::Update() {
    int coin = GameData::Instance().data.coin;
    if (coin == showCoin) return;
    if (coin > showCoin) {  // a reward: written at once
        showCoin = coin;
        countCoin = static_cast<float>(coin);
        if (ui_top_money_text) ui_top_money_text->text = std::to_string(showCoin);
        return;
    }
    // The fraction is kept in the float: at 50 frames per second a step is 2 coins, at 60 about
    // 1.67.
    countCoin -= Time::DeltaTime() * static_cast<float>(coinChangeSpeed);
    // The stored balance is the floor: with 50 coins left and countCoin at 49.2, the text stops at
    // 50.
    showCoin = std::max(coin, static_cast<int>(countCoin));
    if (ui_top_money_text) ui_top_money_text->text = std::to_string(showCoin);
}

void SkillUpgradeUI::OnBackButtonPressed() { UIManager::instance()->ClosePage(PageType::upgrade); }

KNOCKABOUT_COMPONENT(SkillUpgradeUI) {
    r.Base<BaseWindow>()
        .Field("ui_top_money_text", &SkillUpgradeUI::ui_top_money_text)
        .Field("ui_BarGroup", &SkillUpgradeUI::ui_BarGroup)
        .Field("ui_BackButton", &SkillUpgradeUI::ui_BackButton)
        .Field("showCoin", &SkillUpgradeUI::showCoin)
        .Method("OnBackButtonPressed", &SkillUpgradeUI::OnBackButtonPressed);
}

}  // namespace knockabout
