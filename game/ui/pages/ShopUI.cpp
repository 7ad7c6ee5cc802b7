/*
 * Fills one grid with the goods of the chosen tab and turns taps on them into previews, purchases
 * and changes of what is worn. A tab toggle leads to Refill, which clears the grid and adds an
 * item when its icon arrives; a tap on an item runs OnItemToggle, which sets the kind flags, the
 * buttons and, for an owned item not in use, temporaryId. Buy, UseBtn and DemountBtn write into
 * the saved game data, save, refill the grid and then broadcast OnChangePlayer. The main page's
 * stand is borrowed for the preview between OnShow and OnClose.
 */
#include "game/ui/pages/ShopUI.h"

#include <algorithm>
#include <charconv>

#include "engine/scene/Registry.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "game/core/EventCenter.h"
#include "game/core/GM.h"
#include "game/core/GameData.h"
#include "game/core/GameLoader.h"
#include "game/core/Outfit_DataMgr.h"
#include "game/core/Player_DataMgr.h"
#include "game/core/Weapon_DataMgr.h"
#include "game/services/Analytics.h"
#include "game/ui/Strings.h"
#include "game/ui/UIManager.h"
#include "game/ui/pages/PageBinding.h"
#include "game/ui/pages/MainPageCall.h"
#include "game/ui/pages/UI_Main.h"
#include "game/ui/pages/Wallet.h"

namespace knockabout {

namespace {

using Kind = ShopUI::Kind;

// Coins paid for one finished video from the money button.
constexpr int kAdCoins = 500;

// The kind as GM::IsTaskGoods expects it; the reports use the different names below.
const char* GoodsKind(Kind k) { return k == Kind::Player ? "Player" : k == Kind::Outfit ? "Outfit" : "Weapon"; }
// The item's name in the shop, buy and use reports.
const char* ReportName(Kind k) { return k == Kind::Player ? "Skin" : k == Kind::Outfit ? "HeadWear" : "Weapon"; }
const char* BuyLogName(Kind k) { return k == Kind::Player ? "buyPlayer" : k == Kind::Outfit ? "buyHat" : "buyWeapon"; }

// Returns a reference into the saved data, so a push_back on it changes the save itself;
// Wallet::Save must follow to keep it.
std::vector<int>& Owned(Kind k) {
    GameDataStruct& d = GameData::Instance().data;
    return k == Kind::Player ? d.havePlayers : k == Kind::Outfit ? d.haveOutfits : d.haveWeapons;
}

// The id in use for the kind, again by reference into the saved data. DemountBtn stores -1 here
// for "nothing worn".
int& Choice(Kind k) {
    GameDataStruct& d = GameData::Instance().data;
    return k == Kind::Player ? d.playerId : k == Kind::Outfit ? d.outfitId : d.weaponId;
}

std::vector<int> Ids(Kind k) {
    if (k == Kind::Player) return Player_DataMgr::instance().Keys();
    if (k == Kind::Outfit) return Outfit_DataMgr::instance().Keys();
    return Weapon_DataMgr::instance().Keys();
}

// A missing row gives 0, which the rest of the page treats as an ordinary price; a negative price
// is what marks a sign-in reward.
int PriceOf(Kind k, int id) {
    if (k == Kind::Player) {
        auto* row = Player_DataMgr::instance().GetDataById(id);
        return row ? row->Price : 0;
    }
    if (k == Kind::Outfit) {
        auto* row = Outfit_DataMgr::instance().GetDataById(id);
        return row ? row->Price : 0;
    }
    auto* row = Weapon_DataMgr::instance().GetDataById(id);
    return row ? row->Price : 0;
}

std::shared_ptr<GameLoader::SpriteOp> LoadIcon(Kind k, int id) {
    GameLoader& loader = GameLoader::Instance();
    return k == Kind::Player ? loader.LoadPlayerIcon(id) : k == Kind::Outfit ? loader.LoadOutfitIcon(id) : loader.LoadWeaponIcon(id);
}

bool Contains(const std::vector<int>& v, int id) { return std::find(v.begin(), v.end(), id) != v.end(); }

// Accepts a name only if the whole of it is a number: "12" gives 12, while "12a", "cleared" and
// "item_model" give nothing. The test on the end pointer is what rejects "12a", since from_chars
// alone would stop after the 12 and report success.
std::optional<int> ParseId(const std::string& name) {
    int v = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), v);
    if (error != std::errc{} || end != name.data() + name.size()) return std::nullopt;
    return v;
}

