#pragma once
#include <array>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/BaseWindow.h"

namespace knockabout {

// The pre-fight countdown: an optional boss warning banner (rises 1.5 s, holds 1 s, leaves in
// 0.3 s), then 3, 2, 1 and GO, each shrinking from ten times its size. Only when it ends may the
// fighters, the controls and the round timer start.
class CountDownUI : public BaseWindow {
public:
    Ref<ui::Graphic> ui_No3, ui_No2, ui_No1, ui_No0;
    Ref<ui::RectTransform> ui_EY;  // the boss warning banner
    std::array<Ref<ui::Graphic>, 4> NoImages;  // index = number shown

    int no = 3;  // the number shown; -1 while the boss warning runs
    float noScale = 10;
    float maxScale = 10;
    float minScale = 1;
    float noTime = 1;  // s: a scale step every noTime / 30
    float time = 0, lastTime = 0;  // s: page clock, time of the last step
    bool createBoss = false;
    int noBoss = 0;  // boss-warning phase, 0 to 3
    float moveBoss = 1.5f, showBoss = 1, deleBoss = 0.3f;  // s: banner rise, hold, exit
    float scrW = 0, scrH = 0, bossW = 0, bossH = 0;  // canvas units

    void Awake() override;
    void OnShow() override;
    void OnClose() override;
    void Update() override;

    void GetWH();
    void UpdateNoImagers();
    void CountDown();
    void BossMove();
    void BossDele();

private:
    void SetBanner(Vec2 position);
    void RestartClock() { time = lastTime = 0; }
};

}  // namespace knockabout
