/*
 * Shows the daily tasks and pays for finished ones. A task's state sits in the saved dailyTasks
 * list: 0 is open, 1 is finished but unpaid, 2 is paid, and it decides which of the row's three
 * buttons shows. Awake gathers the numbered widgets into arrays, so that one index k means the
 * same row in widgets, awards and saved states. OnShow redraws the rows from the saved data, Claim
 * changes a single one, and the clock is rewritten at every Update.
 */
#include "game/ui/pages/DailyTaskUI.h"

#include <cstdio>

#include "engine/core/WallClock.h"
#include "engine/scene/Registry.h"
#include "game/core/GM.h"
#include "game/core/GameData.h"
#include "game/core/Player_DataMgr.h"
#include "game/core/Upgrade_DataMgr.h"
#include "game/ui/Strings.h"
#include "game/ui/UIManager.h"
#include "game/ui/pages/MainPageCall.h"
#include "game/ui/pages/UI_Main.h"
#include "game/ui/pages/PageBinding.h"
#include "game/ui/pages/Wallet.h"

namespace knockabout {

namespace {

void Show(const Ref<ui::Button>& b, bool shown) {
    if (b) b->gameObject()->SetActive(shown);
}

// Takes p in percent, 0 to 100. The text drops the fraction while the slider keeps it: 37.5 shows
// "37%" and sets 0.375. SetValueWithoutNotify moves the slider without running its change
// listeners.
void Progress(const Ref<ui::Text>& text, const Ref<ui::Slider>& slider, float p) {
    if (text) text->text = std::to_string(static_cast<int>(p)) + "%";
    if (slider) slider->SetValueWithoutNotify(p / 100);
}

}  // namespace

void DailyTaskUI::Awake() {
    BaseWindow::Awake();
    OnClick(ui_CloseBtn.Get(), this, &DailyTaskUI::CloseBtn);
    missions = {ui_mission1, ui_mission2, ui_mission3, ui_mission4, ui_mission5, ui_mission6};
    goBtns = {ui_GoBtn1, ui_GoBtn2, ui_GoBtn3, ui_GoBtn4, ui_GoBtn5, ui_GoBtn6};
    claimBtns = {ui_ClaimBtn1, ui_ClaimBtn2, ui_ClaimBtn3, ui_ClaimBtn4, ui_ClaimBtn5, ui_ClaimBtn6};
    claimedBtns = {ui_ClaimedBtn1, ui_ClaimedBtn2, ui_ClaimedBtn3, ui_ClaimedBtn4, ui_ClaimedBtn5, ui_ClaimedBtn6};
    scheduleTexts = {ui_scheduleText1, ui_scheduleText2, ui_scheduleText3, ui_scheduleText4, ui_scheduleText5, ui_scheduleText6};
    missionSliders = {ui_missionSlider1, ui_missionSlider2, ui_missionSlider3, ui_missionSlider4, ui_missionSlider5,
                      ui_missionSlider6};
    // Must come after the arrays are filled, since it reads claimBtns and goBtns.
    AddListeners();
}

void DailyTaskUI::AddListeners() {
    // The listeners hold a Ref and look the page up at click time, so a click does nothing once
    // the page is gone.
    Ref<DailyTaskUI> self(this);
    for (int k = 0; k < 6; ++k) {
        if (ui::Button* claim = claimBtns[k].Get())
            claim->onClick.AddListener([self, k] {
                if (DailyTaskUI* page = self.Get()) page->Claim(k);
            });
        if (ui::Button* go = goBtns[k].Get())
            go->onClick.AddListener([self, k] {
                if (DailyTaskUI* page = self.Get()) page->Go(k);
            });
    }
}

void DailyTaskUI::Claim(int k) {
    std::vector<int>& tasks = GameData::Instance().data.dailyTasks;
    if (k < 0 || k >= static_cast<int>(tasks.size()) || tasks[k] != 1) return;  // paid once
    // Moved to paid before the coins are given, so a second call for the same row stops at the
    // check above. Row 1, for example, pays awards[1], 20 coins.
    tasks[k] = 2;
    Wallet::PayTaskCoins(awards[k]);
    Show(goBtns[k], false);
    Show(claimBtns[k], false);
    Show(claimedBtns[k], true);
}

void DailyTaskUI::Go(int k) {
    UI_Main* main = FindMainPage();
    if (!main) return;
    // Rows 2 and 3 lead to the upgrade and shop pages, and this page then closes. The other rows
    // go through the start button's handler, and the page is not closed here.
    if (k == 2 || k == 3) {
        if (k == 2)
            main->OnUpgradeClick();
        else
            main->OnShopClick();
        UIManager::instance()->ClosePage(PageType::dailytask);
    } else {
        main->OnStartClick();
    }
}

void DailyTaskUI::OnShow() {
    Log::Info("打开窗口!!!");
    UpdateTaskProgress();
}

int DailyTaskUI::DamageTarget() {
    const Upgrade_DataBean* level = Upgrade_DataMgr::instance().GetDataById(GameData::Instance().data.attackLevel);
    const Player_DataBean* fighter = Player_DataMgr::instance().GetDataById(1);
    if (!level || !fighter) return GM::Instance()->dailyDamage;
    // The product is cut to a whole number before it is multiplied: 12.6 with a dailyDamage of 100
    // gives 1200, not 1260. Without the table rows, dailyDamage alone is the target.
    return static_cast<int>(level->Attack * fighter->Attack) * GM::Instance()->dailyDamage;
}

void DailyTaskUI::UpdateTaskProgress() {
    const GameDataStruct& d = GameData::Instance().data;
    for (int k = 0; k < 6 && k < static_cast<int>(d.dailyTasks.size()); ++k) {
        int e = d.dailyTasks[k];
        // A row with an unknown state keeps the buttons it had; the other rows are still drawn.
        if (e < 0 || e > 2) {
            Log::Info("每日任务获取状态数据错误!");
            continue;
        }
        Show(goBtns[k], e == 0);
        Show(claimBtns[k], e == 1);
        Show(claimedBtns[k], e == 2);
        // The first four tasks have no partial progress: open shows 0%, finished or paid 100%.
        if (k < 4) Progress(scheduleTexts[k], missionSliders[k], e != 0 ? 100 : 0);
    }
    // Rows 4 and 5 are read by index below, so a shorter list ends here.
    if (d.dailyTasks.size() < 6) return;
    int target = DamageTarget();
    Transform* row5 = missions[4] ? missions[4]->transform() : nullptr;
    SetChildText(row5, "MessagText", Strings::Format("task_damage", {std::to_string(target)}));
    // A finished task stays at 100% even if a higher attack level has since raised the target. The
    // target test also prevents a division by zero; 600 damage of 2400 shows 25%.
    Progress(scheduleTexts[4], missionSliders[4],
             d.dailyTasks[4] != 0 || target <= 0 ? 100 : std::min(100.0f, 100.0f * d.dailyDamage / target));
    Transform* row6 = missions[5] ? missions[5]->transform() : nullptr;
    int goal = GM::Instance()->dailyKill;
    // A finished row shows the goal as its count, such as 20 of 20. An open one shows the real
    // count, and only its bar is capped at 100%.
    int kills = d.dailyTasks[5] != 0 ? goal : d.dailyKill;
    SetChildText(row6, "MessagText", Strings::Format("task_knockouts", {std::to_string(kills), std::to_string(goal)}));
    Progress(scheduleTexts[5], missionSliders[5],
             d.dailyTasks[5] != 0 || goal <= 0 ? 100 : std::min(100.0f, 100.0f * kills / goal));
}

std::string DailyTaskUI::TimeLeftText(int hour, int minute) {
    // Counts the minutes to midnight: 18:45 is minute 1125, which leaves 315, "05:15". At 00:00
    // the result is "24:00".
    int left = 24 * 60 - (hour * 60 + minute);
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", left / 60 % 100, left % 60);
    return text;
}

void DailyTaskUI::TopTime() {
    LocalDateTime now = WallClock::Now();
    if (ui_TopTime) ui_TopTime->text = TimeLeftText(now.hour, now.minute);
}

void DailyTaskUI::CloseBtn() { UIManager::instance()->ClosePage(PageType::dailytask); }

KNOCKABOUT_COMPONENT(DailyTaskUI) {
    // The arrays are not registered, as Awake builds them from these single references; a new row
    // needs both.
    auto& b = r.Base<BaseWindow>();
    b.Field("ui_CloseBtn", &DailyTaskUI::ui_CloseBtn).Field("ui_TopTime", &DailyTaskUI::ui_TopTime);
    b.Field("ui_mission1", &DailyTaskUI::ui_mission1).Field("ui_mission2", &DailyTaskUI::ui_mission2);
    b.Field("ui_mission3", &DailyTaskUI::ui_mission3).Field("ui_mission4", &DailyTaskUI::ui_mission4);
    b.Field("ui_mission5", &DailyTaskUI::ui_mission5).Field("ui_mission6", &DailyTaskUI::ui_mission6);
    b.Field("ui_GoBtn1", &DailyTaskUI::ui_GoBtn1).Field("ui_GoBtn2", &DailyTaskUI::ui_GoBtn2);
    b.Field("ui_GoBtn3", &DailyTaskUI::ui_GoBtn3).Field("ui_GoBtn4", &DailyTaskUI::ui_GoBtn4);
    b.Field("ui_GoBtn5", &DailyTaskUI::ui_GoBtn5).Field("ui_GoBtn6", &DailyTaskUI::ui_GoBtn6);
    b.Field("ui_ClaimBtn1", &DailyTaskUI::ui_ClaimBtn1).Field("ui_ClaimBtn2", &DailyTaskUI::ui_ClaimBtn2);
    b.Field("ui_ClaimBtn3", &DailyTaskUI::ui_ClaimBtn3).Field("ui_ClaimBtn4", &DailyTaskUI::ui_ClaimBtn4);
    b.Field("ui_ClaimBtn5", &DailyTaskUI::ui_ClaimBtn5).Field("ui_ClaimBtn6", &DailyTaskUI::ui_ClaimBtn6);
    b.Field("ui_ClaimedBtn1", &DailyTaskUI::ui_ClaimedBtn1).Field("ui_ClaimedBtn2", &DailyTaskUI::ui_ClaimedBtn2);
    b.Field("ui_ClaimedBtn3", &DailyTaskUI::ui_ClaimedBtn3).Field("ui_ClaimedBtn4", &DailyTaskUI::ui_ClaimedBtn4);
    b.Field("ui_ClaimedBtn5", &DailyTaskUI::ui_ClaimedBtn5).Field("ui_ClaimedBtn6", &DailyTaskUI::ui_ClaimedBtn6);
    b.Field("ui_scheduleText1", &DailyTaskUI::ui_scheduleText1).Field("ui_scheduleText2", &DailyTaskUI::ui_scheduleText2);
    b.Field("ui_scheduleText3", &DailyTaskUI::ui_scheduleText3).Field("ui_scheduleText4", &DailyTaskUI::ui_scheduleText4);
    b.Field("ui_scheduleText5", &DailyTaskUI::ui_scheduleText5).Field("ui_scheduleText6", &DailyTaskUI::ui_scheduleText6);
    b.Field("ui_missionSlider1", &DailyTaskUI::ui_missionSlider1).Field("ui_missionSlider2", &DailyTaskUI::ui_missionSlider2);
    b.Field("ui_missionSlider3", &DailyTaskUI::ui_missionSlider3).Field("ui_missionSlider4", &DailyTaskUI::ui_missionSlider4);
    b.Field("ui_missionSlider5", &DailyTaskUI::ui_missionSlider5).Field("ui_missionSlider6", &DailyTaskUI::ui_missionSlider6);
    b.Method("Claim", &DailyTaskUI::Claim).Method("UpdateTaskProgress", &DailyTaskUI::UpdateTaskProgress);
}

}  // namespace knockabout
