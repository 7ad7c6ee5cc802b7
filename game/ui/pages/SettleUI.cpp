/*
 * Pays out the finished round and runs the results page, where a video offers a multiplier that
 * counts down while the player waits. OnShow pays the base coins and saves at once, so the video
 * and share rewards come on top. Update alternates between a short pulse on the ad button and the
 * draining of its bar, and lowers the multiplier when the time is up. The buttons compete for
 * isAbleToOperate: the first to clear it decides how the page ends, and each way out finishes in
 * NextLevel.
 */
#include "game/ui/pages/SettleUI.h"

#include "engine/scene/Registry.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/audio/AudioNames.h"
#include "game/audio/SoundManager.h"
#include "game/core/EventCenter.h"
#include "game/core/FightMoney_DataMgr.h"
#include "game/core/GM.h"
#include "game/core/GameData.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/match/PlayerManager.h"
#include "game/services/ADManager.h"
#include "game/services/Analytics.h"
#include "game/services/Tarvo.h"
#include "game/ui/UIManager.h"
#include "game/ui/pages/ModelStand.h"
#include "game/ui/pages/GuideUI.h"

namespace knockabout {

using namespace engine;

namespace {

constexpr int kCoinsPerKnockOut = 100;
constexpr int kTutorialCoins = 10;
// Indexes into the dailyTasks list.
constexpr int kFirstPlaceTask = 1, kFinishedRoundTask = 0, kKnockOutTask = 5;
constexpr int kOfferEvery = 6;       // starts without the offer before it is due again
constexpr int kOfferInARowLimit = 3;
constexpr float kRewardDelay = 0.1f;  // s
// At least the number of segments in the bar, as UpdateProgressBar lights those below the number
// it gets.
constexpr int kFullBar = 10;

void Shown(ui::RectTransform* rect, bool shown) {
    if (rect) rect->gameObject()->SetActive(shown);
}

// Moves a task from 0 to 1 and leaves other values alone, so a task that is further along does not
// fall back. An index past the end is ignored.
void MarkTask(int index) {
    std::vector<int>& tasks = GameData::Instance().data.dailyTasks;
    if (index < static_cast<int>(tasks.size()) && tasks[index] == 0) tasks[index] = 1;
}

// Gives 0 when there is no main player or the player has no entry in the score table.
int PlayerKnockOuts() {
    PlayerManager* players = PlayerManager::Instance();
    PlayerCtrl* role = players ? players->mainPlayer.Get() : nullptr;
    if (!role) return 0;
    auto& scores = GM::Instance()->_playerScore;
    auto it = scores.find(Ref<PlayerCtrl>(role));
    return it != scores.end() ? it->second : 0;
}

}  // namespace

void SettleUI::Awake() {
    BaseWindow::Awake();
    Ref<SettleUI> self(this);
    auto attach = [self](ui::Button* button, void (SettleUI::*handler)()) {
        if (button)
            button->onClick.AddListener([self, handler] {
                if (SettleUI* page = self.Get()) (page->*handler)();
            });
    };
    attach(ui_ad_btn.Get(), &SettleUI::OnDoubleCoinButtonPressed);
    attach(ui_share_btn.Get(), &SettleUI::OnShareButtonPressed);
    attach(ui_continue_btn.Get(), &SettleUI::OnContinueButtonPressed);
    // Sharing never completes without a host platform that shares: no button that cannot pay.
    if (ui_share_btn) ui_share_btn->gameObject()->SetActive(Tarvo::Instance().CanShare());
}

void SettleUI::OnDestroy() { SoundManager::Instance()->StopBGM(); }

// Showing the page is what pays, so a second call would pay again. With a rank worth 200 and three
// knock-outs the sum is 200 + 300 = 500; a rank without a row adds nothing for the level.
void SettleUI::OnShow() {
    GM& gm = *GM::Instance();
    GameDataStruct& d = GameData::Instance().data;
    const FightMoney_DataBean* row = FightMoney_DataMgr::instance().GetDataById(gm.mainPlayerRank);
    int knockOuts = PlayerKnockOuts();
    int levelCoins = row ? row->Gold : 0;
    int killCoins = knockOuts * kCoinsPerKnockOut;
    // Until the guide is done both parts are fixed at 10, which makes 20 whatever the result.
    if (!d.guideIsOk) levelCoins = killCoins = kTutorialCoins;
    d.dailyKill += knockOuts;
    if (d.dailyKill >= gm.dailyKill) MarkTask(kKnockOutTask);
    coinGot = levelCoins + killCoins;
    if (ui_total_coin_num) ui_total_coin_num->text = std::to_string(coinGot);
    if (ui_level_coin_num) ui_level_coin_num->text = std::to_string(levelCoins);
    if (ui_kill_coin_num) ui_kill_coin_num->text = std::to_string(killCoins);
    SetPlayerRank(gm.mainPlayerRank);
    if (gm.isWin) {
        SoundManager::Instance()->StopBGM();
        SoundManager::Instance()->PlayClip(AudioNames::game_win, 1, 1);
    }
    gm.AddCoin(coinGot);
    GameData::Instance().Save();
    ShowModel();
    isAbleToOperate = true;
    // During the guide the offer starts at its lowest multiplier, so Update has nothing to count
    // down.
    coinsTimes = d.guideIsOk ? maxTimes : minTimes;
    progressBarNum = Segments();
    time = lasstTime = 0;
    UpdateNumber(coinsTimes);
    UpdateProgressBar(kFullBar);
    RestartPulse();
    bgtime = 0;
    SetNo1Show();
    Analytics::UI("Award");
    Analytics::FightTime();
    GuideUI::OpenOverResults();
}

// The ad button's children are found by position: 0 is the pulse, 1 the bar, 2 the multiplier
// labels. A missing one gives null, and the callers then skip that part.
Transform* SettleUI::AdChild(int index) const {
    Transform* ad = ui_ad_btn ? ui_ad_btn->transform() : nullptr;
    return ad && index < ad->childCount() ? ad->GetChild(index) : nullptr;
}

int SettleUI::Segments() const {
    Transform* bar = AdChild(1);
    return bar ? bar->childCount() : 0;
}

void SettleUI::RestartPulse() {
    if (Transform* pulse = AdChild(0)) {
        // At the lowest multiplier the pulse no longer runs: it must not stay lit over the label.
        if (auto* g = pulse->GetComponent<ui::Graphic>()) g->color = minTimes < coinsTimes ? Color::White() : Color::Clear();
        pulse->SetLocalScale(Vec3::One());
    }
    bgMove = true;
}

void SettleUI::SetPlayerRank(int rank) {
    if (!ui_rank_num) return;
    Transform* ranks = ui_rank_num->transform();
    // Child 0 stands for rank 1, so a rank beyond the children shows none of them.
    for (int i = 0; i < ranks->childCount(); ++i) ranks->GetChild(i)->gameObject()->SetActive(i + 1 == rank);
}

// Label n - 1 belongs to multiplier n. A number below the minimum leaves the current label
// standing.
void SettleUI::UpdateNumber(int n) {
    Transform* numbers = AdChild(2);
    if (!numbers || n < minTimes) return;
    for (int i = 0; i < numbers->childCount(); ++i) numbers->GetChild(i)->gameObject()->SetActive(i == n - 1);
}

void SettleUI::UpdateProgressBar(int n) {
    Transform* bar = AdChild(1);
    if (!bar) return;
    for (int i = 0; i < bar->childCount(); ++i) bar->GetChild(i)->gameObject()->SetActive(i <= n - 1);
}

void SettleUI::SetNo1Show() {
    bool first = GM::Instance()->mainPlayerRank == 1;
    Shown(ui_background_y.Get(), first);
    Shown(ui_tip1.Get(), first);
    Shown(ui_background_b.Get(), !first);
    Shown(ui_tip2.Get(), !first);
    if (first) MarkTask(kFirstPlaceTask);
}

void SettleUI::Update() {
    // The offer stands still while its video plays.
    if (!isAbleToOperate || ADManager::AdOnScreen()) return;
    float dt = Time::DeltaTime();
    // While the pulse runs the method returns early, so the countdown gets its full time after
    // each pulse.
    if (bgMove) {
        bgtime += dt;
        if (minTimes < coinsTimes)
            if (Transform* pulse = AdChild(0)) {
                // Goes from 0 towards 1 as the pulse grows and fades. Halfway, at 0.5, the scale
                // is 1.15 by 1.25 and the opacity 0.5.
                float g = bgtime / bgTime;
                if (auto* image = pulse->GetComponent<ui::Graphic>()) image->color = {1, 1, 1, 1 - g};
                pulse->SetLocalScale({1 + 0.3f * g, 1 + 0.5f * g, 1});
            }
        if (bgtime >= bgTime) {
            bgtime = 0;
            bgMove = false;
        }
        return;
    }
    time += dt;
    int segments = Segments();
    // One segment goes out per equal share of coinsTime: with 3 seconds and 10 segments, one every
    // 0.3 seconds.
    if (segments > 0 && time - lasstTime >= coinsTime / static_cast<float>(segments) && progressBarNum >= 0) {
        progressBarNum -= 1;
        lasstTime = time;
        UpdateProgressBar(progressBarNum);
    }
    if (time >= coinsTime && coinsTimes > minTimes) {
        coinsTimes -= 1;
        time = lasstTime = 0;
        UpdateNumber(coinsTimes);
        // The bar is refilled for another countdown as long as the multiplier can still drop; at
        // the minimum it stays drained.
        if (minTimes < coinsTimes) {
            progressBarNum = segments;
            UpdateProgressBar(kFullBar);
        }
        RestartPulse();
    }
}

void SettleUI::OnDoubleCoinButtonPressed() {
    if (!isAbleToOperate) return;
    GM::Instance()->adErrorMessage = "MultyGold";
    // The multiplier is fixed at the press, so the player gets the one that was on the button even
    // if the countdown moves on before the video starts.
    pressedTimes_ = coinsTimes;
    Ref<SettleUI> self(this);
    ADManager::Instance().ShowVideoAd([self] {
        SettleUI* page = self.Get();
        // Asked again because the page may have been left by another button while the video was
        // pending. Clearing the flag then lets one reward through.
        if (!page || !page->isAbleToOperate) return;
        page->isAbleToOperate = false;
        page->SelectUi();
        GM::Instance()->SetDifficulty(true);
        page->StartRoutine(page->PayMultiplied(page->pressedTimes_));
    });
    Analytics::SendEvent("double_coin", "1");
}

// The round's coins were paid when the page opened: a x5 reward ends with six times as many.
Routine SettleUI::PayMultiplied(int times) {
    co_await WaitForSeconds{kRewardDelay};
    GM::Instance()->AddCoin(coinGot * times);
    GameData::Instance().Save();
    NextLevel();
    Analytics::VideoFinish("MultyGold");
}

void SettleUI::OnShareButtonPressed() {
    if (!isAbleToOperate) return;
    Ref<SettleUI> self(this);
    Tarvo::Instance().Share([self] {
        SettleUI* page = self.Get();
        if (!page || !page->isAbleToOperate) return;
        page->isAbleToOperate = false;
        page->StartRoutine(page->PayShared());
    });
    Analytics::SendEvent("share", "1");
}

Routine SettleUI::PayShared() {
    co_await WaitForSeconds{kRewardDelay};
    // Added to the coins paid on opening, so sharing ends with three times the round's sum.
    GM::Instance()->AddCoin(coinGot * 2);
    GameData::Instance().Save();
    NextLevel();
}

// Adds no coins, since the round's sum was paid when the page opened.
void SettleUI::OnContinueButtonPressed() {
    if (!isAbleToOperate) return;
    isAbleToOperate = false;
    SelectUi();
    EventCenter::Broadcast(CustomEventType::OnChangeMoney);
    GM::Instance()->SetDifficulty(true);
    Analytics::SendEvent("continue", "1");
    NextLevel();
}

// Decides whether the offer page comes next. Any place but first, or a selectSum of 6, shows it
// and clears both counters. After a first place it also shows when continuousSelectSum is above 3,
// so at 4 but not at 3, or when something was taken last time; selectSum is then kept.
void SettleUI::SelectUi() {
    GameDataStruct& d = GameData::Instance().data;
    GM& gm = *GM::Instance();
    if (gm.mainPlayerRank != 1 || d.selectSum >= kOfferEvery) {
        d.showSelectUi = true;
        d.selectSum = 0;
        d.continuousSelectSum = 0;
    } else if (d.continuousSelectSum > kOfferInARowLimit || gm.selectUiGet) {
        d.showSelectUi = true;
        d.continuousSelectSum = 0;
    } else {
        d.showSelectUi = false;
        d.continuousSelect = true;
    }
}

void SettleUI::NextLevel() {
    // The round may advance once per page object, whichever path gets here first.
    if (levelAdvanced_) return;
    levelAdvanced_ = true;
    // Marked before the save below so that the finished round is stored with it.
    MarkTask(kFinishedRoundTask);
    GM::Instance()->NextLevel();
    GameData::Instance().Save();
    UIManager::instance()->ClosePage(PageType::settle);
    World::Current().LoadScene("Launcher");
}

// The stand is optional: without it the page simply shows no model. The look comes from the saved
// fighter, outfit and weapon.
void SettleUI::ShowModel() {
    Transform* t = transform()->Find(kStandPath);
    ModelStand* stand = t ? t->GetComponent<ModelStand>() : nullptr;
    if (!stand) return;
    const GameDataStruct& d = GameData::Instance().data;
    stand->Show(d.playerId, d.outfitId, d.weaponId);
}

void SettleUI::ClearModel() {
    Transform* t = transform()->Find(kStandPath);
    if (ModelStand* stand = t ? t->GetComponent<ModelStand>() : nullptr) stand->Clear();
}

KNOCKABOUT_COMPONENT(SettleUI) {
    r.Base<BaseWindow>()
        .Field("ui_total_coin_num", &SettleUI::ui_total_coin_num)
        .Field("ui_level_coin_num", &SettleUI::ui_level_coin_num)
        .Field("ui_kill_coin_num", &SettleUI::ui_kill_coin_num)
        .Field("ui_rank_num", &SettleUI::ui_rank_num)
        .Field("ui_share_btn", &SettleUI::ui_share_btn)
        .Field("ui_ad_btn", &SettleUI::ui_ad_btn)
        .Field("ui_continue_btn", &SettleUI::ui_continue_btn)
        .Field("ui_background_y", &SettleUI::ui_background_y)
        .Field("ui_background_b", &SettleUI::ui_background_b)
        .Field("ui_tip1", &SettleUI::ui_tip1)
        .Field("ui_tip2", &SettleUI::ui_tip2)
        .Field("isAbleToOperate", &SettleUI::isAbleToOperate)
        .Field("coinGot", &SettleUI::coinGot)
        .Field("coinsTimes", &SettleUI::coinsTimes)
        .Field("maxTimes", &SettleUI::maxTimes)
        .Field("minTimes", &SettleUI::minTimes);
}

}  // namespace knockabout
