/*
 * Runs the upgrade bar of one skill, whose kind is given by skilltype. RefreshUI works everything
 * out from the stored level and limit flag: the level's table row, the bar's fill, the texts and
 * which button shows. OnUpgradeButtonPressed serves both buttons and either buys one level with
 * coins or, at the end of a full bar, plays a video that lifts the limit. Level and flag live in
 * the saved game data, reached by reference through StoredLevel and StoredLimit, so the bar can be
 * redrawn from them at any time.
 */
#include "game/ui/pages/SkillBar.h"

#include <cstdio>

#include "engine/scene/Registry.h"
#include "engine/scene/Template.h"
#include "game/core/EventCenter.h"
#include "game/core/GameData.h"
#include "game/core/Max_level_dataMgr.h"
#include "game/services/Analytics.h"
#include "game/ui/Strings.h"
#include "game/ui/pages/PageBinding.h"
#include "game/ui/pages/Wallet.h"

namespace knockabout {

namespace {

void Show(ui::Button* button, bool shown) {
    if (button) button->gameObject()->SetActive(shown);
}

void SetPrice(ui::Button* button, int price) {
    if (Transform* t = button ? button->transform()->Find("money/bar_money") : nullptr)
        if (auto* text = t->GetComponent<ui::Text>()) text->text = std::to_string(price);
}

}  // namespace

void SkillBar::Awake() {
    BaseWindow::Awake();
    // skilltype must be set before Awake, as the number of ticks depends on it.
    int ticks = MaxLevel(skilltype);
    if (Transform* model = transform()->Find("progress/TickRow/model"))
        for (int i = 1; i < ticks; ++i) {
            GameObject* tick = Templates::Clone(model->gameObject(), model->parent());
            tick->transform()->SetLocalScale(Vec3::One());
            tick->transform()->SetLocalPosition(Vec3::Zero());
            tick->SetActive(true);
        }
    // Both buttons share one handler; isReachLimit, not the button pressed, decides between coins
    // and video.
    OnClick(ui_btn_up.Get(), this, &SkillBar::OnUpgradeButtonPressed);
    OnClick(ui_btn_ad.Get(), this, &SkillBar::OnUpgradeButtonPressed);
}

void SkillBar::RefreshUI() {
    int level = StoredLevel(skilltype);
    // At least 1, because the level is divided by it below.
    int m = std::max(1, MaxLevel(skilltype));
    const Upgrade_DataMgr& table = Upgrade_DataMgr::instance();
    // The row of the current level supplies both the value shown and the price of the next step.
    // Without a row the method stops here, and a press does nothing while data is null.
    data = table.GetDataById(level);
    if (!data) {
        Log::Error("Upgrade_Data has no row for level ", level);
        return;
    }
    // A multiple of m means either a full bar waiting for its video or an empty one after it, and
    // the stored flag tells them apart. With m = 5 and level 10, a set flag gives 5/5 and a
    // cleared one gives 0/5; level 11 gives 1/5 either way.
    isReachLimit = level % m == 0 && StoredLimit(skilltype);
    SetBarActive(isReachLimit ? m : level % m);
    if (ui_level_text) ui_level_text->text = Strings::Format("skill_level", {std::to_string(level)});
    if (ui_value_text) ui_value_text->text = ValueText(skilltype, *data);
    // With no row for the next level there is nothing left to buy, and presses are ignored.
    isReachRealLimit = table.GetDataById(level + 1) == nullptr;
    SetPrice(ui_btn_up.Get(), data->Price);
    SetPrice(ui_btn_ad.Get(), data->Price);
    Show(ui_btn_up_nomoney.Get(), false);
    if (isReachLimit) {
        // Takes the row count as the top level, which fits ids running from 1 without gaps. There
        // the video button is withheld, since lifting the limit would lead to no further level.
        bool last = level == static_cast<int>(table.Keys().size());
        Show(ui_btn_up.Get(), last);
        Show(ui_btn_ad.Get(), !last);
    } else {
        Show(ui_btn_up.Get(), true);
        Show(ui_btn_ad.Get(), false);
    }
}

// Takes the number of filled steps, from 0 to m, and turns it into a fraction: 2 of 5 fills 0.4.
void SkillBar::SetBarActive(int filled) {
    int m = std::max(1, MaxLevel(skilltype));
    if (ui_progressbar) ui_progressbar->fillAmount = static_cast<float>(filled) / static_cast<float>(m);
}

void SkillBar::OnUpgradeButtonPressed() {
    Analytics::SendEvent("upgrade_skill", "1");
    if (isReachRealLimit || !data) return;
    if (isReachLimit) {
        Ref<SkillBar> self(this);
        // The kind is copied because the callbacks may run after the bar is gone.
        SkillType type = skilltype;
        Wallet::RequestVideo(AdTag(type), [self, type] {
            Wallet::PayShortlyAfterVideo([self, type] {
                // The limit is stored: it is lifted even if the page has gone meanwhile.
                StoredLimit(type) = false;
                Analytics::VideoFinish(AdTag(type));
                Wallet::Save();
                if (SkillBar* bar = self.Get()) bar->UnlockLimit();
            });
        });
        return;
    }
    Log::Info("升级1");
    // If the coins do not suffice, nothing below runs and the level stays.
    if (!Wallet::SpendCoins(data->Price)) return;
    Log::Info("升级2");
    std::vector<int>& tasks = GameData::Instance().data.dailyTasks;
    // Remembered before the entry changes, so the hint is broadcast just for the upgrade that
    // takes entry 2 from 0 to 1.
    bool upgradeTask = tasks.size() > 2 && tasks[2] == 0;
    if (upgradeTask) tasks[2] = 1;
    Analytics::Skill(SkillName(skilltype));
    Analytics::VideoClick(AdTag(skilltype));
    StoredLevel(skilltype) += 1;
    // Set with each level bought, but it has no effect until the level is a multiple of the
    // maximum; the video clears it, and the next purchase arms it for the following bar.
    StoredLimit(skilltype) = true;
    Wallet::Save();
    // Runs after the level has changed and moves data on to the new row, so the old price must not
    // be needed past this point.
    RefreshUI();
    if (upgradeTask) EventCenter::Broadcast(CustomEventType::OnDailyTaskHint);
    EventCenter::Broadcast(CustomEventType::OnChangeMoney);
}

// Expects the stored flag to be cleared already; if it were still set, RefreshUI would bring the
// limit back.
void SkillBar::UnlockLimit() {
    isReachLimit = false;
    SetBarActive(0);
    RefreshUI();
}

// Picks the skill's column in an upgrade row; note that critDamage reads Crit, while critChance
// has a column of its own.
float SkillBar::ValueAt(SkillType type, const Upgrade_DataBean& row) {
    switch (type) {
        case SkillType::blood: return row.Blood;
        case SkillType::attack: return row.Attack;
        case SkillType::critDamage: return row.Crit;
        case SkillType::headButt: return row.HeadButt;
        case SkillType::kick: return row.Kick;
        case SkillType::critChance: return row.CritChance;
    }
    return 0;
}

std::string SkillBar::ValueText(SkillType type, const Upgrade_DataBean& row) {
    char text[32];
    // %g drops trailing zeros and keeps six significant digits: 5.0 becomes "+5" and 0.25 becomes
    // "+0.25".
    std::snprintf(text, sizeof text, "+%g", static_cast<double>(ValueAt(type, row)));
    return text;
}

// Report names, which differ from the enum's own; AdTag returns the same names with "Break" added,
// so the two switches should change together.
const char* SkillBar::SkillName(SkillType type) {
    switch (type) {
        case SkillType::blood: return "HP";
        case SkillType::attack: return "ATK";
        case SkillType::critDamage: return "CritDamage";
        case SkillType::headButt: return "HeadHammer";
        case SkillType::kick: return "JumpKick";
        case SkillType::critChance: return "CritRate";
    }
    return "";
}

const char* SkillBar::AdTag(SkillType type) {
    switch (type) {
        case SkillType::blood: return "HPBreak";
        case SkillType::attack: return "ATKBreak";
        case SkillType::critDamage: return "CritDamageBreak";
        case SkillType::headButt: return "HeadHammerBreak";
        case SkillType::kick: return "JumpKickBreak";
        case SkillType::critChance: return "CritRateBreak";
    }
    return "";
}

// Returns a reference so that the caller can raise the saved level in place. The last line is
// needed because a reference must refer to something even for a value outside the enum.
int& SkillBar::StoredLevel(SkillType type) {
    GameDataStruct& d = GameData::Instance().data;
    switch (type) {
        case SkillType::blood: return d.bloodLevel;
        case SkillType::attack: return d.attackLevel;
        case SkillType::critDamage: return d.critDamageLevel;
        case SkillType::headButt: return d.headButtLevel;
        case SkillType::kick: return d.kickLevel;
        // The critChance skill is stored under the fields spelled critChange, here and in
        // StoredLimit.
        case SkillType::critChance: return d.critChangeLevel;
    }
    return d.bloodLevel;
}

bool& SkillBar::StoredLimit(SkillType type) {
    GameDataStruct& d = GameData::Instance().data;
    switch (type) {
        case SkillType::blood: return d.isReachLimit_blood;
        case SkillType::attack: return d.isReachLimit_attack;
        case SkillType::critDamage: return d.isReachLimit_critDamage;
        case SkillType::headButt: return d.isReachLimit_headButt;
        case SkillType::kick: return d.isReachLimit_kick;
        case SkillType::critChance: return d.isReachLimit_critChange;
    }
    return d.isReachLimit_blood;
}

int SkillBar::MaxLevel(SkillType type) {
    // The enum's numeric value is the row id, so reordering SkillType would give skills each
    // other's maximum.
    const Max_level_dataBean* row = Max_level_dataMgr::instance().GetDataById(static_cast<int>(type));
    // Without a row the maximum is 1: each level then fills the bar, and a video is due after
    // every purchase up to the top level.
    return row ? row->Maxlevel : 1;
}

KNOCKABOUT_COMPONENT(SkillBar) {
    r.Base<BaseWindow>()
        .Field("skilltype", &SkillBar::skilltype)
        .Field("ui_progressbar", &SkillBar::ui_progressbar)
        .Field("ui_btn_up", &SkillBar::ui_btn_up)
        .Field("ui_btn_ad", &SkillBar::ui_btn_ad)
        .Field("ui_btn_up_nomoney", &SkillBar::ui_btn_up_nomoney)
        .Field("ui_level_text", &SkillBar::ui_level_text)
        .Field("ui_value_text", &SkillBar::ui_value_text)
        .Field("isReachLimit", &SkillBar::isReachLimit)
        .Field("isReachRealLimit", &SkillBar::isReachRealLimit)
        .Method("RefreshUI", &SkillBar::RefreshUI)
        .Method("OnUpgradeButtonPressed", &SkillBar::OnUpgradeButtonPressed);
}

}  // namespace knockabout
