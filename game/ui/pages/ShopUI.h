#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ui/BaseWindow.h"

namespace knockabout {

// The shop: fighters, headwear and weapons tabs over one grid of items sorted by id. Selecting an
// item previews it on the main page's stand and shows one action (buy, use, take off, in use).
// Task goods cost task coins; the sign-in rewards lead to the sign-in page instead of a price.
class ShopUI : public BaseWindow {
public:
    enum class Kind { Player, Outfit, Weapon };

    Ref<ui::Button> ui_back_btn;
    Ref<ui::RectTransform> ui_item_grid;   // its first child is the item template
    Ref<ui::RectTransform> ui_item_model;  // the item template (inactive)
    Ref<ui::Toggle> ui_juese_toggle, ui_hat_toggle, ui_weapon_toggle;
    Ref<ui::Text> ui_top_money_text, ui_top_taskCoin_text;
    Ref<ui::Button> ui_buy_button, ui_use_button, ui_demount_button, ui_inuse_button, ui_money_button;

    bool inPlayer = false, inHade = false, inWeapon = true;  // kind of the last selected item
    int temporaryId = -1;  // the selected owned item that "use" equips

    void Awake() override;
    void OnDestroy() override;
    void OnShow() override;
    void OnClose() override;

    void OnBackClick();
    bool OnBack() override {
        OnBackClick();
        return true;
    }
    void OnMoneyAdClick();
    void OnJueseToggle(bool on);
    void OnHatToggle(bool on);
    void OnWeaponTogle(bool on);
    void ClearItemGrid();
    void RefreshJueseData() { Refill(Kind::Player); }
    void RefreshHatData() { Refill(Kind::Outfit); }
    void RefreshWeaponData() { Refill(Kind::Weapon); }
    GameObject* CreateNewItem(std::shared_ptr<const ui::Sprite> sprite, int id);
    // Where item `id` goes among the grid's children so that they stay sorted by id.
    int SetItemIndex(int id) const;
    static void SetItemPrice(GameObject* item, int price, bool isTaskGoods);
    static void SetItemHaveState(GameObject* item, bool owned);
    static void SetItemSelectState(GameObject* item, bool selected);
    static void SetItemEquipState(GameObject* item, bool equipped);
    void SetBuyPrice(int price, bool isTaskGoods);
    // "buy", "use", "demount" or "inuse" shows that button alone; anything else hides all four.
    void ChangeButtons(const std::string& state);
    void UseBtn();
    void DemountBtn();
    void RefreshMoneyText();

private:
    void Refill(Kind kind);
    void OnItemToggle(Kind kind, int id, bool on);
    void Buy(Kind kind, int id);
    Kind SelectedKind() const;

    // While the shop shows, the main page's stand stands in the shop's free area ("model_area").
    void MoveStand(bool intoShop);

    int refill_ = 0;  // icons that arrive for an earlier refill are dropped
    struct StandPlace {
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
    };
    std::optional<StandPlace> standHome_;
};

}  // namespace knockabout
