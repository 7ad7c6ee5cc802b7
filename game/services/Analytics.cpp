/*
 * Reports player actions, mostly through Both, which sends one event name to the attribution
 * service and to the event log. Shop, Buy, Use and Had first turn item codes into item names
 * through tables built once. UI, VideoClick and OneOfThree number their events by finding the text
 * in a table of pointers to static counters. The fight timer gathers frame time in SetTimeT while
 * SetTimeB has switched it on; FightTime stops, reports and clears it.
 */
#include "game/services/Analytics.h"

#include <cstdio>
#include <map>
#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/Time.h"
#include "engine/services/Attribution.h"
#include "game/services/Analysis.h"

namespace knockabout {
namespace {

using engine::Attribution;
using engine::Log;

// Ties a reported text to the static counter it raises. Count and ResetCounters both work through
// these tables, so a new counter needs a row here to be counted and to be reset.
struct NamedCounter {
    const char* text;
    int* count;
};

const std::vector<NamedCounter>& PageCounters() {
    static const std::vector<NamedCounter> counters = {
        {"Main", &Analytics::mainTime},         {"Loading", &Analytics::loadingTime},
        {"Battle", &Analytics::battleTime},     {"Reborn", &Analytics::rebornTime},
        {"RebornBattle", &Analytics::rebornBattleTime}, {"Award", &Analytics::awardTime},
        {"Skill", &Analytics::skillTime},       {"Shop", &Analytics::shopTime},
        {"MoreGold", &Analytics::moreGoldTime}, {"MoreGoldClose", &Analytics::moreGoldCloseTime},
    };
    return counters;
}

// The texts must equal the tags that callers pass, including case and spaces, as in "Sign in
// Reissue1". A tag without a row is counted nowhere and VideoClick reports it as an error text.
const std::vector<NamedCounter>& VideoCounters() {
    static const std::vector<NamedCounter> counters = {
        {"reborn", &Analytics::rebornAdTime},
        {"HPBreak", &Analytics::hpBreakAdTime},
        {"ATKBreak", &Analytics::atkBreakADTime},
        {"CritRateBreak", &Analytics::critRateBreakADTime},
        {"CritDamageBreak", &Analytics::critDamageBreakADTime},
        {"HeadHammerBreak", &Analytics::headHammerBreakADTime},
        {"JumpKickBreak", &Analytics::jumpKickBreakADTime},
        {"GotGold", &Analytics::gotGoldADTime},
        {"GetGold1", &Analytics::getGoldAdTime1},
        {"AllChange", &Analytics::allChangeAdTime},
        {"AllGet", &Analytics::allGetAdTime},
        {"Sign in Reissue1", &Analytics::signInReissue1},
        {"Sign in Reissue2", &Analytics::signInReissue2},
        {"Sign in Reissue3", &Analytics::signInReissue3},
        {"Sign in Reissue4", &Analytics::signInReissue4},
        {"Sign in Reissue5", &Analytics::signInReissue5},
        {"Sign in Reissue6", &Analytics::signInReissue6},
        {"Sign in Reissue7", &Analytics::signInReissue7},
        {"Sign in DoubleGet", &Analytics::signInDoubleGet},
        {"Online DoubleGet", &Analytics::onlineDoubleGet},
        {"Lottery video", &Analytics::lotteryVideo},
        {"Ins get gold", &Analytics::insGetGold},
        {"PopReward", &Analytics::popReward},
    };
    return counters;
}

const std::vector<NamedCounter>& OfferCounters() {
    static const std::vector<NamedCounter> counters = {
        {"Show", &Analytics::show},           {"WeaponChange", &Analytics::weaponChange},
        {"SkinChange", &Analytics::skinChange}, {"SkillChange", &Analytics::skillChange},
        {"WeaponBuy", &Analytics::weaponBuy}, {"SkinBuy", &Analytics::skinBuy},
        {"SkillBuy", &Analytics::skillBuy},
    };
    return counters;
}

// Adds one to the counter of a known text and returns its new value as text; "0" for any other.
std::string Count(const std::vector<NamedCounter>& counters, std::string_view text) {
    // The counter is raised before it is read, so the first hit returns "1" and callers can take
    // "0" to mean an unknown text.
    for (const NamedCounter& c : counters)
        if (text == c.text) return std::to_string(++*c.count);
    return "0";
}

// Selects the code table and the log wording. One item has a different code per kind: headwear 4
// is "HeadWear4" for Shop and Had, "HeadWear_Buy4" for Buy and "HeadWear_Use4" for Use.
enum class CodeKind { Shop, Had, Buy, Use };

// Item codes of the shop, by use, and the item names they stand for.
const std::map<std::string, std::string, std::less<>>& Names(CodeKind kind) {
    // The lambda runs once, on the first call, and the static result lives until the process ends,
    // so the returned references stay valid.
    static const auto tables = [] {
        std::map<CodeKind, std::map<std::string, std::string, std::less<>>> t;
        const char* headwear[] = {"HeadwearNiuJiao",    "HeadwearHuangGuan", "HeadwearJinGu",     "HeadwearHongMaoZi",
                                  "HeadwearXiaoMaoZi",  "HeadwearCaoMao",    "HeadwearZheYangMao", "HeadwearMoShuMao",
                                  "HeadwearMoXiGeMao",  "HeadwearHaiDaomao", "HeadwearWuShiMao",  "HeadwearYanJing"};
        // Headwear ids start at 0 and index the array directly: "HeadWear_Use5" gives
        // "HeadwearCaoMao". Weapon and skin ids below start at 1, hence their i - 1.
        for (int i = 0; i < 12; ++i) {
            const std::string n = std::to_string(i);
            t[CodeKind::Shop]["HeadWear" + n] = t[CodeKind::Had]["HeadWear" + n] = headwear[i];
            t[CodeKind::Buy]["HeadWear_Buy" + n] = headwear[i];
            t[CodeKind::Use]["HeadWear_Use" + n] = headwear[i];
        }
        // Id -1 means nothing is worn. It occurs only among the Use codes; the other kinds would
        // pass it through untranslated.
        t[CodeKind::Use]["HeadWear_Use-1"] = "HeadwearNone";
        const char* weapons[] = {"WeaponPan", "WeaponForks", "WeaponGun", "WeaponHammer"};
        // For example, "Weapon_Buy3" reads weapons[2] and gives "WeaponGun".
        for (int i = 1; i <= 4; ++i) {
            const std::string n = std::to_string(i);
            t[CodeKind::Shop]["Weapon" + n] = t[CodeKind::Had]["Weapon" + n] = weapons[i - 1];
            t[CodeKind::Buy]["Weapon_Buy" + n] = weapons[i - 1];
            t[CodeKind::Use]["Weapon_Use" + n] = weapons[i - 1];
        }
        t[CodeKind::Use]["Weapon_Use-1"] = "WeapnNone";
        const char* skins[] = {"SkinMain", "SkinCrocodile", "SkinRabbit"};
        for (int i = 1; i <= 3; ++i) {
            const std::string n = std::to_string(i);
            t[CodeKind::Shop]["Skin" + n] = skins[i - 1];
            // Owned skins are keyed "Player" rather than "Skin" because Had builds its codes from
            // the category name and the id.
            t[CodeKind::Had]["Player" + n] = skins[i - 1];
            // Skin 1 has no purchase code, so "Skin_Buy1" would be reported as it stands.
            if (i > 1) t[CodeKind::Buy]["Skin_Buy" + n] = skins[i - 1];
            t[CodeKind::Use]["Skin_Use" + n] = skins[i - 1];
        }
        return t;
    }();
    // The map is const, so at() is needed here; operator[] could insert and would not compile.
    return tables.at(kind);
}

// The item name of a code, or the code itself when it names no item; logged either way.
std::string Translate(CodeKind kind, std::string_view code) {
    const auto& names = Names(kind);
    // The transparent std::less<> lets find take the string_view without building a std::string.
    auto it = names.find(code);
    std::string value = it != names.end() ? it->second : std::string(code);
    switch (kind) {
        case CodeKind::Shop: Log::Info("点击传出值：", value); break;
        case CodeKind::Buy: Log::Info("购买传出值：", value); break;
        case CodeKind::Use: Log::Info("使用传出值", value); break;
        case CodeKind::Had: Log::Info("已拥有传出值", value); break;
    }
    return value;
}

// The attribution event and the log event of the same name and text.
void Both(std::string_view name, const Attribution::Values& values, std::string_view logValue) {
    Attribution::SendEvent(name, values);
    Analytics::SendEvent(name, logValue);
}

}  // namespace

void Analytics::GameInit() { Both("GameInit", {}, ""); }
void Analytics::GameStart() { Both("GameStart", {}, ""); }
void Analytics::Start() { Both("Start", {}, ""); }

void Analytics::Shop(std::string_view v) {
    const std::string t = Translate(CodeKind::Shop, v);
    Both("Shop", {{"Shop", t}}, t);
}

void Analytics::Buy(std::string_view v) {
    const std::string t = Translate(CodeKind::Buy, v);
    Both("Buy", {{"Buy", t}}, t);
}

void Analytics::Use(std::string_view p, std::string_view h, std::string_view w) {
    const std::string player = Translate(CodeKind::Use, p);
    const std::string headWear = Translate(CodeKind::Use, h);
    const std::string weapon = Translate(CodeKind::Use, w);
    Attribution::SendEvent("Use", {{"UsePlayer", player}, {"UseHeadWear", headWear}, {"UseWeapon", weapon}});
    // The log takes a single text per event, so the one attribution event becomes three log
    // events, in the order skin, headwear, weapon.
    for (const std::string* value : {&player, &headWear, &weapon}) SendEvent("Use", *value);
}

void Analytics::Had(const std::vector<int>& player, const std::vector<int>& headWear, const std::vector<int>& weapon) {
    Attribution::Values values;
    const std::pair<const char*, const std::vector<int>*> categories[] = {{"Player", &player}, {"HeadWear", &headWear}, {"Weapon", &weapon}};
    // The key carries the position in the list and the value comes from the id. Player ids {3, 1}
    // give "Player0" = "SkinRabbit" and "Player1" = "SkinMain". An empty list adds nothing.
    for (const auto& [category, ids] : categories)
        for (std::size_t i = 0; i < ids->size(); ++i)
            values.emplace_back(category + std::to_string(i), Translate(CodeKind::Had, category + std::to_string((*ids)[i])));
    Attribution::SendEvent("Had", values);
    // One log event goes out per owned item. With nothing owned there are none, though the
    // attribution event above is still sent with an empty map.
    for (const auto& entry : values) SendEvent("Had", entry.second);
}

void Analytics::Skill(std::string_view v) { Both("Skill", {{"Skill", std::string(v)}}, v); }

void Analytics::UI(std::string_view v) {
    const std::string count = Count(PageCounters(), v);
    Log::Info("界面：", v, "次数：", count);
    // Page visits go out under the event name "Fight", with the page text as key and its running
    // count as value. An unlisted page is still sent, with "0".
    Both("Fight", {{std::string(v), count}}, v);
}

void Analytics::VideoClick(std::string_view tag) {
    std::string key(tag);
    const std::string count = Count(VideoCounters(), tag);
    // An unknown tag is kept behind an error prefix, so the log line and both channels show which
    // text was wrong.
    if (count == "0") key = "点击广告次数打点错误-输入信息错误:::" + key;
    Log::Info("广告次数记录:", key, "次数:", count);
    Both("VideoClick", {{key, count}}, key);
}

void Analytics::VideoFinish(std::string_view tag) {
    Log::Info("完全播放：", tag);
    Both("VideoFinish", {{"VideoFinish", std::string(tag)}}, tag);
}

void Analytics::VideoError(std::string_view tag) {
    Log::Info("没有广告打点：", tag);
    Both("VideoError", {{"VideoError", std::string(tag)}}, tag);
}

void Analytics::OneOfThree(std::string_view v) {
    const std::string count = Count(OfferCounters(), v);
    // The offer text is the key and its count the value, while the log receives the text alone. An
    // unlisted offer is sent with "0".
    Both("1 Of 3", {{std::string(v), count}}, v);
}

void Analytics::FightTime() {
    char text[32];
    // Two decimals, so 12.5 seconds becomes "12.50". snprintf cuts the text to the buffer if it is
    // ever longer.
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(tTime));
    Log::Info("计时打点", text);
    bTime = false;
    Both("FightTime", {{"FightTime", text}}, text);
    // Cleared only after the text was formatted, so the next fight starts from 0. The timer is off
    // by now, and SetTimeT adds nothing until SetTimeB(true).
    tTime = 0;
}

void Analytics::SetTimeT() {
    if (bTime) tTime += engine::Time::DeltaTime();
}

// Switching the timer off keeps the time gathered so far, so a paused fight continues its sum when
// switched on again.
void Analytics::SetTimeB(bool running) { bTime = running; }

void Analytics::SendEvent(std::string_view name, std::string_view value) { Analysis::Instance().SendEvent(name, value); }

void Analytics::Fight(std::string_view) {}
void Analytics::DailyTask(std::string_view) {}

void Analytics::ResetCounters() {
    // Clears through the same table pointers that Count raises, so the three tables decide which
    // counters are reset.
    for (const auto* counters : {&PageCounters(), &VideoCounters(), &OfferCounters()})
        for (const NamedCounter& c : *counters) *c.count = 0;
    tTime = 0;
    bTime = false;
}

}  // namespace knockabout
