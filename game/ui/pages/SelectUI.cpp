/*
 * Draws a random weapon, skin and skill, lets the player pay to take or redraw them, and hands the
 * taken ones to GM when the match starts. A weapon or skin becomes the current offer once its icon
 * load has reported back, a skill at once. Take and Redraw check that the action is possible, then
 * pay, then change the page. The offers share one take counter and one redraw counter, so a redraw
 * of the skin also raises the price of redrawing the weapon.
 */
#include "game/ui/pages/SelectUI.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "game/core/GM.h"
#include "game/core/GameData.h"
#include "game/core/GameLoader.h"
#include "game/services/Analytics.h"
#include "game/ui/Strings.h"
#include "game/ui/UIManager.h"
#include "game/ui/pages/PageBinding.h"
#include "game/ui/pages/Wallet.h"

namespace knockabout {

namespace {

constexpr int kSkills = 6;
// Subtracting 11 turns such a skin id into the fighter's id, so 13 means fighter 2. The same
// offset is used for ownership, for the icon and when the match starts.
constexpr int kFirstFighterSkin = 12;  // skin ids 12-14 stand for fighters 1-3

bool Owns(const std::vector<int>& owned, int id) { return std::find(owned.begin(), owned.end(), id) != owned.end(); }

// An index that fits no child, or a false `any`, hides every child of the parent.
void ShowOnly(Transform* parent, int index, bool any = true) {
    if (!parent) return;
    for (int i = 0; i < parent->childCount(); ++i) parent->GetChild(i)->gameObject()->SetActive(any && i == index);
}

void ShowChildAt(Transform* parent, int index, bool shown) {
    if (parent && index < parent->childCount()) parent->GetChild(index)->gameObject()->SetActive(shown);
}

void RefuseRedraw() {
    UIManager* ui = UIManager::instance();
    ui->popupText = Strings::Get("select_nothing_else");
    ui->OpenPage(PageType::popup);
}

}  // namespace

void SelectUI::Awake() {
    BaseWindow::Awake();
    OnClick(ui_StartBtn.Get(), this, &SelectUI::StartBtn);
    OnClick(ui_AllChangeBtn.Get(), this, &SelectUI::AllChangeBtn);
    OnClick(ui_GetAllBtn.Get(), this, &SelectUI::GetAllBtn);
    OnClick(ui_CloseBtn.Get(), this, &SelectUI::CloseBtn);
    OnClick(ui_Weapon.Get(), this, &SelectUI::Weapon);
    OnClick(ui_Skin.Get(), this, &SelectUI::Skin);
    OnClick(ui_Skill.Get(), this, &SelectUI::Skill);
    OnClick(ui_Weapon_ChangeBtn.Get(), this, &SelectUI::WeaponChenge);
    OnClick(ui_Skin_ChangeBtn.Get(), this, &SelectUI::SkinChenge);
    OnClick(ui_Skill_ChangeBtn.Get(), this, &SelectUI::SkillChenge);
}

// The flags and counters must be cleared before the draws and the button refreshes: a draw returns
// at once for a taken offer, and the prices come from the counters.
void SelectUI::OnShow() {
    getWeapon = getSkin = getSkill = false;
    // -1 means nothing has been offered yet. It equals no real id, so the first draw leaves
    // nothing out, and Take refuses the offer until an id has arrived.
    weaponId = skinId = skillId = -1;
    getNumber = changeNumber = 0;
    BoxShow("");
    ChangeWeapon();
    ChangeSkin();
    ChangeSkill();
    ChangeChangeBtns(true);
    ChangeGetBtns(true);
    GM::Instance()->ChangeGmSelectNum();
    Analytics::OneOfThree("Show");
}

// Compares the name with the three box names, so a name that fits none of them hides all the
// boxes.
void SelectUI::BoxShow(const std::string& name) {
    const std::pair<const char*, ui::RectTransform*> boxes[] = {
        {"Weapon", ui_Weapon_Box.Get()}, {"Skin", ui_Skin_Box.Get()}, {"Skill", ui_Skill_Box.Get()}};
    for (const auto& [box, rect] : boxes)
        if (rect) rect->gameObject()->SetActive(name == box);
}

// Rebuilds the candidates from what the player owns now. A name other than "Weapon" rebuilds the
// skins.
void SelectUI::ChangeLists(const std::string& which) {
    const GameDataStruct& d = GameData::Instance().data;
    if (which == "Weapon") {
        weaponList.clear();
        for (int id = 1; id <= 4; ++id)
            if (!Owns(d.haveWeapons, id)) weaponList.push_back(id);
    } else {
        skinList.clear();
        for (int id = 0; id <= 14; ++id) {
            // Ids 0 to 11 are looked up among the outfits, 12 to 14 among the fighters: 12 asks
            // for fighter 1, 14 for fighter 3.
            bool owned = id < kFirstFighterSkin ? Owns(d.haveOutfits, id) : Owns(d.havePlayers, id - 11);
            if (owned) continue;
            // Every id goes in twice, which leaves the odds equal. Draw compares by value, so both
            // copies of the current skin drop out together.
            skinList.push_back(id);
            skinList.push_back(id);
        }
    }
}

std::optional<int> SelectUI::Draw(const std::vector<int>& candidates, int current) {
    std::vector<int> others;
    for (int id : candidates)
        if (id != current) others.push_back(id);
    // Without this return the pick below would ask for a number between 0 and -1.
    if (others.empty()) return std::nullopt;
    return others[static_cast<std::size_t>(Random::RangeInclusive(0, static_cast<int>(others.size()) - 1))];
}

// When nothing is left to draw, weaponId keeps its value. After OnShow that is -1, so an offer
// that was never filled cannot be taken.
void SelectUI::ChangeWeapon() {
    if (getWeapon) return;
    ChangeLists("Weapon");
    std::optional<int> id = Draw(weaponList, weaponId);
    if (!id) {
        Log::Info("no weapon left to offer");
        return;
    }
    Ref<SelectUI> self(this);
    // Numbers the request so that a late answer can be recognised. If draw 1 arrives after draw 2
    // was started, the counter holds 2 and the callback for 1 changes nothing.
    int draw = ++weaponDraw_;
    GameLoader::Instance().LoadWeaponIcon(*id)->Then([self, draw, id = *id](const GameLoader::SpriteOp& op) {
        SelectUI* page = self.Get();
        // By the time the icon arrives the page may be gone, a newer draw may be running, or the
        // player may have taken the offer shown before. In each case the offer has to stay as it
        // is.
        if (!page || page->weaponDraw_ != draw || page->getWeapon) return;
        if (op.Result() && page->ui_Weapon_Icon) page->ui_Weapon_Icon->SetSprite(op.Result());
        page->weaponId = id;
    });
}

void SelectUI::ChangeSkin() {
    if (getSkin) return;
    ChangeLists("Skin");
    std::optional<int> id = Draw(skinList, skinId);
    if (!id) {
        Log::Info("no skin left to offer");
        return;
    }
    Ref<SelectUI> self(this);
    int draw = ++skinDraw_;
    // Skin ids above 11 are fighters: their picture is the fighter's icon.
    auto load = *id >= kFirstFighterSkin ? GameLoader::Instance().LoadPlayerIcon(*id - 11)
                                         : GameLoader::Instance().LoadOutfitIcon(*id);
    load->Then([self, draw, id = *id](const GameLoader::SpriteOp& op) {
        SelectUI* page = self.Get();
        if (!page || page->skinDraw_ != draw || page->getSkin) return;
        if (op.Result() && page->ui_Skin_Icon) page->ui_Skin_Icon->SetSprite(op.Result());
        page->skinId = id;
    });
}

// The first draw picks among six skills, later ones among the five others, so it does not run out.
// No load is involved: the icons are already children of one object and the id is valid straight
// away.
void SelectUI::ChangeSkill() {
    if (getSkill) return;
    std::vector<int> all;
    for (int i = 0; i < kSkills; ++i) all.push_back(i);
    std::optional<int> id = Draw(all, skillId);
    if (!id) return;
    ShowOnly(ui_Skill_Icon ? ui_Skill_Icon->transform() : nullptr, *id);
    skillId = *id;
}

// Rebuilds the list and makes a trial draw whose pick is thrown away; what counts is whether there
// was one. The real draw afterwards may pick another id.
bool SelectUI::HasCandidate(Offer offer) {
    if (offer == Offer::Skill) return true;
    ChangeLists(offer == Offer::Weapon ? "Weapon" : "Skin");
    return Draw(offer == Offer::Weapon ? weaponList : skinList, offer == Offer::Weapon ? weaponId : skinId).has_value();
}

// Pays by the count before this redraw, then raises it: 0 costs nothing, 1 costs 50, 2 costs 60.
// From 6 on the count stays put and the price remains 100. If the coins cannot be spent it returns
// false with the count and the buttons untouched. With isStart the count stays as it is and the
// buttons are redrawn to match it.
bool SelectUI::ChangeChangeBtns(bool isStart) {
    int price = ChangePrice(changeNumber);
    if (price > 0 && !Wallet::SpendCoins(price)) return false;
    if (!isStart) changeNumber = std::min(6, changeNumber + 1);
    const std::pair<ui::Button*, bool> buttons[] = {
        {ui_Weapon_ChangeBtn.Get(), getWeapon}, {ui_Skin_ChangeBtn.Get(), getSkin}, {ui_Skill_ChangeBtn.Get(), getSkill}};
    for (const auto& [button, taken] : buttons) {
        if (!button) continue;
        Transform* t = button->transform();
        // The first child holds the price labels, picked by the redraw count. Child 2 replaces
        // them once the offer is taken.
        ShowOnly(t->childCount() > 0 ? t->GetChild(0) : nullptr, changeNumber, !taken);
        ShowChildAt(t, 2, taken);
    }
    return true;
}

// The takes are priced 0, 100 and 200 by the count before the take. When Take calls this, the new
// offer's flag is not set yet, so its tag still shows a price until MarkTaken runs right after.
bool SelectUI::ChangeGetBtns(bool isStart) {
    if (!Wallet::SpendCoins(TakePrice(getNumber))) return false;
    if (!isStart) getNumber = std::min(2, getNumber + 1);
    const std::pair<ui::RectTransform*, bool> tags[] = {
        {ui_Weapon_GetMeage.Get(), getWeapon}, {ui_Skin_GetMeage.Get(), getSkin}, {ui_Skill_GetMeage.Get(), getSkill}};
    for (const auto& [rect, taken] : tags) {
        if (!rect) continue;
        Transform* t = rect->transform();
        int last = t->childCount() - 1;
        // The last child is the tag for a taken offer; those before it are price tags indexed by
        // the take count.
        for (int i = 0; i < last; ++i) t->GetChild(i)->gameObject()->SetActive(!taken && i == getNumber);
        ShowChildAt(t, last, taken);
    }
    return true;
}

// Charges nothing and leaves getNumber alone, which is why both a paid take and the take-all video
// can use it.
void SelectUI::MarkTaken(Offer offer) {
    ui::Button* change = offer == Offer::Weapon ? ui_Weapon_ChangeBtn.Get() : offer == Offer::Skin ? ui_Skin_ChangeBtn.Get() : ui_Skill_ChangeBtn.Get();
    ui::RectTransform* tags = offer == Offer::Weapon ? ui_Weapon_GetMeage.Get() : offer == Offer::Skin ? ui_Skin_GetMeage.Get() : ui_Skill_GetMeage.Get();
    (offer == Offer::Weapon ? getWeapon : offer == Offer::Skin ? getSkin : getSkill) = true;
    // SettleUI reads this after the round: a taken offer makes the page due again even after a
    // first place.
    GM::Instance()->selectUiGet = true;
    if (change) {
        ShowChildAt(change->transform(), 2, true);
        if (change->transform()->childCount() > 0) ShowOnly(change->transform()->GetChild(0), -1, false);
    }
    if (tags) {
        Transform* t = tags->transform();
        for (int i = 0; i + 1 < t->childCount(); ++i) t->GetChild(i)->gameObject()->SetActive(false);
        // In a row of four children this is the same tag that ChangeGetBtns reaches as the last
        // child.
        ShowChildAt(t, 3, true);
    }
}

// The box is highlighted even when the take is then refused. Payment is the last condition tested,
// so a taken or still empty offer costs nothing.
void SelectUI::Take(Offer offer) {
    // Both arrays are indexed by Offer and must keep its order. The names must also match those in
    // BoxShow.
    const char* names[] = {"Weapon", "Skin", "Skill"};
    const char* reports[] = {"WeaponBuy", "SkinBuy", "SkillBuy"};
    int i = static_cast<int>(offer);
    BoxShow(names[i]);
    bool taken = offer == Offer::Weapon ? getWeapon : offer == Offer::Skin ? getSkin : getSkill;
    int id = offer == Offer::Weapon ? weaponId : offer == Offer::Skin ? skinId : skillId;
    // An offer whose item has not arrived yet cannot be taken.
    if (taken || id < 0 || !ChangeGetBtns(false)) return;
    MarkTaken(offer);
    Analytics::OneOfThree(reports[i]);
}

void SelectUI::Weapon() { Take(Offer::Weapon); }
void SelectUI::Skin() { Take(Offer::Skin); }
void SelectUI::Skill() { Take(Offer::Skill); }

void SelectUI::Redraw(Offer offer) {
    bool taken = offer == Offer::Weapon ? getWeapon : offer == Offer::Skin ? getSkin : getSkill;
    if (taken) return;
    // Refused before anything is paid when nothing else can be offered.
    if (!HasCandidate(offer)) {
        RefuseRedraw();
        return;
    }
    // The count and the price labels move on here, before the new item is drawn.
    if (!ChangeChangeBtns(false)) return;
    const char* reports[] = {"WeaponChange", "SkinChange", "SkillChange"};
    if (offer == Offer::Weapon) ChangeWeapon();
    if (offer == Offer::Skin) ChangeSkin();
    if (offer == Offer::Skill) ChangeSkill();
    Analytics::OneOfThree(reports[static_cast<int>(offer)]);
}

void SelectUI::WeaponChenge() { Redraw(Offer::Weapon); }
void SelectUI::SkinChenge() { Redraw(Offer::Skin); }
void SelectUI::SkillChenge() { Redraw(Offer::Skill); }

// The video stands in for the coins, so the redraw count and its price do not change. Offers
// already taken are skipped by the checks inside the three draw methods.
void SelectUI::AllChangeBtn() {
    Analytics::VideoClick("AllChange");
    Ref<SelectUI> self(this);
    Wallet::RequestVideo("AllChange", [self] {
        SelectUI* page = self.Get();
        if (!page) return;
        page->ChangeWeapon();
        page->ChangeSkin();
        page->ChangeSkill();
        Analytics::VideoFinish("AllChange");
    });
}

void SelectUI::GetAllBtn() {
    Analytics::VideoClick("AllGet");
    Ref<SelectUI> self(this);
    Wallet::RequestVideo("AllGet", [self] {
        SelectUI* page = self.Get();
        if (!page) return;
        // An offer still at -1 has no item to give and is left out. Marking one that was already
        // taken changes nothing further on the page.
        if (page->weaponId >= 0) page->MarkTaken(Offer::Weapon);
        if (page->skinId >= 0) page->MarkTaken(Offer::Skin);
        if (page->skillId >= 0) page->MarkTaken(Offer::Skill);
        Analytics::VideoFinish("AllGet");
    });
}

// Fills GM before the match scene is requested. Offers that were not taken leave their GM flags as
// they were.
void SelectUI::StartBtn() {
    GM& gm = *GM::Instance();
    gm.createBoss = gm.CreateBoss();
    gm.countDownOver = false;
    UIManager::instance()->ClosePage(PageType::select);
    if (getWeapon && weaponId >= 0) {
        gm.getWeapon = true;
        gm.tryWeaponId = weaponId;
    }
    // A skin goes to one of two places: id 13 becomes fighter 2 in trySkinPlayId, while id 5 stays
    // outfit 5 in trySkinHeadId.
    if (getSkin && skinId >= kFirstFighterSkin) {
        gm.getSkinPlayer = true;
        gm.trySkinPlayId = skinId - 11;
    } else if (getSkin && skinId >= 0) {
        gm.getSkinHead = true;
        gm.trySkinHeadId = skinId;
    }
    if (getSkill && skillId >= 0) {
        gm.getSkill = true;
        gm.trySkillId = skillId;
    }
    World::Current().LoadScene("MatchScene");
}

void SelectUI::CloseBtn() { UIManager::instance()->ClosePage(PageType::select); }

// The candidate lists are not registered; ChangeLists rebuilds them before they are used.
KNOCKABOUT_COMPONENT(SelectUI) {
    auto& b = r.Base<BaseWindow>();
    b.Field("ui_StartBtn", &SelectUI::ui_StartBtn).Field("ui_AllChangeBtn", &SelectUI::ui_AllChangeBtn);
    b.Field("ui_GetAllBtn", &SelectUI::ui_GetAllBtn).Field("ui_CloseBtn", &SelectUI::ui_CloseBtn);
    b.Field("ui_Weapon", &SelectUI::ui_Weapon).Field("ui_Skin", &SelectUI::ui_Skin).Field("ui_Skill", &SelectUI::ui_Skill);
    b.Field("ui_Weapon_Icon", &SelectUI::ui_Weapon_Icon).Field("ui_Skin_Icon", &SelectUI::ui_Skin_Icon);
    b.Field("ui_Skill_Icon", &SelectUI::ui_Skill_Icon);
    b.Field("ui_Weapon_GetMeage", &SelectUI::ui_Weapon_GetMeage).Field("ui_Skin_GetMeage", &SelectUI::ui_Skin_GetMeage);
    b.Field("ui_Skill_GetMeage", &SelectUI::ui_Skill_GetMeage);
    b.Field("ui_Weapon_ChangeBtn", &SelectUI::ui_Weapon_ChangeBtn).Field("ui_Skin_ChangeBtn", &SelectUI::ui_Skin_ChangeBtn);
    b.Field("ui_Skill_ChangeBtn", &SelectUI::ui_Skill_ChangeBtn);
    b.Field("ui_Weapon_Box", &SelectUI::ui_Weapon_Box).Field("ui_Skin_Box", &SelectUI::ui_Skin_Box);
    b.Field("ui_Skill_Box", &SelectUI::ui_Skill_Box);
    b.Field("weaponId", &SelectUI::weaponId).Field("skinId", &SelectUI::skinId).Field("skillId", &SelectUI::skillId);
    b.Field("getWeapon", &SelectUI::getWeapon).Field("getSkin", &SelectUI::getSkin).Field("getSkill", &SelectUI::getSkill);
    b.Field("getNumber", &SelectUI::getNumber).Field("changeNumber", &SelectUI::changeNumber);
}

}  // namespace knockabout
