#pragma once
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseWindow.h"

namespace knockabout {

class ModelStand;

// The results page at the end of every round: pays the coins for the placing and the knock-outs,
// shows the placing and the fighter, and offers a multiplier (x5 down to x2, a step a second) on
// the coins for a rewarded video. Every exit advances the level and goes back to the launcher.
// The multiplier stands still at the press while the video plays; the offer's schedule and the
// difficulty raise of a video exit come with its reward, once.
class SettleUI : public BaseWindow {
public:
    Ref<ui::Text> ui_total_coin_num, ui_level_coin_num, ui_kill_coin_num;
    Ref<ui::RectTransform> ui_rank_num;  // one child per placing, first place first
    Ref<ui::Button> ui_share_btn, ui_ad_btn, ui_continue_btn;
    Ref<ui::RectTransform> ui_background_y, ui_background_b;  // first place, other places
    Ref<ui::RectTransform> ui_tip1, ui_tip2;

    static constexpr const char* kStandPath = "panel/model_continer/model";

    bool isAbleToOperate = true;
    int coinGot = 0;
    int maxTimes = 5, minTimes = 2;
    int coinsTimes = 5;     // the multiplier on offer
    float coinsTime = 1;    // s per multiplier step
    int progressBarNum = 0;  // segments still lit
    float time = 0, lasstTime = 0;
    float bgTime = 0.35f;  // s: the pulse after each step
    float bgtime = 0;
    bool bgMove = false;

    void Awake() override;
    void InitProperty() override { windowType = UIWindowType::Normal2; }
    void OnShow() override;
    void Update() override;
    void OnDestroy() override;
    // Back is the continue button.
    bool OnBack() override {
        OnContinueButtonPressed();
        return true;
    }

    void OnDoubleCoinButtonPressed();
    void OnShareButtonPressed();
    void OnContinueButtonPressed();
    void SelectUi();
    void NextLevel();
    void SetPlayerRank(int rank);
    void UpdateNumber(int n);
    void UpdateProgressBar(int n);
    void SetNo1Show();
    void ShowModel();
    void ClearModel();

private:
    Transform* AdChild(int index) const;
    int Segments() const;
    void RestartPulse();
    Routine PayMultiplied(int times);
    Routine PayShared();

    int pressedTimes_ = 0;  // the multiplier when the video was asked for
    bool levelAdvanced_ = false;
};

}  // namespace knockabout
