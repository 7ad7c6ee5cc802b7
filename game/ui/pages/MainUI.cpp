/*
 * Turns presses on the fight's buttons into flags on the input manager. Awake binds the handlers;
 * attack, jump and grab return early until countDownOver is set, and they only raise their flag,
 * never lower it. Apart from the presses, the OnPlayerCarrying event drives SetActiveDragButton
 * from construction to destruction, so the grab button changes without this page polling the
 * fighter.
 */
#include "game/ui/pages/MainUI.h"

#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/core/EventCenter.h"
#include "game/core/GM.h"
#include "game/input/InputManager.h"
#include "game/services/Analytics.h"
#include "game/ui/UIManager.h"

namespace knockabout {

using namespace engine;

namespace {

// The button comes from a path under the page, or from orObject when path is null. If neither
// leads to a Button, a warning is logged and the remaining bindings still go ahead.
void Bind(Transform* page, const char* path, GameObject* orObject, void (MainUI::*handler)(), MainUI* self) {
    Transform* t = path ? page->Find(path) : (orObject ? orObject->transform() : nullptr);
    auto* button = t ? t->GetComponent<ui::Button>() : nullptr;
    if (!button) {
        Log::Warning("window MainUI,can not find：", path ? path : "dragButton");
        return;
    }
    Ref<MainUI> page_(self);
    button->onClick.AddListener([page_, handler] {
        if (MainUI* ui = page_.Get()) (ui->*handler)();
    });
}

// Adding and removing the listener both build their callback here, so the two name the same page
// and method.
CallBack<bool> CarryingCallback(MainUI* page) { return CallBack<bool>(page, &MainUI::SetActiveDragButton); }

}  // namespace

// The grab button follows the player's fighter: shown while he carries someone.
MainUI::MainUI() { EventCenter::AddListener(CustomEventType::OnPlayerCarrying, CarryingCallback(this)); }

MainUI::~MainUI() { EventCenter::RemoveListener(CustomEventType::OnPlayerCarrying, CarryingCallback(this)); }

void MainUI::Awake() {
    BaseWindow::Awake();
    Bind(transform(), kAttackButton, nullptr, &MainUI::OnAttackButtonPressed, this);
    Bind(transform(), kJumpButton, nullptr, &MainUI::OnJumpButtonPressed, this);
    Bind(transform(), nullptr, dragButton.Get(), &MainUI::OnDragButtonPressed, this);
    Bind(transform(), kPauseButton, nullptr, &MainUI::OnPauseButtonPressed, this);
    // Hidden until a carrying event says otherwise.
    SetActiveDragButton(false);
}

void MainUI::OnAttackButtonPressed() {
    if (!GM::Instance()->countDownOver) return;
    InputManager::Instance()->_attack = true;
    Analytics::Fight("Attack");
}

void MainUI::OnJumpButtonPressed() {
    if (!GM::Instance()->countDownOver) return;
    InputManager::Instance()->_kick = true;
    Analytics::Fight("JumpKick");
}

void MainUI::OnDragButtonPressed() {
    if (!GM::Instance()->countDownOver) return;
    InputManager::Instance()->_catch = true;
}

// Unlike the three fight buttons, pause also works before the countdown is over.
void MainUI::OnPauseButtonPressed() { UIManager::instance()->OpenPage(PageType::settings); }

void MainUI::SetActiveDragButton(bool active) {
    if (GameObject* button = dragButton.Get()) button->SetActive(active);
}

MainUI* MainUI::Find() {
    auto pages = World::Current().FindComponents<MainUI>(true);
    return pages.empty() ? nullptr : pages.front();
}

KNOCKABOUT_COMPONENT(MainUI) {
    r.Base<BaseWindow>()
        .Field("dragButton", &MainUI::dragButton)
        .Method("OnAttackButtonPressed", &MainUI::OnAttackButtonPressed)
        .Method("OnJumpButtonPressed", &MainUI::OnJumpButtonPressed)
        .Method("OnDragButtonPressed", &MainUI::OnDragButtonPressed)
        .Method("SetActiveDragButton", &MainUI::SetActiveDragButton);
}

}  // namespace knockabout
