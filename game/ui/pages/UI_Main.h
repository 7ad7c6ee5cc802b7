#pragma once
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseWindow.h"

namespace knockabout {

class ModelStand;

// The launcher scene's page: the player's name and coins, the chosen fighter turning on the
// model stand, the start button and the buttons of the reward pages. A button whose page the
// game does not have (its page component is not registered) stays hidden, so no tap leads to an
// empty panel. The gear opens the settings page.
class UI_Main : public BaseWindow {
public:
    Ref<ui::Button> ui_play_btn, ui_shop_btn, ui_powerup_btn;
    Ref<ui::Text> ui_money_text, ui_task_text, ui_name_text;
    Ref<ui::RectTransform> ui_line_effect;  // parent of the animated bars
    Ref<ui::Button> ui_OnlineRewards, ui_LuckyDrawBtn, ui_TaskBtn, ui_SignInBtn, ui_WheelBtn;
    Ref<ui::Button> ui_settings_btn;

    bool wheelMove = false;
    bool rl = false;  // the wheel moves right
    bool td = true;   // the wheel moves up
    float rlSpeed = 1.5f;  // canvas units per frame
    float tdSpeed = 3;
    float wheelSeconds = 20;  // the wheel hides itself after this long

    static constexpr const char* kStandPath = "model_continer/model";
    static constexpr int kNameRows = 789;

    void Awake() override;
    void OnShow() override;
    void Update() override;
    void OnDestroy() override;

    void RefreshMoneyText();
    void ShowModel();
    // -1 in any argument: the stored choice.
    void TryOnShowModel(int playerId, int outfitId, int weaponId);
    void UpdateDailyHint();
    void UpdateSignInHint();
    void UpdateLuckyDrawHint();
    // A name of the player-name table, rows 1 to 789.
    static std::string GetRandomName();
    // The object and its whole subtree draw on the "UI" layer.
    static void SetAllLayer(Transform* t);

    void OnStartClick();
    void OnShopClick();
    void OnUpgradeClick();
    void OnOnlineReward();
    void OnLuckyDraw();
    void OnTask();
    void OnSignIn();
    void OnWheel();
    void OnSettingsClick();

    // Whether the game has the page a button leads to.
    static bool HasPage(const char* pageComponent);

private:
    ModelStand* Stand() const;
    void ShowWheel();
    void MoveWheel();
    void UpdateOnlineRewardHint();
    Routine AnimateBars();
    Routine HideWheelLater();
};

}  // namespace knockabout
