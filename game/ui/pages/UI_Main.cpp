/*
 * Drives the main page: it wires the buttons, keeps coins, model and hints in step with the saved
 * data, and starts a fight. Awake binds clicks from one table and subscribes to three events,
 * which OnDestroy must undo. OnShow recomputes what may have changed while another page was open,
 * while Update handles the online reward and the moving wheel each frame. Most clicks just open a
 * page through UIManager; OnStartClick either opens the selection page or prepares GM and loads
 * the match scene.
 */
#include "game/ui/pages/UI_Main.h"

#include <cmath>
#include <random>

#include "engine/core/Random.h"
#include "engine/render/Screen.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/core/EventCenter.h"
#include "game/core/GM.h"
#include "game/core/GameData.h"
#include "game/core/LayerManager.h"
#include "game/core/Player_Name_DataMgr.h"
#include "game/services/ADManager.h"
#include "game/services/Analytics.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITools.h"
#include "game/ui/pages/ModelStand.h"
#include "game/ui/pages/GuideUI.h"

namespace knockabout {

using namespace engine;

namespace {

constexpr float kBarWidth = 1580;  // canvas units at the noise's middle

// Names come from a stream of their own, so that the pages shown before a fight do not shift the
// fight's random numbers: a seed replays the same fight however the player got to it.
int NameRow(int rows) {
    // Seeded once, on the first call, from the seed current at that moment. Later calls continue
    // the same sequence, so a seed changed afterwards does not reach it.
    static std::mt19937_64 stream(Random::CurrentSeed() ^ 0x9E3779B97F4A7C15ull);
    return std::uniform_int_distribution<int>(1, rows)(stream);
}

// Awake and OnDestroy each build their own CallBack, so a removal has to name the same page and
// handler as the subscription it ends.
CallBack<> Subscriber(UI_Main* page, void (UI_Main::*handler)()) { return CallBack<>(page, handler); }

// The hint image "Image" under a reward button.
GameObject* Hint(ui::Button* button) {
    // A missing button or a button without that child gives null, which turns ShowHint into a
    // no-op.
    Transform* t = button ? button->transform()->Find("Image") : nullptr;
    return t ? t->gameObject() : nullptr;
}

void ShowHint(ui::Button* button, bool shown) {
    if (GameObject* hint = Hint(button)) hint->SetActive(shown);
}

// Ties a button field to its click handler and to the component its page needs. Pointers to
// members let one static table serve whichever page instance runs Awake.
struct PageButton {
    Ref<ui::Button> UI_Main::*button;
    void (UI_Main::*handler)();
    const char* pageComponent;  // null: always there
};

const PageButton kButtons[] = {
    {&UI_Main::ui_play_btn, &UI_Main::OnStartClick, nullptr},
    {&UI_Main::ui_settings_btn, &UI_Main::OnSettingsClick, nullptr},
    {&UI_Main::ui_shop_btn, &UI_Main::OnShopClick, "ShopUI"},
    {&UI_Main::ui_powerup_btn, &UI_Main::OnUpgradeClick, "SkillUpgradeUI"},
    {&UI_Main::ui_OnlineRewards, &UI_Main::OnOnlineReward, "OnlineRewardsUI"},
    {&UI_Main::ui_LuckyDrawBtn, &UI_Main::OnLuckyDraw, "LuckyDrawUI"},
    {&UI_Main::ui_TaskBtn, &UI_Main::OnTask, "DailyTaskUI"},
    {&UI_Main::ui_SignInBtn, &UI_Main::OnSignIn, "SignInUI"},
    {&UI_Main::ui_WheelBtn, &UI_Main::OnWheel, "AdGetGoldUI"},
};

}  // namespace

// A null name counts as present, which keeps the play and settings buttons visible without a
// lookup.
bool UI_Main::HasPage(const char* pageComponent) { return !pageComponent || Registry::FindType(pageComponent) != nullptr; }

void UI_Main::Awake() {
    Analytics::GameStart();
    Analytics::UI("Main");
    BaseWindow::Awake();
    Ref<UI_Main> self(this);
    for (const PageButton& b : kButtons) {
        ui::Button* button = (this->*b.button).Get();
        if (!button) continue;
        if (!HasPage(b.pageComponent)) {
            button->gameObject()->SetActive(false);
            continue;
        }
        // The listener holds a Ref and checks it on each click, so a click that arrives once the
        // page is gone calls nothing.
        button->onClick.AddListener([self, handler = b.handler] {
            if (UI_Main* page = self.Get()) (page->*handler)();
        });
    }
    EventCenter::AddListener(CustomEventType::OnChangeMoney, Subscriber(this, &UI_Main::RefreshMoneyText));
    EventCenter::AddListener(CustomEventType::OnChangePlayer, Subscriber(this, &UI_Main::ShowModel));
    EventCenter::AddListener(CustomEventType::OnDailyTaskHint, Subscriber(this, &UI_Main::UpdateDailyHint));
    StartRoutine(AnimateBars());
    GameDataStruct& d = GameData::Instance().data;
    // The name is drawn only while none is stored, so later visits keep it. If the table gives no
    // row, the name stays empty and the next Awake draws again.
    if (d.playerName.empty()) d.playerName = GetRandomName();
    if (ui_name_text) ui_name_text->text = d.playerName;
}

// Each subscription made in Awake needs its counterpart here, or an event could still be sent to a
// destroyed page.
void UI_Main::OnDestroy() {
    EventCenter::RemoveListener(CustomEventType::OnChangeMoney, Subscriber(this, &UI_Main::RefreshMoneyText));
    EventCenter::RemoveListener(CustomEventType::OnChangePlayer, Subscriber(this, &UI_Main::ShowModel));
    EventCenter::RemoveListener(CustomEventType::OnDailyTaskHint, Subscriber(this, &UI_Main::UpdateDailyHint));
}

// The online reward hint is not refreshed here because Update does it every frame.
void UI_Main::OnShow() {
    Log::Info("我展示出来了");
    ShowModel();
    RefreshMoneyText();
    Log::Info("难度系数:", GameData::Instance().data.difficulty);
    ADManager::Instance().ShowInterAd();
    ShowWheel();
    UpdateDailyHint();
    UpdateSignInHint();
    UpdateLuckyDrawHint();
    GuideUI::OpenOverMainPage();
}

void UI_Main::RefreshMoneyText() {
    const GameDataStruct& d = GameData::Instance().data;
    if (ui_money_text) ui_money_text->text = std::to_string(d.coin);
    if (ui_task_text) ui_task_text->text = std::to_string(d.taskCoin);
}

// Looked up anew on each call. Null means that either the path or the ModelStand component on it
// is absent, and TryOnShowModel logs the same warning for both.
ModelStand* UI_Main::Stand() const {
    Transform* t = transform()->Find(kStandPath);
    return t ? t->GetComponent<ModelStand>() : nullptr;
}

void UI_Main::ShowModel() { TryOnShowModel(-1, -1, -1); }

void UI_Main::TryOnShowModel(int playerId, int outfitId, int weaponId) {
    const GameDataStruct& d = GameData::Instance().data;
    ModelStand* stand = Stand();
    if (!stand) {
        Log::Warning("window UI_Main,can not find：", kStandPath);
        return;
    }
    // Each argument falls back on its own: (-1, 5, -1) shows outfit 5 with the stored player and
    // weapon. The stored choice is not changed here, so ShowModel can bring it back.
    stand->Show(playerId < 0 ? d.playerId : playerId, outfitId < 0 ? d.outfitId : outfitId,
                weaponId < 0 ? d.weaponId : weaponId);
}

std::string UI_Main::GetRandomName() {
    const Player_Name_DataBean* row = Player_Name_DataMgr::instance().GetDataById(NameRow(kNameRows));
    return row ? row->Name : std::string();
}

void UI_Main::SetAllLayer(Transform* t) { UITools::SetLayer(t, LayerManager::UI); }

void UI_Main::ShowWheel() {
    int every = GM::Instance()->ShowWheel;
    // The test for a positive interval must come before the remainder, since an interval of 0
    // would divide by zero. With an interval of 3 the wheel appears at levels 0, 3, 6 and so on.
    // The result decides both whether the button is visible and whether Update moves it.
    wheelMove = HasPage("AdGetGoldUI") && every > 0 && GameData::Instance().data.level % every == 0;
    if (ui_WheelBtn) ui_WheelBtn->gameObject()->SetActive(wheelMove);
    if (wheelMove) StartRoutine(HideWheelLater());
}

Routine UI_Main::HideWheelLater() {
    co_await WaitForSeconds{wheelSeconds};
    wheelMove = false;
    if (ui_WheelBtn) ui_WheelBtn->gameObject()->SetActive(false);
}

void UI_Main::UpdateDailyHint() {
    const std::vector<int>& tasks = GameData::Instance().data.dailyTasks;
    // An empty task list leaves the hint as it was, whereas an empty sign-in list hides its hint.
    if (tasks.empty()) return;
    // A single entry of 1 is enough to turn the hint on.
    bool claimable = std::find(tasks.begin(), tasks.end(), 1) != tasks.end();
    ShowHint(ui_TaskBtn.Get(), claimable);
}

void UI_Main::UpdateSignInHint() {
    const std::vector<int>& days = GameData::Instance().data.signIn;
    ShowHint(ui_SignInBtn.Get(), std::find(days.begin(), days.end(), 1) != days.end());
}

void UI_Main::UpdateLuckyDrawHint() { ShowHint(ui_LuckyDrawBtn.Get(), !GameData::Instance().data.isLuckyDraw); }

void UI_Main::UpdateOnlineRewardHint() {
    // This runs every frame, so a missing or hidden button returns before the child lookups.
    if (!ui_OnlineRewards || !ui_OnlineRewards->gameObject()->activeSelf()) return;
    Transform* button = ui_OnlineRewards->transform();
    if (Transform* t = button->Find("Text"))
        if (auto* text = t->GetComponent<ui::Text>()) text->text = GM::Instance()->OnlineRewardText();
    Transform* image = button->Find("Image");
    auto* hint = image ? image->GetComponent<ui::Graphic>() : nullptr;
    if (!hint) return;
    const std::vector<int>& schedule = GameData::Instance().data.getSchedule;
    bool ready = std::find(schedule.begin(), schedule.end(), 1) != schedule.end();
    // The hint is switched through its alpha, 1 or 0, and its object stays active.
    hint->color = {1, 1, 1, ready ? 1.0f : 0.0f};
}

void UI_Main::Update() {
    UpdateOnlineRewardHint();
    if (wheelMove) MoveWheel();
}

// The wheel bounces between the screen's edges; the flip happens on the frame that reaches one.
void UI_Main::MoveWheel() {
    auto* rect = ui_WheelBtn ? ui_WheelBtn->GetComponent<ui::RectTransform>() : nullptr;
    if (!rect) return;
    Vec2 p = rect->anchoredPosition();
    ui::Rect size = rect->rect();
    p.x += rl ? rlSpeed : -rlSpeed;
    // The position is measured from the screen's centre, so half the button plus its offset is
    // compared with half the screen. A 100 wide button on a 1000 wide screen turns once its offset
    // reaches 450 on either side. The position past the limit is still applied, and the next step
    // leads back.
    if (size.width / 2 + std::abs(p.x) >= static_cast<float>(Screen::Width() / 2)) rl = !rl;
    p.y += td ? tdSpeed : -tdSpeed;
    if (size.height / 2 + std::abs(p.y) >= static_cast<float>(Screen::Height() / 2)) td = !td;
    rect->SetAnchoredPosition(p);
}

Routine UI_Main::AnimateBars() {
    float t = 0;
    for (;;) {
        if (ui_line_effect) {
            Transform* bars = ui_line_effect->transform();
            for (int i = 0; i < bars->childCount(); ++i) {
                auto* bar = bars->GetChild(i)->GetComponent<ui::RectTransform>();
                if (!bar) continue;
                // Neighbouring bars sample the noise 1/20 apart and t shifts them all, so one wave
                // runs along the row: at t = 0.05 bar 0 has the value bar 1 had at t = 0. The
                // remainder keeps the sample point below 10 however long the page stays open.
                float noise = PerlinNoise(std::fmod(static_cast<float>(i) / 20 + t, 10.0f), 0);
                // Noise from 0 to 1 maps to 0.8 to 1.3 times the base width, that is 1264 to 2054
                // units.
                bar->sizeDelta.x = (noise * 0.5f + 0.8f) * kBarWidth;
            }
        }
        t += Time::DeltaTime();
        co_await WaitForEndOfFrame{};
    }
}

void UI_Main::OnStartClick() {
    Analytics::Start();
    GameDataStruct& d = GameData::Instance().data;
    // The selection offer comes first when the game has it.
    if (d.showSelectUi && HasPage("SelectUI")) {
        // Leaving here keeps the counters below untouched, so opening the selection page does not
        // count as a start.
        UIManager::instance()->OpenPage(PageType::select);
        return;
    }
    // GM's state for the fight and the counters are set before the scene load is requested.
    GM& gm = *GM::Instance();
    gm.createBoss = gm.CreateBoss();
    gm.countDownOver = false;
    gm.ChangeGmSelectNum();
    d.selectSum += 1;
    // continuousSelect is used up by one start: it adds to the sum if set and is then cleared, so
    // it must be set again to count for the next fight.
    if (d.continuousSelect) d.continuousSelectSum += 1;
    d.continuousSelect = false;
    World::Current().LoadScene("MatchScene");
}

void UI_Main::OnShopClick() {
    Analytics::Shop("UI");
    UIManager::instance()->OpenPage(PageType::shop);
}

void UI_Main::OnUpgradeClick() { UIManager::instance()->OpenPage(PageType::upgrade); }
void UI_Main::OnOnlineReward() { UIManager::instance()->OpenPage(PageType::onlinerewards); }

void UI_Main::OnLuckyDraw() {
    // Hidden at once on the tap. The next OnShow works it out afresh, so the hint returns if the
    // draw is still unused.
    ShowHint(ui_LuckyDrawBtn.Get(), false);
    UIManager::instance()->OpenPage(PageType::luckydraw);
}

void UI_Main::OnTask() {
    ShowHint(ui_TaskBtn.Get(), false);
    UIManager::instance()->OpenPage(PageType::dailytask);
}

void UI_Main::OnSignIn() {
    ShowHint(ui_SignInBtn.Get(), false);
    UIManager::instance()->OpenPage(PageType::signin);
}

void UI_Main::OnWheel() {
    UIManager::instance()->OpenPage(PageType::adgetgold);
    // Clearing the flag stops Update from moving the wheel without waiting for HideWheelLater.
    wheelMove = false;
    if (ui_WheelBtn) ui_WheelBtn->gameObject()->SetActive(false);
    GM::Instance()->awardName = "Wheel";
}

void UI_Main::OnSettingsClick() { UIManager::instance()->OpenPage(PageType::settings); }

KNOCKABOUT_COMPONENT(UI_Main) {
    r.Base<BaseWindow>()
        .Field("ui_play_btn", &UI_Main::ui_play_btn)
        .Field("ui_shop_btn", &UI_Main::ui_shop_btn)
        .Field("ui_powerup_btn", &UI_Main::ui_powerup_btn)
        .Field("ui_money_text", &UI_Main::ui_money_text)
        .Field("ui_task_text", &UI_Main::ui_task_text)
        .Field("ui_name_text", &UI_Main::ui_name_text)
        .Field("ui_line_effect", &UI_Main::ui_line_effect)
        .Field("ui_OnlineRewards", &UI_Main::ui_OnlineRewards)
        .Field("ui_LuckyDrawBtn", &UI_Main::ui_LuckyDrawBtn)
        .Field("ui_TaskBtn", &UI_Main::ui_TaskBtn)
        .Field("ui_SignInBtn", &UI_Main::ui_SignInBtn)
        .Field("ui_WheelBtn", &UI_Main::ui_WheelBtn)
        .Field("ui_settings_btn", &UI_Main::ui_settings_btn)
        .Field("wheelMove", &UI_Main::wheelMove)
        .Method("RefreshMoneyText", &UI_Main::RefreshMoneyText)
        .Method("ShowModel", &UI_Main::ShowModel)
        .Method("TryOnShowModel", &UI_Main::TryOnShowModel)
        .Method("OnStartClick", &UI_Main::OnStartClick);
}

}  // namespace knockabout
