#pragma once
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Upgrade_DataMgr.h"
#include "game/ui/BaseWindow.h"

namespace knockabout {

enum class SkillType { blood = 1, attack = 2, critDamage = 3, headButt = 4, kick = 5, critChance = 6 };

// One row of the upgrade page: an attribute bought level by level from the upgrade table. Every
// `maxlevel` levels the row stops at a limit that a rewarded video lifts.
class SkillBar : public BaseWindow {
public:
    SkillType skilltype = SkillType::blood;
    Ref<ui::Image> ui_progressbar;
    Ref<ui::Button> ui_btn_up, ui_btn_ad, ui_btn_up_nomoney;
    Ref<ui::Text> ui_level_text, ui_value_text;

    const Upgrade_DataBean* data = nullptr;  // the upgrade-table row of the current level
    bool isReachLimit = false;      // at a limit step
    bool isReachRealLimit = false;  // no next level exists

    void Awake() override;
    void RefreshUI();
    void OnUpgradeButtonPressed();
    // The reward of the limit video: the row may go on.
    void UnlockLimit();
    void SetBarActive(int filled);

    // The attribute's value at `level` as the row shows it ("+11", "+0.055").
    static std::string ValueText(SkillType type, const Upgrade_DataBean& row);
    static float ValueAt(SkillType type, const Upgrade_DataBean& row);
    static const char* SkillName(SkillType type);
    static const char* AdTag(SkillType type);
    static int& StoredLevel(SkillType type);
    static bool& StoredLimit(SkillType type);
    // Levels per limit step of the attribute (the max-level table).
    static int MaxLevel(SkillType type);
};

}  // namespace knockabout