// Awake and OnDestroy both build their callback here, so the one removed names the same object and
// method as the one added.
CallBack<> MoneyCallback(ShopUI* shop) { return CallBack<>(shop, &ShopUI::RefreshMoneyText); }

}  // namespace

void ShopUI::Awake() {
    BaseWindow::Awake();
    OnClick(ui_back_btn.Get(), this, &ShopUI::OnBackClick);
    OnClick(ui_use_button.Get(), this, &ShopUI::UseBtn);
    OnClick(ui_demount_button.Get(), this, &ShopUI::DemountBtn);
    OnClick(ui_money_button.Get(), this, &ShopUI::OnMoneyAdClick);
    OnToggle(ui_juese_toggle.Get(), this, &ShopUI::OnJueseToggle);
    OnToggle(ui_hat_toggle.Get(), this, &ShopUI::OnHatToggle);
    OnToggle(ui_weapon_toggle.Get(), this, &ShopUI::OnWeaponTogle);
    EventCenter::AddListener(CustomEventType::OnChangeMoney, MoneyCallback(this));
    EventCenter::Broadcast(CustomEventType::OnChangeMoney);
    RefreshMoneyText();
}

// Without this the event centre would keep a callback to a destroyed page.
void ShopUI::OnDestroy() { EventCenter::RemoveListener(CustomEventType::OnChangeMoney, MoneyCallback(this)); }

void ShopUI::OnShow() {
    // A toggle that is already on has no change to report, so the grid is refilled directly;
    // otherwise switching it on goes through OnJueseToggle, which refills it and also reports the
    // tab.
    if (ui::Toggle* fighters = ui_juese_toggle.Get()) {
        if (fighters->isOn())
            RefreshJueseData();
        else
            fighters->SetIsOn(true);
    }
    RefreshMoneyText();
    MoveStand(true);
    // Nothing is selected yet, so the buttons that act on a selection stay hidden. The kind flags
    // below are just a starting value: OnItemToggle sets them again before it shows "use" or
    // "demount".
    ChangeButtons("inuse");
    inWeapon = true;
    inPlayer = inHade = false;
    Analytics::SendEvent("shop_on_show", "1");
    Analytics::UI("Shop");
}

void ShopUI::OnClose() { MoveStand(false); }

// Copies the layout of "model_area" onto the main page's stand, or puts the stand's own layout
// back. Both are looked up afresh on each call, and if either is missing nothing moves and
// standHome_ stays as it was.
void ShopUI::MoveStand(bool intoShop) {
    GameObject* main = World::Current().FindByName("main_ui(Clone)");
    Transform* standT = main ? main->transform()->Find("model_continer") : nullptr;
    auto* stand = standT ? standT->GetComponent<ui::RectTransform>() : nullptr;
    Transform* areaT = transform()->Find("model_area");
    auto* area = areaT ? areaT->GetComponent<ui::RectTransform>() : nullptr;
    if (!stand || !area) return;
    auto place = [](ui::RectTransform* r, const StandPlace& p) {
        r->anchorMin = p.anchorMin;
        r->anchorMax = p.anchorMax;
        r->pivot = p.pivot;
        r->sizeDelta = p.sizeDelta;
        r->SetAnchoredPosition(p.position);
    };
    if (intoShop) {
        // The home place is recorded just once per visit. A second OnShow without a close would
        // otherwise record the shop's place as home, and the stand would never get back.
        if (!standHome_)
            standHome_ = StandPlace{stand->anchorMin, stand->anchorMax, stand->pivot, stand->sizeDelta, stand->anchoredPosition()};
        place(stand, {area->anchorMin, area->anchorMax, area->pivot, area->sizeDelta, area->anchoredPosition()});
    } else if (standHome_) {
        place(stand, *standHome_);
        // Forgetting the home place makes the next visit record it anew, and turns a repeated
        // close into a no-op.
        standHome_.reset();
    }
}

