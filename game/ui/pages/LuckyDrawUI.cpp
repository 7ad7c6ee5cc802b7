/*
 * Runs the coin wheel, whose prize is settled before the light moves. LotteryBtn starts LuckyDraw
 * directly for the free draw or from the video callback, and LuckyDraw fixes the number of steps
 * that Style1 then plays out. The prize leaves through the award dialog when Style1 finishes, or
 * through OnClose when the page closes first; drawing_ is cleared before either, so only one of
 * them pays. isrun blocks further presses meanwhile.
 */
#include "game/ui/pages/LuckyDrawUI.h"

#include "engine/core/Random.h"
#include "engine/scene/Registry.h"
#include "game/core/GM.h"
#include "game/core/GameData.h"
#include "game/services/Analytics.h"
#include "game/ui/UIManager.h"
#include "game/ui/pages/PageBinding.h"
#include "game/ui/pages/Wallet.h"

namespace knockabout {

namespace {

constexpr float kLastPause = 0.7f;  // s before the last move, in half of the draws
constexpr float kPaceStep = 0.05f;  // s

void ShowFreeMark(const Ref<ui::Button>& lottery, bool shown) {
    Transform* t = lottery ? lottery->transform() : nullptr;
    if (t && t->childCount() > 2) t->GetChild(2)->gameObject()->SetActive(shown);
}

}  // namespace

void LuckyDrawUI::Awake() {
    BaseWindow::Awake();
    OnClick(ui_CloseBtn.Get(), this, &LuckyDrawUI::CloseBtn);
    OnClick(ui_LotteryBtn.Get(), this, &LuckyDrawUI::LotteryBtn);
    number = 0;
}

void LuckyDrawUI::OnShow() {
    Light(-1);
    ShowFreeMark(ui_LotteryBtn, !GameData::Instance().data.isLuckyDraw);
    // A draw cut short by closing makes Style1 return without clearing isrun, so the button is
    // released here.
    isrun = false;
}

void LuckyDrawUI::OnClose() {
    if (!drawing_) return;
    // Closed mid-draw: the light stops where the draw would have, and its prize is paid now.
    drawing_ = false;
    // number plus limit stays constant across Style1's waits, so this is the sector it would have
    // reached: from 3 with 10 steps left, 13 % 8 is 5, which pays 100.
    number = StopSector(number, limit);
    Log::Info("抽奖中途关闭，发放奖励:", coinAwards[number]);
    Wallet::PayCoins(coinAwards[number]);
}

void LuckyDrawUI::LotteryBtn() {
    if (isrun) return;
    isrun = true;
    GameDataStruct& d = GameData::Instance().data;
    if (d.isLuckyDraw) {
        Analytics::VideoClick("Lottery video");
        Ref<LuckyDrawUI> self(this);
        Wallet::RequestVideo("Lottery video", [self] {
            LuckyDrawUI* page = self.Get();
            if (!page || !page->isActiveAndEnabled() || page->drawing_) return;
            page->LuckyDraw();
            Analytics::VideoFinish("Lottery video");
        });
        return;
    }
    LuckyDraw();
    d.isLuckyDraw = true;
    Wallet::Save();
    ShowFreeMark(ui_LotteryBtn, false);
}

void LuckyDrawUI::LuckyDraw() {
    style = Random::RangeInclusive(1, 4);
    limit = maxLimit = Random::RangeInclusive(12, 36);
    time = 0.5f;
    drawing_ = true;
    StartRoutine(Style1());
}

Routine LuckyDrawUI::Style1() {
    while (true) {
        Light(number);
        // Styles 3 and 4 hold the light longer on the sector before the final one.
        co_await WaitForSeconds{limit == 1 && style > 2 ? kLastPause : time};
        if (!drawing_) co_return;  // paid on closing
        // The first eight passes shorten the wait from 0.5 s to 0.1 s; passes with 7 or fewer
        // steps left lengthen it. Where the two overlap the shortening wins: a 12-step draw starts
        // slowing at 4 steps left, and its last wait is 0.3 s.
        if (maxLimit - limit < 8)
            time -= kPaceStep;
        else if (limit <= 7)
            time += kPaceStep;
        if (limit <= 0) break;
        limit -= 1;
        number = StopSector(number, 1);
    }
    drawing_ = false;
    GM& gm = *GM::Instance();
    gm.getAwardMessage = "Coin";
    gm.getAwardNum = coinAwards[number];
    UIManager::instance()->OpenPage(PageType::getaward);
    isrun = false;
}

void LuckyDrawUI::Light(int sector) {
    Transform* sectors = ui_PitchOns ? ui_PitchOns->transform() : nullptr;
    if (!sectors) return;
    for (int i = 0; i < sectors->childCount(); ++i) ShowChild(sectors->GetChild(i), "PitchOn", i == sector);
}

void LuckyDrawUI::CloseBtn() { UIManager::instance()->ClosePage(PageType::luckydraw); }

KNOCKABOUT_COMPONENT(LuckyDrawUI) {
    r.Base<BaseWindow>()
        .Field("ui_CloseBtn", &LuckyDrawUI::ui_CloseBtn)
        .Field("ui_LotteryBtn", &LuckyDrawUI::ui_LotteryBtn)
        .Field("ui_PitchOns", &LuckyDrawUI::ui_PitchOns)
        .Field("number", &LuckyDrawUI::number)
        .Field("limit", &LuckyDrawUI::limit)
        .Field("maxLimit", &LuckyDrawUI::maxLimit)
        .Field("isrun", &LuckyDrawUI::isrun);
}

}  // namespace knockabout
