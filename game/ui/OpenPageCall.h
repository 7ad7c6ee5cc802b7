#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/ui/UIManager.h"

namespace knockabout {

// One opener per page: loads the page's template through GameLoader, puts the instance last on
// its layer and adds its page component when the template does not carry it. A page component
// is added by its registered name, so pages register themselves and this table needs no change.
class OpenPageCall {
public:
    using Result = std::shared_ptr<AsyncOp<Ref<GameObject>>>;

    static Result openMainPage(Transform* canvasRoot);
    static Result openMatchPage(Transform* canvasRoot);
    static Result openPlayStatePage(Transform* canvasRoot);
    static Result openControlPage(Transform* canvasRoot);
    static Result openShopPage(Transform* canvasRoot);
    static Result openLosePage(Transform* canvasRoot);
    static Result openSettlePage(Transform* canvasRoot);
    static Result openUpgradePage(Transform* canvasRoot);
    static Result openPopupPage(Transform* canvasRoot);
    static Result openAdGetGold(Transform* canvasRoot);
    static Result openSelect(Transform* canvasRoot);
    static Result openOnlineRewards(Transform* canvasRoot);
    static Result openGetAward(Transform* canvasRoot);
    static Result openLuckDraw(Transform* canvasRoot);
    static Result openGetGold(Transform* canvasRoot);
    static Result openDailyTask(Transform* canvasRoot);
    static Result openSignin(Transform* canvasRoot);
    static Result openCountDown(Transform* canvasRoot);
    static Result openGuide(Transform* canvasRoot);
    static Result openSettings(Transform* canvasRoot);

    // Moves the page under the layer's root, keeping its world position.
    static void SetParent(Transform* page, UIWindowType layer);

    // Where an opener reports a UI event ("MoreGold"); the analytics client sets it.
    static inline std::function<void(const std::string& name)> reportUiEvent;

private:
    static Result Open(const std::string& templateName, UIWindowType layer, const char* addedComponent,
                       std::function<void()> afterAdd = nullptr);
};

}  // namespace knockabout
