/*
 * Runs three dialogs that pay coins, with or without a video. Each binds its buttons in Awake and
 * passes Wallet a callback that pays when the video is done. That callback may arrive after the
 * dialog has closed or been shown again, so each one settles what still applies by then. The claim
 * dialog pays only its own pending prize, while the two fixed offers pay in any case and then
 * close what is still open.
 */
#include "game/ui/pages/BonusDialogs.h"

#include "engine/scene/Registry.h"
#include "game/core/GM.h"
#include "game/services/Analytics.h"
#include "game/ui/Strings.h"
#include "game/ui/UIManager.h"
#include "game/ui/pages/PageBinding.h"
#include "game/ui/pages/Wallet.h"

namespace knockabout {

void GetAwardUI::Awake() {
    BaseWindow::Awake();
    OnClick(ui_DoubleBtn.Get(), this, &GetAwardUI::DoubleBtn);
    OnClick(ui_NoBtn.Get(), this, &GetAwardUI::NoBtn);
}

void GetAwardUI::OnShow() {
    // The prize must be in the game manager before the page opens; it is copied here, so later
    // changes there do not alter this showing.
    GM& gm = *GM::Instance();
    award = gm.getAwardMessage;
    num = static_cast<float>(gm.getAwardNum);
    getName = gm.awardName;
    ++showing_;
    pending_ = true;
    if (award == "Coin" && ui_IconText) ui_IconText->text = Strings::Format("award_amount", {std::to_string(static_cast<int>(num))});
}

void GetAwardUI::NoBtn() {
    if (!pending_) return;
    // Cleared before paying, so a second click, a back press or a late video finds nothing left to
    // pay.
    pending_ = false;
    if (award == "Coin") Wallet::PayCoins(static_cast<int>(num));
    GM& gm = *GM::Instance();
    // The announcement is emptied so that the same prize is not picked up by the next showing.
    gm.getAwardMessage.clear();
    gm.getAwardNum = 0;
    UIManager::instance()->ClosePage(PageType::getaward);
}

void GetAwardUI::DoubleBtn() {
    std::string tag = getName == "Day" ? "Online DoubleGet" : getName == "Sign in DoubleGet" ? "Sign in DoubleGet" : "";
    Analytics::VideoClick(tag);
    Ref<GetAwardUI> self(this);
    int showing = showing_;
    Wallet::RequestVideo(tag, [self, showing, tag] {
        GetAwardUI* page = self.Get();
        // If the video was asked for in showing 3 and showing 4 is now up, the counts differ and
        // nothing is doubled. If the prize was already taken in showing 3, pending_ is false.
        if (!page || page->showing_ != showing || !page->pending_) return;
        // Doubling first lets NoBtn make a single payment: 50 becomes 100 and is paid once.
        page->num *= 2;
        page->NoBtn();
        Analytics::VideoFinish(tag);
    });
}

void GetGoldUI::Awake() {
    BaseWindow::Awake();
    OnClick(ui_GetCoinBtn.Get(), this, &GetGoldUI::GetCoin);
    OnClick(ui_NoBtn.Get(), this, &GetGoldUI::CloseUI);
}

void GetGoldUI::GetCoin() {
    Analytics::VideoClick("Ins get gold");
    Ref<GetGoldUI> self(this);
    Wallet::RequestVideo("Ins get gold", [self] {
        Analytics::VideoFinish("Ins get gold");
        // Paid without looking at the page, so leaving the dialog early does not lose the coins.
        Wallet::PayCoins(kCoins);
        // Left already: the results page is open.
        if (GetGoldUI* page = self.Get(); page && UIManager::instance()->isOpen(PageType::getgold)) page->CloseUI();
    });
}

void GetGoldUI::CloseUI() {
    // Every way out leads to the results page, so a second call would open it again; the video
    // callback therefore checks that this dialog is still open.
    UIManager::instance()->OpenPage(PageType::settle);
    UIManager::instance()->ClosePage(PageType::getgold);
}

void AdGetGoldUI::Awake() {
    BaseWindow::Awake();
    OnClick(ui_CloseBtn.Get(), this, &AdGetGoldUI::CloseBtn);
    OnClick(ui_GetGoldBtn.Get(), this, &AdGetGoldUI::GetGoldBtn);
}

void AdGetGoldUI::GetGoldBtn() {
    std::string tag = GM::Instance()->awardName == "Wheel" ? "PopReward" : "GetGold1";
    Analytics::VideoClick(tag);
    // The callback holds only the tag and closes by page type, so it does not depend on this
    // object; closing a page that is already hidden does nothing.
    Wallet::RequestVideo(tag, [tag] {
        Analytics::VideoFinish(tag);
        Wallet::PayCoins(kCoins);
        UIManager::instance()->ClosePage(PageType::adgetgold);
    });
}

void AdGetGoldUI::CloseBtn() {
    Analytics::UI("MoreGoldClose");
    UIManager::instance()->ClosePage(PageType::adgetgold);
}

// The showing count and the pending flag are not registered, as they matter only while the dialog
// runs.
KNOCKABOUT_COMPONENT(GetAwardUI) {
    r.Base<BaseWindow>()
        .Field("ui_Icon", &GetAwardUI::ui_Icon)
        .Field("ui_IconText", &GetAwardUI::ui_IconText)
        .Field("ui_DoubleBtn", &GetAwardUI::ui_DoubleBtn)
        .Field("ui_NoBtn", &GetAwardUI::ui_NoBtn)
        .Field("award", &GetAwardUI::award)
        .Field("num", &GetAwardUI::num)
        .Field("getName", &GetAwardUI::getName);
}

KNOCKABOUT_COMPONENT(GetGoldUI) {
    r.Base<BaseWindow>().Field("ui_GetCoinBtn", &GetGoldUI::ui_GetCoinBtn).Field("ui_NoBtn", &GetGoldUI::ui_NoBtn);
}

KNOCKABOUT_COMPONENT(AdGetGoldUI) {
    r.Base<BaseWindow>().Field("ui_CloseBtn", &AdGetGoldUI::ui_CloseBtn).Field("ui_GetGoldBtn", &AdGetGoldUI::ui_GetGoldBtn);
}

}  // namespace knockabout