// The three tab handlers also run for the tab being switched off; they ignore that call, so a
// change of tab causes one refill and one report.
void ShopUI::OnJueseToggle(bool on) {
    if (!on) return;
    Analytics::Shop("Skin");
    RefreshJueseData();
}

void ShopUI::OnHatToggle(bool on) {
    if (!on) return;
    Analytics::Shop("Headwear");
    RefreshHatData();
}

void ShopUI::OnWeaponTogle(bool on) {
    if (!on) return;
    Analytics::Shop("Weapon");
    RefreshWeaponData();
}

void ShopUI::ClearItemGrid() {
    Transform* grid = ui_item_grid ? ui_item_grid->transform() : nullptr;
    if (!grid) return;
    // Destruction waits for the end of the frame, so childCount holds still and counting upwards
    // skips no child. The template is recognised by its name and must keep it.
    for (int i = 0; i < grid->childCount(); ++i) {
        GameObject* child = grid->GetChild(i)->gameObject();
        if (child->name == "item_model") continue;
        // Out of the sort at once; gone at the end of the frame.
        child->name = "cleared";
        child->SetActive(false);
        World::Current().Destroy(child);
    }
}

// Rebuilds the grid asynchronously: an item is created when its icon has loaded, so items can
// arrive in any order and CreateNewItem has to sort them in. An item whose icon fails to load does
// not appear.
void ShopUI::Refill(Kind kind) {
    ClearItemGrid();
    // A new number makes the callbacks of earlier refills stale. Switching quickly from fighters
    // to headwear would otherwise drop late fighter icons into the headwear grid.
    int generation = ++refill_;
    // The icon may arrive after the page is gone, so the callbacks hold a Ref and check it instead
    // of capturing "this".
    Ref<ShopUI> self(this);
    for (int id : Ids(kind)) {
        LoadIcon(kind, id)->Then([self, generation, kind, id](const GameLoader::SpriteOp& op) {
            ShopUI* shop = self.Get();
            if (!shop || shop->refill_ != generation || !op.Result()) return;
            GameObject* item = shop->CreateNewItem(op.Result(), id);
            if (!item) return;
            SetItemPrice(item, PriceOf(kind, id), GM::Instance()->IsTaskGoods(GoodsKind(kind), id));
            SetItemHaveState(item, Contains(Owned(kind), id));
            // The toggle's state is set before the listener is attached and without notifying, so
            // building the grid does not count as a tap.
            SetItemSelectState(item, Choice(kind) == id);
            SetItemEquipState(item, Choice(kind) == id);
            if (auto* toggle = item->GetComponent<ui::Toggle>()) {
                // Starts from an empty listener list, so that a tap on the clone runs nothing but
                // the handler added here.
                toggle->onValueChanged.RemoveAllListeners();
                toggle->onValueChanged.AddListener([self, kind, id](bool on) {
                    if (ShopUI* s = self.Get()) s->OnItemToggle(kind, id, on);
                });
            }
        });
    }
}

GameObject* ShopUI::CreateNewItem(std::shared_ptr<const ui::Sprite> sprite, int id) {
    if (!ui_item_grid || !ui_item_model) return nullptr;
    GameObject* item = Templates::Clone(ui_item_model->gameObject(), ui_item_grid->transform());
    // The name is the item's key: SetItemIndex sorts by it and OnItemToggle finds the tapped item
    // by it, so it must be set before SetSiblingIndex is worked out.
    item->name = std::to_string(id);
    item->transform()->SetSiblingIndex(SetItemIndex(id));
    item->transform()->SetLocalScale(Vec3::One());
    item->SetActive(true);
    if (auto* image = item->GetComponent<ui::Image>()) image->SetSprite(std::move(sprite));
    return item;
}

