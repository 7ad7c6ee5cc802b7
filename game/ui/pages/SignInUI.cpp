/*
 * Shows seven day buttons from the saved signIn states and hands out a day's reward once. A tap
 * goes to OnDay, which claims today's reward directly and asks for a video for another claimable
 * day; Claim marks the day, saves and gives the reward, and btnsShow redraws the buttons. A day's
 * state is 1 when it can be claimed and 2 once it has been, while signInNumber holds today's
 * number counted from 1. Day indexes in the code count from 0, but the button names run from
 * "Btn1".
 */
#include "game/ui/pages/SignInUI.h"

#include <algorithm>

#include "engine/scene/Registry.h"
#include "game/core/GM.h"
#include "game/core/GameData.h"
#include "game/core/GameLoader.h"
#include "game/services/Analytics.h"
#include "game/ui/UIManager.h"
#include "game/ui/pages/PageBinding.h"
#include "game/ui/pages/Wallet.h"

namespace knockabout {

namespace {

// Fades the mark through its alpha and leaves the object active; a missing object or graphic is
// ignored.
void SetAlpha(Transform* t, float alpha) {
    if (auto* graphic = t ? t->GetComponent<ui::Graphic>() : nullptr) graphic->color.a = alpha;
}

// Keeps ids unique, as the item may already have been bought in the shop.
void AddOnce(std::vector<int>& owned, int id) {
    if (std::find(owned.begin(), owned.end(), id) == owned.end()) owned.push_back(id);
}

}  // namespace

// Must agree with awards: indexes 1 and 4 hold the weapon ids 7 and 8, index 6 holds the fighter
// id 4, and the rest are coin amounts. Changing one table without the other would turn an id into
// coins.
SignInUI::ClaimKind SignInUI::KindOfDay(int day) {
    if (day == 1 || day == 4) return ClaimKind::Weapon;
    if (day == 6) return ClaimKind::Player;
    return ClaimKind::Coin;
}

void SignInUI::Awake() {
    BaseWindow::Awake();
    OnClick(ui_CloseBtn.Get(), this, &SignInUI::Close);
    AddBtnsOnClick();
    ShowWeaponIcons();
}

void SignInUI::ShowWeaponIcons() {
    Ref<SignInUI> self(this);
    for (int v = 0; v < static_cast<int>(awards.size()); ++v) {
        if (KindOfDay(v) != ClaimKind::Weapon) continue;
        // The page or its buttons may be gone when the icon arrives, so each step down to the
        // image is checked again. If the load fails, the picture already there stays.
        GameLoader::Instance().LoadWeaponIcon(awards[v])->Then([self, v](const GameLoader::SpriteOp& op) {
            SignInUI* page = self.Get();
            Transform* day = page && page->ui_Buttons ? page->ui_Buttons->transform()->Find("Btn" + std::to_string(v + 1)) : nullptr;
            Transform* icon = day ? day->Find("Icon") : nullptr;
            if (auto* image = icon ? icon->GetComponent<ui::Image>() : nullptr; image && op.Result()) image->SetSprite(op.Result());
        });
    }
}

void SignInUI::AddBtnsOnClick() {
    if (!ui_Buttons) return;
    Transform* buttons = ui_Buttons->transform();
    Ref<SignInUI> self(this);
    for (int i = 0; i < buttons->childCount(); ++i) {
        Log::Info("测试:V:", i);
        // Buttons are found by name, so the order of the children does not matter. The listener
        // keeps the index from 0: "Btn3" calls OnDay(2).
        Transform* day = buttons->Find("Btn" + std::to_string(i + 1));
        auto* button = day ? day->GetComponent<ui::Button>() : nullptr;
        // Indexes past 6 have no entry in awards and get no listener.
        if (!button || i > 6) continue;
        button->onClick.AddListener([self, i] {
            if (SignInUI* page = self.Get()) page->OnDay(i);
        });
    }
}

void SignInUI::Update() {
    if (!ui_Buttons) return;
    Transform* buttons = ui_Buttons->transform();
    // Goes over the children themselves, whatever their names, and turns those that have a
    // "Sunburst" by a fixed step per call.
    for (int i = 0; i < buttons->childCount(); ++i)
        if (Transform* sunburst = buttons->GetChild(i)->Find("Sunburst"))
            sunburst->SetLocalRotation(sunburst->localRotation() * Quat::Euler(0, 0, -1));
}

void SignInUI::btnsShow() {
    if (!ui_Buttons) return;
    const GameDataStruct& d = GameData::Instance().data;
    Transform* buttons = ui_Buttons->transform();
    // Stops at the end of the saved list if it holds fewer than seven days.
    for (int day = 1; day <= 7 && day <= static_cast<int>(d.signIn.size()); ++day) {
        Transform* b = buttons->Find("Btn" + std::to_string(day));
        if (!b) continue;
        int e = d.signIn[day - 1];
        bool last = day == 7;
        // The highlight of a claimable day: day 7's first child, the others' "Glow" (under the title).
        Transform* mark = last ? (b->childCount() > 0 ? b->GetChild(0) : nullptr) : b->Find("Glow");
        // An unknown state is logged and the button keeps its present look.
        if (e < 0 || e > 2) {
            Log::Info("七日签到记录数据错误-", last ? 7 : day - 1);
            continue;
        }
        // A day is missed once today's number has passed it. With signInNumber 3 and day 1 still
        // at state 1, "Reissue" shows; day 3 at state 1 is today's and shows just the highlight.
        bool missed = last ? d.signInNumber > 7 : day < d.signInNumber;
        ShowChild(b, "Reissue", e == 1 && missed);
        if (!last) ShowChild(b, "GetBg", e == 2);
        ShowChild(b, "IsGet", e == 2);
        // Day 7 stays highlighted while it is still to come (state 0); the other days light up
        // only when claimable.
        SetAlpha(mark, e == 1 || (last && e == 0) ? 1.0f : 0.0f);
    }
}

void SignInUI::OnDay(int v) {
    GameDataStruct& d = GameData::Instance().data;
    // State 1 is the only one that can be claimed, so taps on coming or already claimed days end
    // here.
    if (v < 0 || v >= static_cast<int>(d.signIn.size()) || d.signIn[v] != 1) return;
    // For example, with signInNumber 3 the tap on index 2 is free, while index 0 goes to the
    // video.
    if (d.signInNumber == v + 1) {
        Claim(v, true);
        btnsShow();
        return;
    }
    std::string tag = "Sign in Reissue" + std::to_string(v + 1);
    Analytics::VideoClick(tag);
    Ref<SignInUI> self(this);
    Wallet::RequestVideo(tag, [self, v, tag] {
        // Checked again after the video: the day may have been claimed since the tap, for instance
        // by a second request.
        if (GameData::Instance().data.signIn[v] != 1) return;
        // Claim is static and needs no page, so the reward is given even if the sheet was closed
        // during the video; only the redraw depends on the page.
        Claim(v, false);
        if (SignInUI* page = self.Get()) page->btnsShow();
        Analytics::VideoFinish(tag);
    });
}

// Expects an index from 0 to 6 whose state is 1; the callers test the state.
void SignInUI::Claim(int v, bool fromSheet) {
    GameDataStruct& d = GameData::Instance().data;
    // Claimed and saved before anything is paid: a second claim is never possible.
    d.signIn[v] = 2;
    int value = awards[v];
    switch (KindOfDay(v)) {
        case ClaimKind::Coin: {
            GM& gm = *GM::Instance();
            // Coins are not added here. The amount is left in GM for the getaward page, so these
            // fields must be set before that page opens.
            gm.getAwardMessage = "Coin";
            gm.getAwardNum = value;
            if (fromSheet) gm.awardName = "Sign in DoubleGet";
            Wallet::Save();
            UIManager::instance()->OpenPage(PageType::getaward);
            break;
        }
        // Weapons and fighters go straight into the owned lists; the one in use is not changed.
        case ClaimKind::Weapon: AddOnce(d.haveWeapons, value); Wallet::Save(); break;
        case ClaimKind::Player: AddOnce(d.havePlayers, value); Wallet::Save(); break;
    }
}

void SignInUI::Close() { UIManager::instance()->ClosePage(PageType::signin); }

KNOCKABOUT_COMPONENT(SignInUI) {
    r.Base<BaseWindow>()
        .Field("ui_CloseBtn", &SignInUI::ui_CloseBtn)
        .Field("ui_Buttons", &SignInUI::ui_Buttons)
        .Method("OnDay", &SignInUI::OnDay)
        .Method("btnsShow", &SignInUI::btnsShow);
}

}  // namespace knockabout
