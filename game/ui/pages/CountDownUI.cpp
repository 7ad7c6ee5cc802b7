/*
 * Runs the pre-fight countdown as a small state machine stepped by Update. OnShow measures the
 * canvas and the banner and picks the start: with a boss, noBoss walks through rise, hold and exit
 * before the numbers begin; without one they begin at once. Both parts share one page clock,
 * restarted at each change of boss phase. When 0 has shrunk, the game is told that the countdown
 * is over and the page closes, which may open the tutorial.
 */
#include "game/ui/pages/CountDownUI.h"

#include "engine/scene/Registry.h"
#include "engine/scene/Time.h"
#include "game/core/GM.h"
#include "game/core/GameData.h"
#include "game/ui/UIManager.h"
#include "game/ui/pages/GuideUI.h"

namespace knockabout {

using namespace engine;

void CountDownUI::Awake() {
    BaseWindow::Awake();
    // Listed from 0 upward, so that no can index the array directly.
    NoImages = {ui_No0, ui_No1, ui_No2, ui_No3};
}

void CountDownUI::OnShow() {
    Log::Info("Open UI!!!!");
    createBoss = GM::Instance()->createBoss;
    noBoss = 0;
    no = createBoss ? -1 : 3;
    noScale = maxScale;
    RestartClock();
    GetWH();
    UpdateNoImagers();
    // Parks the banner just below the screen: with a canvas 600 high and a banner 100 high, y is
    // -350. GetWH must have run first.
    SetBanner({0, -(scrH / 2 + bossH / 2)});
}

void CountDownUI::OnClose() {
    Log::Info("Close UI!!!!");
    GameDataStruct& d = GameData::Instance().data;
    if (d.guideIsOk) return;
    // Step 1 is the tutorial's first step inside the fight; OpenAfterCountdown itself refuses
    // while countDownOver is false.
    d.guideCount = 1;
    GuideUI::OpenAfterCountdown();
}

// The page fills the canvas, so its rectangle is the screen in the units the banner moves in.
void CountDownUI::GetWH() {
    ui::Rect screen = ui::RectOf(transform());
    scrW = screen.width;
    scrH = screen.height;
    if (ui_EY) {
        ui::Rect banner = ui_EY->rect();
        bossW = banner.width;
        bossH = banner.height;
    }
}

void CountDownUI::UpdateNoImagers() {
    for (int i = 0; i < static_cast<int>(NoImages.size()); ++i) {
        ui::Graphic* number = NoImages[i].Get();
        if (!number) continue;
        number->SetAlpha(i == no ? 1.0f : 0.0f);
        number->transform()->SetLocalScale({noScale, noScale, 1});
    }
}

void CountDownUI::SetBanner(Vec2 position) {
    if (ui_EY) ui_EY->SetAnchoredPosition(position);
}

void CountDownUI::Update() {
    if (createBoss) {
        switch (noBoss) {
            case 0: BossMove(); break;
            case 1:
                if (time >= showBoss) {
                    RestartClock();
                    noBoss = 2;
                }
                break;
            case 2: BossDele(); break;
            default:
                RestartClock();
                no = 3;
                UpdateNoImagers();
                createBoss = false;
                break;
        }
    } else {
        CountDown();
    }
    // Added after the phase has run, so when a phase restarts the clock, the next one begins with
    // this frame's time.
    time += Time::DeltaTime();
}

void CountDownUI::BossMove() {
    float travel = scrH / 2 + bossH / 2;
    if (time < moveBoss) {
        SetBanner({0, -(1 - time / moveBoss) * travel});
        return;
    }
    SetBanner({0, 0});
    RestartClock();
    noBoss = 1;
}

void CountDownUI::BossDele() {
    float travel = scrW / 2 + bossW / 2;
    if (time < deleBoss) {
        SetBanner({-(time / deleBoss) * travel, 0});
        return;
    }
    SetBanner({-5 - travel, 0});
    RestartClock();
    noBoss = 3;
}

void CountDownUI::CountDown() {
    // The tolerance keeps float rounding of the summed frame times from skipping a frame's step.
    if (time + 1e-4f < lastTime + noTime / 30) return;
    lastTime = time;
    // With the defaults a step takes off (10 - 1 + 1) / 30, a third, so a number goes from 10 to 1
    // in about 27 steps, near 0.9 s.
    noScale -= (maxScale - minScale + 1) / 30;
    if (no >= 0 && no < static_cast<int>(NoImages.size()))
        if (ui::Graphic* number = NoImages[no].Get()) number->transform()->SetLocalScale({noScale, noScale, 1});
    if (noScale > minScale) return;
    if (no == 0) {
        // Set before closing, because OnClose leads to OpenAfterCountdown, which needs it.
        GM::Instance()->countDownOver = true;
        UIManager::instance()->ClosePage(PageType::countdown);
    }
    no -= 1;
    noScale = maxScale;
    UpdateNoImagers();
}

KNOCKABOUT_COMPONENT(CountDownUI) {
    r.Base<BaseWindow>()
        .Field("ui_No3", &CountDownUI::ui_No3)
        .Field("ui_No2", &CountDownUI::ui_No2)
        .Field("ui_No1", &CountDownUI::ui_No1)
        .Field("ui_No0", &CountDownUI::ui_No0)
        .Field("ui_EY", &CountDownUI::ui_EY)
        .Field("no", &CountDownUI::no)
        .Field("noScale", &CountDownUI::noScale)
        .Field("noBoss", &CountDownUI::noBoss)
        .Field("createBoss", &CountDownUI::createBoss)
        .Field("time", &CountDownUI::time);
}

}  // namespace knockabout
