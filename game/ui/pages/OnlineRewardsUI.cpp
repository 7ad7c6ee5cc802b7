/*
 * Shows five timed rewards from the saved schedule, where an entry of 0 is not reached, 1 can be
 * claimed and 2 has been claimed. Start lays out the slots and decides whether the slider follows
 * the clock; Update then redraws the slots from the schedule. A claim goes through ButtonOnClick,
 * which marks and saves the entry before opening the award dialog, and AllUnlockBtn raises the
 * unreached entries after a video. The page keeps no claim state of its own.
 */
#include "game/ui/pages/OnlineRewardsUI.h"

#include "engine/scene/Registry.h"
#include "engine/ui/Image.h"
#include "game/core/GM.h"
#include "game/core/GameData.h"
#include "game/services/ADManager.h"
#include "game/ui/Strings.h"
#include "game/ui/UIManager.h"
#include "game/ui/pages/PageBinding.h"
#include "game/ui/pages/Wallet.h"

namespace knockabout {

namespace {

Transform* Award(const Ref<ui::RectTransform>& awards, int k) {
    Transform* t = awards ? awards->transform() : nullptr;
    return t && k < t->childCount() ? t->GetChild(k) : nullptr;
}

}  // namespace

void OnlineRewardsUI::Awake() {
    BaseWindow::Awake();
    OnClick(ui_AllUnlockBtn.Get(), this, &OnlineRewardsUI::AllUnlockBtn);
    OnClick(ui_CloseBtn.Get(), this, &OnlineRewardsUI::CloseBtn);
    awardTimes = GM::Instance()->awardTimes;
}

void OnlineRewardsUI::Start() {
    const std::vector<int>& schedule = GameData::Instance().data.getSchedule;
    udSlider = false;
    // Stays true for an empty schedule too, which leaves the bar full and fixed.
    bool reachedAll = true;
    for (int entry : schedule) {
        if (entry == 0) {
            reachedAll = false;
            break;
        }
        Log::Info("重置FAlse");
    }
    udSlider = !reachedAll;
    if (reachedAll && ui_TimeSlider) ui_TimeSlider->SetValueWithoutNotify(1);
    if (ui_Time) ui_Time->text = GM::Instance()->OnlineRewardText();
    if (ui_GetWindowBg) ui_GetWindowBg->gameObject()->SetActive(false);
    sliderLength = ui_TimeSlider ? ui_TimeSlider->GetComponent<ui::RectTransform>()->rect().width : 0;
    for (int k = 0; k < 5; ++k) {
        // The slots sit at fifths of the bar to match SliderValue, which gains a fifth at each
        // reward time: a width of 500 puts them at 100, 200, 300, 400 and 500.
        float x = sliderLength / 5 * static_cast<float>(k + 1);
        for (const Ref<ui::RectTransform>& row : {ui_Awards, ui_Gets})
            if (Transform* t = Award(row, k))
                if (auto* rect = t->GetComponent<ui::RectTransform>()) rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
    }
}

void OnlineRewardsUI::OnShow() {
    for (int k = 0; k < 5; ++k) SetChildText(Award(ui_Awards, k), "Text", Strings::Format("coins_plus", {std::to_string(getGolds[k])}));
    if (ui_GetWindowBg) ui_GetWindowBg->gameObject()->SetActive(false);
    UpdateAwardShow();
}

void OnlineRewardsUI::Update() {
    if (udSlider) UpdateSlider();
    // Runs even when the slider is fixed, so that a schedule entry changed outside this page still
    // shows.
    UpdateAwardShow();
}

// Gives each stretch between reward times an equal fifth of the bar, however long it lasts. The
// search runs from the latest time back, so the times must ascend. With 60, 180, 300, 600 and 900,
// t = 120 is halfway from the first to the second: 0.5 / 5 + 0.2 = 0.3. Fewer than five times give
// 0.
float OnlineRewardsUI::SliderValue(float t, const std::vector<int>& T) {
    if (T.size() < 5) return 0;
    if (t >= static_cast<float>(T[4])) return 1;
    for (int k = 3; k >= 0; --k)
        if (t >= static_cast<float>(T[k]))
            return (t - static_cast<float>(T[k])) / static_cast<float>(T[k + 1] - T[k]) / 5 + 0.2f * static_cast<float>(k + 1);
    return t / static_cast<float>(T[0]) / 5;
}

void OnlineRewardsUI::UpdateSlider() {
    if (ui_TimeSlider) ui_TimeSlider->SetValueWithoutNotify(SliderValue(GameData::Instance().data.todyTime, awardTimes));
    if (ui_Time) ui_Time->text = GM::Instance()->OnlineRewardText();
}

void OnlineRewardsUI::UpdateAwardShow() {
    const std::vector<int>& schedule = GameData::Instance().data.getSchedule;
    Ref<OnlineRewardsUI> self(this);
    for (int k = 0; k < 5 && k < static_cast<int>(schedule.size()); ++k) {
        Transform* award = Award(ui_Awards, k);
        auto* button = award ? award->GetComponent<ui::Button>() : nullptr;
        Transform* icon = award ? award->Find("Icon") : nullptr;
        Transform* got = award ? award->Find("Get") : nullptr;
        auto* iconImage = icon ? icon->GetComponent<ui::Graphic>() : nullptr;
        auto* gotImage = got ? got->GetComponent<ui::Graphic>() : nullptr;
        if (!button || !iconImage || !gotImage) continue;
        int e = schedule[k];
        // An entry outside 0 to 2 leaves the slot as it was.
        if (e < 0 || e > 2) continue;
        iconImage->color = e == 0 ? Color{0.5f, 0.5f, 0.5f, 1} : Color{1, 1, 1, 1};
        gotImage->color.a = e == 2 ? 1.0f : 0.0f;
        button->interactable = e == 1;
        // This method runs every frame, so the count check keeps listeners from piling up; k is
        // captured by value so the click names its own slot.
        if (e == 1 && button->onClick.ListenerCount() == 0)
            button->onClick.AddListener([self, k] {
                if (OnlineRewardsUI* page = self.Get()) page->ButtonOnClick(k);
            });
    }
}

void OnlineRewardsUI::ButtonOnClick(int k) {
    std::vector<int>& schedule = GameData::Instance().data.getSchedule;
    if (k < 0 || k >= static_cast<int>(schedule.size()) || schedule[k] != 1) return;  // claimed once
    // Claimed and saved before the prize dialog pays it.
    schedule[k] = 2;
    Wallet::Save();
    GM& gm = *GM::Instance();
    gm.awardName = "Day";
    gm.getAwardMessage = "Coin";
    gm.getAwardNum = getGolds[k];
    UIManager::instance()->OpenPage(PageType::getaward);
}

void OnlineRewardsUI::AllUnlockBtn() {
    Ref<OnlineRewardsUI> self(this);
    ADManager::Instance().ShowVideoAd([self] {
        Log::Info("全部解锁");
        GameDataStruct& d = GameData::Instance().data;
        // Claimed entries stay at 2, so the video cannot make them pay again. This and the save
        // come before the page check, so the unlock holds even if the page has gone.
        for (int& entry : d.getSchedule)
            if (entry == 0) entry = 1;
        Wallet::Save();
        OnlineRewardsUI* page = self.Get();
        if (!page) return;
        page->UpdateAwardShow();
        page->udSlider = false;
        if (page->ui_TimeSlider) page->ui_TimeSlider->SetValueWithoutNotify(1);
        // Adds the last reward time to the play time, so UpdateSlider computes 1 instead of
        // pulling the bar back.
        if (page->awardTimes.size() >= 5) d.todyTime += static_cast<float>(page->awardTimes[4]);
        page->UpdateSlider();
    });
}

void OnlineRewardsUI::CloseBtn() { UIManager::instance()->ClosePage(PageType::onlinerewards); }

KNOCKABOUT_COMPONENT(OnlineRewardsUI) {
    r.Base<BaseWindow>()
        .Field("ui_CloseBtn", &OnlineRewardsUI::ui_CloseBtn)
        .Field("ui_AllUnlockBtn", &OnlineRewardsUI::ui_AllUnlockBtn)
        .Field("ui_TimeSlider", &OnlineRewardsUI::ui_TimeSlider)
        .Field("ui_Awards", &OnlineRewardsUI::ui_Awards)
        .Field("ui_Gets", &OnlineRewardsUI::ui_Gets)
        .Field("ui_Time", &OnlineRewardsUI::ui_Time)
        .Field("ui_GetWindowBg", &OnlineRewardsUI::ui_GetWindowBg)
        .Field("udSlider", &OnlineRewardsUI::udSlider)
        .Method("ButtonOnClick", &OnlineRewardsUI::ButtonOnClick);
}

}  // namespace knockabout
