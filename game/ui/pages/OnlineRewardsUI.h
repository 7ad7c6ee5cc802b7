#pragma once
#include <array>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseWindow.h"

namespace knockabout {

// Five coin rewards for play time today, at the game manager's reward times; a video makes every
// reward not yet reached claimable at once.
class OnlineRewardsUI : public BaseWindow {
public:
    static constexpr std::array<int, 5> getGolds{50, 100, 200, 500, 1000};

    Ref<ui::Button> ui_CloseBtn, ui_AllUnlockBtn;
    Ref<ui::Slider> ui_TimeSlider;
    Ref<ui::RectTransform> ui_Awards, ui_Gets, ui_GetWindowBg;
    Ref<ui::Text> ui_Time;
    std::vector<int> awardTimes;  // s of play today
    float sliderLength = 0;
    bool udSlider = false;  // the slider follows the clock

    void Awake() override;
    void Start() override;
    void OnShow() override;
    void Update() override;
    void UpdateSlider();
    void UpdateAwardShow();
    void ButtonOnClick(int k);
    void AllUnlockBtn();
    void CloseBtn();
    bool OnBack() override {
        CloseBtn();
        return true;
    }

    // The slider's value after `t` seconds of play, with the five reward times.
    static float SliderValue(float t, const std::vector<int>& times);
};

}  // namespace knockabout
