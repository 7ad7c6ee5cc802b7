/*
 * Drives the tutorial from the saved guideCount, which picks the row of kSteps to show and the
 * case of Act to run. Opening the page leads through OnShow to Guide, which copies the step's
 * button and hooks up its action. A press runs Act and then Close, whose routine raises the count,
 * drops the copy and closes the page, reopening it if the next step follows directly. Three static
 * entry points decide when a run of steps may begin, and stepClosing blocks presses while a step
 * ends.
 */
#include "game/ui/pages/GuideUI.h"

#include <algorithm>

#include "engine/scene/Registry.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiTree.h"
#include "game/core/GM.h"
#include "game/core/GameData.h"
#include "game/input/InputManager.h"
#include "game/input/JoystickInput.h"
#include "game/match/GameModeManager.h"
#include "game/services/Analytics.h"
#include "game/ui/Strings.h"
#include "game/ui/UIManager.h"

namespace knockabout {

using namespace engine;

// The order must match the cases of Act and kResultsStep. The paths name live scene objects, layer
// and "(Clone)" suffix included, so after a renaming Guide no longer finds the button and closes.
// Step 4 copies a button of this very page.
const std::array<GuideUI::Step, GuideUI::kStepCount> GuideUI::kSteps = {{
    {"guide_start", {473, 62}, "UIManager/100/main_ui(Clone)/play_btn"},
    {"guide_move", {-315, 280}, "UIManager/200/control_ui(Clone)/MoveStick"},
    {"guide_attack", {533, 210}, "UIManager/200/control_ui(Clone)/RightBottom/AttackButton"},
    {"guide_skill", {420, 218}, "UIManager/200/control_ui(Clone)/RightBottom/JumpButton"},
    {"guide_beat", {-10, 190}, "UIManager/2000/Guide_ui(Clone)/Buttons/OK"},
    {"guide_double", {-537, 0}, "UIManager/200/SettleUI(Clone)/panel/ad_btn", "free_double_coins"},
}};

namespace {

// Gives the live data by reference, so changes through it count at once. It writes nothing to
// storage; GameData's own Save is called for that.
GameDataStruct& Save() { return GameData::Instance().data; }

}  // namespace

void GuideUI::Awake() {
    BaseWindow::Awake();
    stepClosing = false;
    for (int s = 0; s < kStepCount; ++s) actions_[s] = [this, s] { Act(s); };
}

void GuideUI::OnClose() {
    if (GameObject* copy = btn.Get()) World::Current().Destroy(copy);
    // CloseGuide may have dropped the copy already; the cleared reference lets both run and makes
    // Update and OnBack do nothing.
    btn = nullptr;
}

bool GuideUI::OnBack() {
    // guideCount is raised as soon as a step starts closing, so a press let through then would
    // name the next step.
    if (stepClosing || !btn) return false;
    Act(Save().guideCount);
    return true;
}

void GuideUI::Update() {
    if (!btn) return;
    // Step 4's button belongs to this page and counts as shown even while inactive.
    const bool shown = original && (original->activeInHierarchy() || original->transform()->IsChildOf(transform()));
    if (shown) return;
    // The page may have outlived the manager that opened it: then it goes itself.
    UIManager::instance()->ClosePage(PageType::guide);
    if (gameObject()->activeSelf()) World::Current().Destroy(gameObject());
}

void GuideUI::Guide() {
    const int s = Save().guideCount;
    // A count outside the table, such as 6 after the last step, is treated like a missing button.
    GameObject* original = s >= 0 && s < kStepCount ? World::Current().FindByPath(kSteps[s].button) : nullptr;
    if (!original) {
        Log::Error("GuideUI: step ", s, " has no button to copy in this scene; the guide closes");
        UIManager::instance()->ClosePage(PageType::guide);
        return;
    }
    if (GameObject* old = btn.Get()) World::Current().Destroy(old);
    this->original = original;
    const Vec2 pointed = CopyButton(original);
    GameObject* copy = btn.Get();
    if (s == 4)
        if (auto* image = copy->GetComponent<ui::Image>()) image->color = Color::White();
    if (kSteps[s].label)
        if (Transform* label = copy->transform()->Find("label"))
            if (auto* text = label->GetComponent<LocalizedText>()) {
                text->key = kSteps[s].label;
                text->Refresh();
            }
    auto* button = copy->GetComponent<ui::Button>();
    if (!button) button = copy->AddComponent<ui::Button>();
    // Any listeners that came with the copy are dropped, so a press runs only the tutorial's
    // action.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(actions_[s]);

    if (ui_HintText) {
        auto* hint = ui_HintText->GetComponent<LocalizedText>();
        if (!hint) hint = ui_HintText->gameObject()->AddComponent<LocalizedText>();
        hint->key = kSteps[s].hint;
        hint->Refresh();
    }
    if (ui_Hint) {
        ui_Hint->SetAnchoredPosition(BubbleAt(kSteps[s].bubble));
        UIManager::BringGoToFront(ui_Hint->transform());
    }
    if (ui_Hand) {
        ui_Hand->SetAnchoredPosition(pointed);
        UIManager::BringGoToFront(ui_Hand->transform());
    }
}

// The copy sits where the original shows, centred on it at its own size. A copied stick keeps
// only its picture: a stick registers itself with the input manager when it starts, and the copy
// must not take the real stick's place there. The hand points at a stick's disc, which sits
// somewhere in its touch area, and at any other button's centre.
Vec2 GuideUI::CopyButton(GameObject* original) {
    Transform* page = transform();
    const ui::Rect onScreen = ui::ScreenRectOf(original->transform());
    const Vec2 centre = ui::ScreenToLocal(page, onScreen.Center());
    Vec2 pointed = centre;
    if (auto* stick = original->GetComponent<ui::Joystick>(); stick && stick->background)
        pointed = ui::ScreenToLocal(page, ui::ScreenRectOf(stick->background->transform()).Center());
    const Vec2 size = ui::RectOf(original->transform()).Size();
    GameObject* copy = Templates::Clone(original, page);
    // Destroyed immediately, so that neither component is left to start on the copy.
    for (auto* input : copy->GetComponentsInChildren<JoystickInput>(true)) World::Current().DestroyImmediate(input);
    for (auto* stick : copy->GetComponentsInChildren<ui::Joystick>(true)) World::Current().DestroyImmediate(stick);
    copy->SetActive(true);
    if (auto* rect = copy->GetComponent<ui::RectTransform>()) {
        rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.5f};
        rect->sizeDelta = size;
        rect->SetAnchoredPosition(centre);
    }
    btn = copy;
    return pointed;
}

