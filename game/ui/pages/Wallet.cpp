/*
 * Changes the two coin balances and starts reward videos. Payments go through Add, which saves and
 * then announces the change, while a refused purchase returns false and opens the coin offer with
 * a pop-up giving the reason.
 */
#include "game/ui/pages/Wallet.h"

#include "game/core/EventCenter.h"
#include "game/core/GM.h"
#include "game/core/GameData.h"
#include "game/core/Saturating.h"
#include "game/core/SingletonComponent.h"
#include "game/services/ADManager.h"
#include "game/ui/Strings.h"
#include "game/ui/UIManager.h"

namespace knockabout::Wallet {

namespace {

constexpr float kVideoRewardDelay = 0.1f;  // s

void Add(int& balance, int amount) {
    // Zero and negative amounts are dropped without a save or an event.
    if (amount <= 0) return;
    balance = SaturatingAdd(balance, amount);
    Save();
    EventCenter::Broadcast(CustomEventType::OnChangeMoney);
}

// The coroutine takes pay by value, because a reference could dangle once the caller returns
// during the wait.
Routine Delayed(std::function<void()> pay) {
    co_await WaitForSeconds{kVideoRewardDelay};
    pay();
}

}  // namespace

void PayCoins(int amount) { Add(GameData::Instance().data.coin, amount); }
void PayTaskCoins(int amount) { Add(GameData::Instance().data.taskCoin, amount); }

bool SpendCoins(int amount) {
    // A negative amount is refused before CostCoin is called, so spending cannot be used to add
    // coins.
    if (amount < 0 || !GM::Instance()->CostCoin(amount)) {
        ShortOfMoney(Strings::Get("not_enough_coins"));
        return false;
    }
    Save();
    return true;
}

bool SpendTaskCoins(int amount) {
    int& taskCoin = GameData::Instance().data.taskCoin;
    if (amount < 0 || taskCoin < amount) {
        ShortOfMoney(Strings::Get("not_enough_task_coins"));
        return false;
    }
    taskCoin -= amount;
    Save();
    EventCenter::Broadcast(CustomEventType::OnChangeMoney);
    return true;
}

void ShortOfMoney(const std::string& why) {
    // The pop-up goes over the offer, which may still be loading.
    UIManager::instance()->OpenPage(PageType::adgetgold, [why](GameObject*) {
        // The callback holds its own copy of the text, and popupText is set before the pop-up
        // opens.
        UIManager* ui = UIManager::instance();
        ui->popupText = why;
        ui->OpenPage(PageType::popup);
    });
}

void Save() { GameData::Instance().Save(); }

void RequestVideo(const std::string& tag, std::function<void()> reward) {
    GM::Instance()->adErrorMessage = tag;
    ADManager::Instance().ShowVideoAd(std::move(reward));
}

void PayShortlyAfterVideo(std::function<void()> pay) { RoutineRunner::Instance()->StartRoutine(Delayed(std::move(pay))); }

}  // namespace knockabout::Wallet
