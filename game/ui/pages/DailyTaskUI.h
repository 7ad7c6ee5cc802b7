#pragma once
#include <array>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseWindow.h"

namespace knockabout {

// Six tasks that reset every day; a finished one is claimed for task coins, an open one has a
// "go" button that leads to where it is done.
class DailyTaskUI : public BaseWindow {
public:
    static constexpr std::array<int, 6> awards{10, 20, 10, 10, 30, 20};  // task coins

    Ref<ui::Button> ui_CloseBtn;
    Ref<ui::Text> ui_TopTime;
    Ref<ui::Image> ui_mission1, ui_mission2, ui_mission3, ui_mission4, ui_mission5, ui_mission6;
    Ref<ui::Button> ui_GoBtn1, ui_GoBtn2, ui_GoBtn3, ui_GoBtn4, ui_GoBtn5, ui_GoBtn6;
    Ref<ui::Button> ui_ClaimBtn1, ui_ClaimBtn2, ui_ClaimBtn3, ui_ClaimBtn4, ui_ClaimBtn5, ui_ClaimBtn6;
    Ref<ui::Button> ui_ClaimedBtn1, ui_ClaimedBtn2, ui_ClaimedBtn3, ui_ClaimedBtn4, ui_ClaimedBtn5, ui_ClaimedBtn6;
    Ref<ui::Text> ui_scheduleText1, ui_scheduleText2, ui_scheduleText3, ui_scheduleText4, ui_scheduleText5,
        ui_scheduleText6;
    Ref<ui::Slider> ui_missionSlider1, ui_missionSlider2, ui_missionSlider3, ui_missionSlider4, ui_missionSlider5,
        ui_missionSlider6;

    std::array<Ref<ui::Image>, 6> missions;
    std::array<Ref<ui::Button>, 6> goBtns, claimBtns, claimedBtns;
    std::array<Ref<ui::Text>, 6> scheduleTexts;
    std::array<Ref<ui::Slider>, 6> missionSliders;

    void Awake() override;
    void OnShow() override;
    void Update() override { TopTime(); }
    void UpdateTaskProgress();
    void AddListeners();
    void TopTime();
    void CloseBtn();
    bool OnBack() override {
        CloseBtn();
        return true;
    }
    void Claim(int k);
    void Go(int k);

    // Time left today as "hh:mm" at local hour and minute (23:59 leaves "00:01").
    static std::string TimeLeftText(int hour, int minute);
    // Today's damage the damage task asks for.
    static int DamageTarget();
};

}  // namespace knockabout