// Expects the new item to be in the grid already. Returns the place of the first larger id, or the
// last place if there is none. With the children template, 2, 5 and a new 3, the 2 is passed over
// and 5 > 3 at index 2, so the 3 goes there and the 5 moves along.
int ShopUI::SetItemIndex(int id) const {
    Transform* grid = ui_item_grid->transform();
    int last = grid->childCount() - 1;
    // Starts after the template at index 0. Cleared items still waiting to be destroyed have names
    // that are not numbers and are passed over.
    for (int i = 1; i < grid->childCount(); ++i)
        if (auto n = ParseId(grid->GetChild(i)->gameObject()->name); n && *n > id) return i;
    return last;
}

// One of three looks: a negative price shows the sign-in text and mark, a task item shows its own
// icon, and anything else shows the coin. A price of 0 still counts as a coin price and reads "0".
void ShopUI::SetItemPrice(GameObject* item, int price, bool isTaskGoods) {
    Transform* t = item->transform();
    SetChildText(t, "money/Text", price < 0 ? Strings::Get("shop_sign_in_item") : std::to_string(price));
    ShowChild(t, "money/Image/Sigin", price < 0);
    ShowChild(t, "money/Image/Image", isTaskGoods);
    ShowChild(t, "money/Image/Coin", price >= 0 && !isTaskGoods);
}

// The price tag is what tells owned from unowned: it is hidden once the item is owned.
void ShopUI::SetItemHaveState(GameObject* item, bool owned) { ShowChild(item->transform(), "money", !owned); }

void ShopUI::SetItemSelectState(GameObject* item, bool selected) {
    if (auto* toggle = item->GetComponent<ui::Toggle>()) toggle->SetIsOnWithoutNotify(selected);
}

void ShopUI::SetItemEquipState(GameObject* item, bool equipped) { ShowChild(item->transform(), "selected", equipped); }

// Follows the same rules as SetItemPrice, but on the buy button, whose icons sit under different
// paths.
void ShopUI::SetBuyPrice(int price, bool isTaskGoods) {
    Transform* b = ui_buy_button ? ui_buy_button->transform() : nullptr;
    SetChildText(b, "Text", price < 0 ? Strings::Get("shop_sign_in_item") : std::to_string(price));
    ShowChild(b, "Image/SignIn", price < 0);
    ShowChild(b, "Image/Image", isTaskGoods);
    ShowChild(b, "Image/Coin", price >= 0 && !isTaskGoods);
}

void ShopUI::ChangeButtons(const std::string& state) {
    const std::pair<const char*, ui::Button*> buttons[] = {{"buy", ui_buy_button.Get()},
                                                           {"use", ui_use_button.Get()},
                                                           {"demount", ui_demount_button.Get()},
                                                           {"inuse", ui_inuse_button.Get()}};
    bool known = false;
    // The whole table is checked first, so an unknown state is logged once rather than once per
    // button; the second loop then matches none and hides them all.
    for (const auto& [name, button] : buttons) known = known || state == name;
    if (!known) Log::Info("输入信息错误");
    for (const auto& [name, button] : buttons)
        if (button) button->gameObject()->SetActive(state == name);
}