Vec2 GuideUI::BubbleAt(Vec2 wanted) const {
    const Vec2 room = ui::RectOf(transform()).Size() * 0.5f - ui::RectOf(ui_Hint->transform()).Size() * 0.5f;
    // On a page 1000 wide, a bubble 300 wide can move 350 to either side, 334 with the margin, so
    // a wanted x of 473 becomes 334. A bubble wider than the page gets 0, the centre.
    const float x = std::max(room.x - kBubbleMargin, 0.0f), y = std::max(room.y - kBubbleMargin, 0.0f);
    return {Mathf::Clamp(wanted.x, -x, x), Mathf::Clamp(wanted.y, -y, y)};
}

void GuideUI::Act(int step) {
    if (stepClosing) return;
    GM& gm = *GM::Instance();
    switch (step) {
        case 0:
            gm.createBoss = false;
            // Cleared before the fight loads, as steps 2 and 3 and OpenAfterCountdown wait for the
            // new countdown to set it.
            gm.countDownOver = false;
            World::Current().LoadScene("MatchScene");
            Close(0, false);
            break;
        case 1: Close(1, true); break;
        case 2:
            // Before the countdown ends a press is ignored and the step stays open.
            if (!gm.countDownOver) return;
            InputManager::Instance()->_attack = true;
            Close(1, true);
            break;
        case 3:
            if (!gm.countDownOver) return;
            InputManager::Instance()->_kick = true;
            Close(1, true);
            break;
        case 4: Close(0, false); break;
        case kResultsStep: {
            GameDataStruct& d = Save();
            d.coin += kFreeDoubleCoins;
            // Set before the save, so that the coins and the finished mark are stored together,
            // and before the launcher loads, so that OpenOverMainPage then finds the tutorial
            // done.
            d.guideIsOk = true;
            GameData::Instance().Save();
            gm.NextLevel();
            UIManager::instance()->ClosePage(PageType::settle);
            World::Current().LoadScene("Launcher");
            Analytics::SendEvent("double_coin", "1");
            Close(0, false);
            break;
        }
        default: break;
    }
}

void GuideUI::Close(float time, bool continuous) {
    // Set before the routine starts, so a second tap during the wait cannot count the step twice.
    stepClosing = true;
    StartRoutine(CloseGuide(time, continuous));
}

Routine GuideUI::CloseGuide(float time, bool continuous) {
    Save().guideCount += 1;
    if (time > 0) co_await WaitForSecondsRealtime{time};
    if (GameObject* copy = btn.Get()) World::Current().Destroy(copy);
    btn = nullptr;
    UIManager::instance()->ClosePage(PageType::guide);
    if (!continuous) co_return;
    stepClosing = false;
    // OnShow calls Guide again, which now finds the raised count: after step 2 it shows step 3.
    UIManager::instance()->OpenPage(PageType::guide);
}

void GuideUI::OpenOverMainPage() {
    GameDataStruct& d = Save();
    if (d.guideIsOk) return;
    d.guideCount = 0;
    UIManager::instance()->OpenPage(PageType::guide);
}

void GuideUI::OpenAfterCountdown() {
    if (Save().guideIsOk || !GM::Instance()->countDownOver || !GameModeManager::IsGuide()) return;
    UIManager::instance()->OpenPage(PageType::guide);
}

void GuideUI::OpenOverResults() {
    GameDataStruct& d = Save();
    // A count of 0 means the tutorial fight has not begun.
    if (d.guideIsOk || d.guideCount < 1) return;
    d.guideCount = kResultsStep;
    UIManager& ui = *UIManager::instance();
    // A step from the fight may still be open; closing it drops its copy before step 5 is shown.
    ui.ClosePage(PageType::guide);
    ui.OpenPage(PageType::guide);
}

KNOCKABOUT_COMPONENT(GuideUI) {
    r.Base<BaseWindow>()
        .Field("ui_Hint", &GuideUI::ui_Hint)
        .Field("ui_HintText", &GuideUI::ui_HintText)
        .Field("ui_Hand", &GuideUI::ui_Hand)
        .Field("stepClosing", &GuideUI::stepClosing);
}

}  // namespace knockabout
