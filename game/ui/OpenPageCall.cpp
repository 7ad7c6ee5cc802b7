/*
 * Opens pages asynchronously: each opener names a template, a layer and perhaps a component, and
 * Open does the shared work. The returned operation completes with the page once it is named,
 * placed and equipped, or fails if loading failed or the scene was left in the meantime. The
 * openers ignore their Transform argument, because the layer's root comes from UIManager.
 */
#include "game/ui/OpenPageCall.h"

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/core/GameLoader.h"

namespace knockabout {

OpenPageCall::Result OpenPageCall::Open(const std::string& templateName, UIWindowType layer, const char* addedComponent,
                                        std::function<void()> afterAdd) {
    auto result = std::make_shared<AsyncOp<Ref<GameObject>>>();
    // Taken at the time of the call, not in the callback: by then another scene's manager could be
    // the current one, and the page would land in the wrong scene.
    const Ref<UIManager> asker = UIManager::instance();
    // Capturing by copy gives the callback its own template name and afterAdd, as the load may
    // finish after Open has returned. addedComponent is copied as a bare pointer, so it must
    // outlive the load; the openers pass string literals.
    GameLoader::Instance().LoadUI(templateName)->Then([=](const GameLoader::InstanceOp& load) {
        GameObject* page = load.Result().Get();
        if (!page) {
            result->Fail(load.Error());
            return;
        }
        // A page asked for in a scene that has been left since goes with that scene.
        if (!asker) {
            World::Current().DestroyImmediate(page);
            result->Fail("the scene that opened it was left");
            return;
        }
        // Scene paths name pages as instances of their template: "main_ui(Clone)".
        page->name = templateName + "(Clone)";
        // The page has its name and layer before the component is added, and the result completes
        // last, so whoever waits on it gets a page with its component in place.
        SetParent(page->transform(), layer);
        if (addedComponent) page->AddComponentByName(addedComponent);
        if (afterAdd) afterAdd();
        result->Complete(page);
    });
    return result;
}

// A UIManager must exist whenever page is not null; Open checks that its own is still alive before
// calling this.
void OpenPageCall::SetParent(Transform* page, UIWindowType layer) {
    if (page) page->SetParent(UIManager::instance()->GetTargetWindowRoot(layer), true);
}

// The template names, layers and components are part of the scene paths the tutorial and the
// automation scripts use ("UIManager/100/main_ui(Clone)/...").
OpenPageCall::Result OpenPageCall::openMainPage(Transform*) { return Open("main_ui", UIWindowType::Normal, "UI_Main"); }
OpenPageCall::Result OpenPageCall::openMatchPage(Transform*) { return Open("match_ui", UIWindowType::Normal, "UI_Match"); }
// With nullptr no component is added, so the page relies on what its template carries.
OpenPageCall::Result OpenPageCall::openPlayStatePage(Transform*) { return Open("play_state_ui", UIWindowType::Normal, nullptr); }
OpenPageCall::Result OpenPageCall::openControlPage(Transform*) { return Open("control_ui", UIWindowType::Normal2, nullptr); }
OpenPageCall::Result OpenPageCall::openShopPage(Transform*) { return Open("shop_ui", UIWindowType::Normal, "ShopUI"); }
OpenPageCall::Result OpenPageCall::openLosePage(Transform*) { return Open("lose_ui", UIWindowType::Popup, nullptr); }
// Template names follow no single pattern, so copy them exactly: this one loads "SettleUI" and
// names the page "SettleUI(Clone)".
OpenPageCall::Result OpenPageCall::openSettlePage(Transform*) { return Open("SettleUI", UIWindowType::Normal2, nullptr); }
OpenPageCall::Result OpenPageCall::openUpgradePage(Transform*) { return Open("SkillUpgrade_ui", UIWindowType::Normal2, "SkillUpgradeUI"); }
OpenPageCall::Result OpenPageCall::openPopupPage(Transform*) { return Open("Popup", UIWindowType::Popup2, nullptr); }
OpenPageCall::Result OpenPageCall::openAdGetGold(Transform*) {
    // The event is reported after the page has loaded and has its component, so a failed load
    // reports nothing. Without a reporter set, the page opens all the same.
    return Open("AdGetGold_ui", UIWindowType::Popup2, "AdGetGoldUI", [] {
        if (reportUiEvent) reportUiEvent("MoreGold");
    });
}
OpenPageCall::Result OpenPageCall::openSelect(Transform*) { return Open("select_ui", UIWindowType::Popup, "SelectUI"); }
OpenPageCall::Result OpenPageCall::openOnlineRewards(Transform*) { return Open("OnlineRewards_ui", UIWindowType::Popup, "OnlineRewardsUI"); }
OpenPageCall::Result OpenPageCall::openGetAward(Transform*) { return Open("GetAward_ui", UIWindowType::Popup, "GetAwardUI"); }
OpenPageCall::Result OpenPageCall::openLuckDraw(Transform*) { return Open("LuckyDraw_ui", UIWindowType::Popup, "LuckyDrawUI"); }
OpenPageCall::Result OpenPageCall::openGetGold(Transform*) { return Open("GetGold_ui", UIWindowType::Popup, "GetGoldUI"); }
OpenPageCall::Result OpenPageCall::openDailyTask(Transform*) { return Open("DailyTask_ui", UIWindowType::Popup, "DailyTaskUI"); }
OpenPageCall::Result OpenPageCall::openSignin(Transform*) { return Open("SignIn_ui", UIWindowType::Popup, "SignInUI"); }
OpenPageCall::Result OpenPageCall::openCountDown(Transform*) { return Open("CountDown_ui", UIWindowType::Normal, "CountDownUI"); }
OpenPageCall::Result OpenPageCall::openGuide(Transform*) { return Open("Guide_ui", UIWindowType::Top3, "GuideUI"); }
OpenPageCall::Result OpenPageCall::openSettings(Transform*) { return Open("settings_ui", UIWindowType::Popup2, "SettingsUI"); }

}  // namespace knockabout