// Handles a tap on an item: corrects the toggles, records the kind, previews the item and chooses
// the action button from ownership and the current choice.
void ShopUI::OnItemToggle(Kind kind, int id, bool on) {
    // A tap on an item that is already on arrives with on == false. Fighters are not reported in
    // that case; headwear and weapons are.
    if (kind != Kind::Player || on) Analytics::Shop(std::string(ReportName(kind)) + std::to_string(id));
    // Every tap selects its item, the one already selected included (so the equipped outfit can be
    // taken off); the grid keeps exactly that item on.
    Transform* grid = ui_item_grid->transform();
    // Sets the toggles without notifying, because a notification would come back into this method
    // for the items being changed. Index 0 is the template.
    for (int i = 1; i < grid->childCount(); ++i)
        if (auto* toggle = grid->GetChild(i)->GetComponent<ui::Toggle>())
            toggle->SetIsOnWithoutNotify(grid->GetChild(i)->gameObject()->name == std::to_string(id));

    inPlayer = kind == Kind::Player;
    inHade = kind == Kind::Outfit;
    inWeapon = kind == Kind::Weapon;
    int price = PriceOf(kind, id);
    SetBuyPrice(price, GM::Instance()->IsTaskGoods(GoodsKind(kind), id));
    // The buy button is shared by the whole grid, so the previous item's listener must go first;
    // otherwise one press would buy that item too.
    if (ui_buy_button) ui_buy_button->onClick.RemoveAllListeners();
    // Passes the tapped id in the slot of its kind and -1 in the other two. This happens before
    // the ownership test, so unowned items can be tried on as well.
    if (UI_Main* main = FindMainPage())
        main->TryOnShowModel(kind == Kind::Player ? id : -1, kind == Kind::Outfit ? id : -1, kind == Kind::Weapon ? id : -1);

    if (!Contains(Owned(kind), id)) {
        ChangeButtons("buy");
        if (!ui_buy_button) return;
        // A sign-in reward cannot be bought: the button opens the sign-in page, and so Buy is
        // never bound to a negative price.
        if (price < 0) {
            ui_buy_button->onClick.AddListener([] { UIManager::instance()->OpenPage(PageType::signin); });
        } else {
            Ref<ShopUI> self(this);
            ui_buy_button->onClick.AddListener([self, kind, id] {
                if (ShopUI* s = self.Get()) s->Buy(kind, id);
            });
        }
        return;
    }
    // A fighter can be replaced but not taken off, so the one in use gets "inuse" where headwear
    // and weapons get "demount".
    if (kind == Kind::Player && Choice(kind) == id) {
        ChangeButtons("inuse");
    } else if (kind != Kind::Player && Choice(kind) == id) {
        ChangeButtons("demount");
    } else {
        ChangeButtons("use");
        temporaryId = id;
    }
}

// Pays in task coins or coins, then adds the item and puts it on at once. If the payment is
// refused it returns before anything has changed.
void ShopUI::Buy(Kind kind, int id) {
    int price = PriceOf(kind, id);
    bool paid = GM::Instance()->IsTaskGoods(GoodsKind(kind), id) ? Wallet::SpendTaskCoins(price) : Wallet::SpendCoins(price);
    if (!paid) return;
    // Ids are kept unique in the owned list.
    if (!Contains(Owned(kind), id)) Owned(kind).push_back(id);
    Choice(kind) = id;
    std::vector<int>& tasks = GameData::Instance().data.dailyTasks;
    // Entry 3 goes from 0 to 1 with the first purchase. The result is remembered here because the
    // hint is broadcast at the end, when the entry already reads 1 and has been saved.
    bool shopTask = tasks.size() > 3 && tasks[3] == 0;
    if (shopTask) tasks[3] = 1;
    Wallet::Save();
    Refill(kind);
    EventCenter::Broadcast(CustomEventType::OnChangePlayer);
    ChangeButtons("use");
    temporaryId = id;
    Analytics::SendEvent("buyItem", "1");
    Analytics::SendEvent(BuyLogName(kind), "1");
    Analytics::Buy(std::string(ReportName(kind)) + "_Buy" + std::to_string(id));
    if (shopTask) EventCenter::Broadcast(CustomEventType::OnDailyTaskHint);
}

// At most one of the flags is set by OnItemToggle; with neither inPlayer nor inHade set the kind
// is Weapon.
ShopUI::Kind ShopUI::SelectedKind() const { return inPlayer ? Kind::Player : inHade ? Kind::Outfit : Kind::Weapon; }

