#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/BaseWindow.h"

namespace knockabout {

// The one-of-three offer before a match: a weapon, a skin (an outfit, or a fighter for skin ids
// 12-14) and a skill to try in the next match only. The first take is free, later ones and the
// redraws cost coins; a video redraws all or takes all.
class SelectUI : public BaseWindow {
public:
    Ref<ui::Button> ui_StartBtn, ui_AllChangeBtn, ui_GetAllBtn, ui_CloseBtn;
    Ref<ui::Button> ui_Weapon, ui_Skin, ui_Skill;
    Ref<ui::Image> ui_Weapon_Icon, ui_Skin_Icon;
    Ref<ui::RectTransform> ui_Skill_Icon;  // one child per skill index
    Ref<ui::RectTransform> ui_Weapon_GetMeage, ui_Skin_GetMeage, ui_Skill_GetMeage;
    Ref<ui::Button> ui_Weapon_ChangeBtn, ui_Skin_ChangeBtn, ui_Skill_ChangeBtn;
    Ref<ui::RectTransform> ui_Weapon_Box, ui_Skin_Box, ui_Skill_Box;

    int weaponId = -1, skinId = -1, skillId = -1;
    bool getWeapon = false, getSkin = false, getSkill = false;
    int getNumber = 0;     // takes so far, at most 2
    int changeNumber = 0;  // redraws so far, the free first one included, at most 6
    std::vector<int> weaponList, skinList;

    void Awake() override;
    void OnShow() override;
    void BoxShow(const std::string& name);
    void ChangeWeapon();
    void ChangeSkin();
    void ChangeSkill();
    void ChangeLists(const std::string& which);
    bool ChangeChangeBtns(bool isStart);
    bool ChangeGetBtns(bool isStart);
    void Weapon();
    void Skin();
    void Skill();
    void WeaponChenge();
    void SkinChenge();
    void SkillChenge();
    void AllChangeBtn();
    void GetAllBtn();
    void StartBtn();
    void CloseBtn();
    bool OnBack() override {
        CloseBtn();
        return true;
    }

    // A uniform pick among `candidates` other than `current`; none when nothing else is there.
    static std::optional<int> Draw(const std::vector<int>& candidates, int current);
    // Coins of the next redraw and of the next take.
    static int ChangePrice(int changeNumber) { return changeNumber > 0 ? changeNumber * 10 + 40 : 0; }
    static int TakePrice(int getNumber) { return getNumber * 100; }

private:
    enum class Offer { Weapon, Skin, Skill };
    void Take(Offer offer);
    void Redraw(Offer offer);
    bool HasCandidate(Offer offer);
    void MarkTaken(Offer offer);
    int weaponDraw_ = 0, skinDraw_ = 0;  // icon loads of an earlier draw are dropped
};

}  // namespace knockabout
