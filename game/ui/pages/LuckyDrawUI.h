#pragma once
#include <array>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/BaseWindow.h"

namespace knockabout {

// The eight-sector wheel: a light runs round and stops on a coin prize. One free draw a day,
// further draws for a video. A draw cut short by closing the dialog still pays its prize once.
class LuckyDrawUI : public BaseWindow {
public:
    static constexpr std::array<int, 8> coinAwards{200, 300, 1000, 100, 500, 100, 200, 300};

    Ref<ui::Button> ui_CloseBtn, ui_LotteryBtn;
    Ref<ui::RectTransform> ui_PitchOns;
    int number = 0;  // the lit sector
    int limit = 0, maxLimit = 0;  // steps left, steps of this draw
    int style = 1;
    float time = 0.5f;  // s: the current step's wait
    bool isrun = false;  // drawing, or waiting for the draw's video

    void Awake() override;
    void OnShow() override;
    void OnClose() override;
    void LotteryBtn();
    void LuckyDraw();
    Routine Style1();
    void CloseBtn();
    bool OnBack() override {
        CloseBtn();
        return true;
    }

    // Where a draw of `steps` steps that starts on `from` stops.
    static int StopSector(int from, int steps) { return (from + steps) % static_cast<int>(coinAwards.size()); }

private:
    void Light(int sector);
    bool drawing_ = false;  // a draw's prize is decided and not handed over yet
};

}  // namespace knockabout