void ShopUI::UseBtn() {
    Kind kind = SelectedKind();
    // Guards the choice against an id that is not owned, such as the initial -1.
    if (!Contains(Owned(kind), temporaryId)) return;
    Choice(kind) = temporaryId;
    Log::Info(kind == Kind::Outfit ? "使用饰品" : kind == Kind::Player ? "使用角色" : "使用武器");
    Wallet::Save();
    Refill(kind);
    EventCenter::Broadcast(CustomEventType::OnChangePlayer);
    ChangeButtons(kind == Kind::Player ? "inuse" : "demount");
}

void ShopUI::DemountBtn() {
    Kind kind = SelectedKind();
    // There must be a fighter in use, so -1 is not stored for that kind.
    if (kind == Kind::Player) return;
    Choice(kind) = -1;
    Wallet::Save();
    Refill(kind);
    EventCenter::Broadcast(CustomEventType::OnChangePlayer);
    ChangeButtons("use");
}

// Reports what is in use on leaving. The stand may still show an item that was merely tried on, so
// OnChangePlayer announces the saved choice again before the page closes.
void ShopUI::OnBackClick() {
    const GameDataStruct& d = GameData::Instance().data;
    Analytics::Use("Skin_Use" + std::to_string(d.playerId), "HeadWear_Use" + std::to_string(d.outfitId),
                   "Weapon_Use" + std::to_string(d.weaponId));
    EventCenter::Broadcast(CustomEventType::OnChangePlayer);
    UIManager::instance()->ClosePage(PageType::shop);
}

void ShopUI::OnMoneyAdClick() {
    Analytics::VideoClick("GotGold");
    // The callbacks capture nothing of the page, so the coins are paid even if the shop has been
    // closed while the video played.
    Wallet::RequestVideo("GotGold", [] {
        Wallet::PayShortlyAfterVideo([] {
            Wallet::PayCoins(kAdCoins);
            Analytics::VideoFinish("GotGold");
            Log::Info("加金币!");
        });
    });
    // Counts presses, whether or not the video ends in a payment.
    Analytics::SendEvent("on_ad_money", "1");
}

void ShopUI::RefreshMoneyText() {
    const GameDataStruct& d = GameData::Instance().data;
    if (ui_top_money_text) ui_top_money_text->text = std::to_string(d.coin);
    if (ui_top_taskCoin_text) ui_top_taskCoin_text->text = std::to_string(d.taskCoin);
}

// refill_ and standHome_ are not listed: both are worked out while the page runs.
KNOCKABOUT_COMPONENT(ShopUI) {
    r.Base<BaseWindow>()
        .Field("ui_back_btn", &ShopUI::ui_back_btn)
        .Field("ui_item_grid", &ShopUI::ui_item_grid)
        .Field("ui_item_model", &ShopUI::ui_item_model)
        .Field("ui_juese_toggle", &ShopUI::ui_juese_toggle)
        .Field("ui_hat_toggle", &ShopUI::ui_hat_toggle)
        .Field("ui_weapon_toggle", &ShopUI::ui_weapon_toggle)
        .Field("ui_top_money_text", &ShopUI::ui_top_money_text)
        .Field("ui_top_taskCoin_text", &ShopUI::ui_top_taskCoin_text)
        .Field("ui_buy_button", &ShopUI::ui_buy_button)
        .Field("ui_use_button", &ShopUI::ui_use_button)
        .Field("ui_demount_button", &ShopUI::ui_demount_button)
        .Field("ui_inuse_button", &ShopUI::ui_inuse_button)
        .Field("ui_money_button", &ShopUI::ui_money_button)
        .Field("inPlayer", &ShopUI::inPlayer)
        .Field("inHade", &ShopUI::inHade)
        .Field("inWeapon", &ShopUI::inWeapon)
        .Field("temporaryId", &ShopUI::temporaryId)
        .Method("OnBackClick", &ShopUI::OnBackClick)
        .Method("UseBtn", &ShopUI::UseBtn)
        .Method("DemountBtn", &ShopUI::DemountBtn)
        .Method("ChangeButtons", &ShopUI::ChangeButtons)
        .Method("RefreshMoneyText", &ShopUI::RefreshMoneyText);
}

}  // namespace knockabout
