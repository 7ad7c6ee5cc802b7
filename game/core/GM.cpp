/*
 * Runs the player's coins, difficulty, daily progress and online rewards on the shared GameData
 * record, and ties the round to the global bus. The constructor subscribes PlayerDie and
 * CheckGameEnd, and the destructor takes both back. Coins spent through CostCoin feed
 * LowerDifficulty, which steps the difficulty down through SetDifficulty, and CreateBoss turns the
 * current difficulty into a chance. RollOverDate starts a new day when the date key changes, while
 * Update advances the online time that OnlineRewardText shows as a countdown.
 */
#include "game/core/GM.h"

#include <algorithm>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/WallClock.h"
#include "engine/input/Input.h"
#include "engine/scene/Time.h"
#include "game/core/DifficultySteps.h"
#include "game/core/EventCenter.h"
#include "game/core/GameData.h"
#include "game/core/Saturating.h"
#include "game/ui/UIManager.h"

namespace knockabout {

namespace {

// The constructor and destructor both build their delegates here, so a removal names the same
// object and method as the subscription did.
CallBack<> PlayerOutCallback(GM* gm) { return CallBack<>(gm, &GM::PlayerDie); }
CallBack<> CheckGameEndCallback(GM* gm) { return CallBack<>(gm, &GM::CheckGameEnd); }

}  // namespace

// The fighters tell the round through the global bus.
GM::GM() {
    EventCenter::AddListener(CustomEventType::OnPlayerOut, PlayerOutCallback(this));
    EventCenter::AddListener(CustomEventType::OnKnockOut, CheckGameEndCallback(this));
    EventCenter::AddListener(CustomEventType::OnReviveSettled, CheckGameEndCallback(this));
}

// The bus is global, so a subscription not taken back here would stay in its table after this
// object is gone.
GM::~GM() {
    EventCenter::RemoveListener(CustomEventType::OnPlayerOut, PlayerOutCallback(this));
    EventCenter::RemoveListener(CustomEventType::OnKnockOut, CheckGameEndCallback(this));
    EventCenter::RemoveListener(CustomEventType::OnReviveSettled, CheckGameEndCallback(this));
}

namespace {

// Days since 1 January 1970 of a calendar date (proleptic Gregorian).
long DaysFromCivil(int y, int m, int d) {
    // January and February count as months of the year before, which puts the leap day at the end
    // of the counted year.
    y -= m <= 2;
    // Division truncates towards zero, so negative years are shifted by 399 to round down to the
    // start of their 400-year era.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // Day of the year counted from 1 March as 0. For 1 April the month index is 1, so (153 + 2) /
    // 5 gives the 31 days of March.
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era has 146097 days, and 719468 is the count for 1 January 1970, which therefore comes
    // out as 0.
    return era * 146097 + doe - 719468;
}

// A date key is the year, the month without a leading zero and the day in two digits.
long DaysOfDateKey(int key) {
    // With a four-digit year, six digits left after the day mean a two-digit month. 20241231
    // leaves 202412, so month 12 of 2024; 2024131 leaves 20241, so month 1 of 2024.
    int day = key % 100, rest = key / 100;
    int month = rest >= 100000 ? rest % 100 : rest % 10;
    int year = rest >= 100000 ? rest / 100 : rest / 10;
    return DaysFromCivil(year, month, day);
}

}  // namespace

int GM::DaysBetweenDateKeys(int from, int to) { return static_cast<int>(DaysOfDateKey(to) - DaysOfDateKey(from)); }

void GM::RollOverDate() {
    GameDataStruct& d = GameData::Instance().data;
    int today = GetCurrentDate();
    if (today != d.lastDate) {
        if (d.lastDate != 0) {
            // Real days between the keys: the key itself jumps at month and year ends
            // (2024131 -> 2024201, 20241231 -> 2025101).
            int diff = DaysBetweenDateKeys(d.lastDate, today);
            // A clock set back gives a negative difference, which still counts as one new day, so
            // the number never falls.
            d.signInNumber += diff > 0 ? diff : 1;
        } else {
            // A stored date of 0 means no day has been recorded yet, so the sign-in count starts
            // at day 1 with all entries cleared.
            d.signInNumber = 1;
            std::fill(d.signIn.begin(), d.signIn.end(), 0);
        }
        d.lastDate = today;
        d.isLuckyDraw = false;
        d.todyTime = 0;
        std::fill(d.getSchedule.begin(), d.getSchedule.end(), 0);
        std::fill(d.dailyTasks.begin(), d.dailyTasks.end(), 0);
        d.dailyDamage = 0;
        d.dailyKill = 0;
    }
    // Runs on every call, not just on a new day. Entry i opens on day i + 1, so a count of 3 turns
    // entries 0, 1 and 2 from 0 to 1; entries with another value keep it.
    for (std::size_t i = 0; i < d.signIn.size(); ++i)
        if (d.signIn[i] == 0 && d.signInNumber >= static_cast<int>(i) + 1) d.signIn[i] = 1;
}

// Only the day is padded, so 5 March 2024 becomes 2024305, the form DaysOfDateKey takes apart.
// Keys do not sort by date (20241231 is greater than 2025101), so compare them for equality or
// through DaysBetweenDateKeys.
int GM::GetCurrentDate() {
    LocalDateTime now = WallClock::Now();
    std::string key = std::to_string(now.year) + std::to_string(now.month) + (now.day <= 9 ? "0" : "") +
                      std::to_string(now.day);
    int date = std::stoi(key);
    Log::Info("日期:", date);
    return date;
}

void GM::AddCoin(int count) {
    if (count < 0) {
        Log::Error("AddCoin refuses the negative amount ", count, "; a cost goes through CostCoin");
        return;
    }
    int& coin = GameData::Instance().data.coin;
    coin = SaturatingAdd(coin, count);
    // Subscribers run inside this call, so the new balance has to be stored before it.
    EventCenter::Broadcast(CustomEventType::OnChangeMoney);
}

bool GM::CostCoin(int count) {
    if (count < 0) {
        Log::Error("CostCoin refuses the negative amount ", count, "; a gain goes through AddCoin");
        return false;
    }
    GameDataStruct& d = GameData::Instance().data;
    // Too few coins ends the call before anything changes, so neither the difficulty nor the
    // listeners react to a refused purchase. A cost equal to the balance is accepted and leaves 0.
    if (d.coin < count) return false;
    d.coin -= count;
    LowerDifficulty(count);
    EventCenter::Broadcast(CustomEventType::OnChangeMoney);
    return true;
}

void GM::SetDifficulty(bool isIncrease) {
    Log::Info("更改难度系数");
    float& difficulty = GameData::Instance().data.difficulty;
    if (isIncrease) {
        // The step is added first and then cut back, so a step that would overshoot lands exactly
        // on the limit.
        difficulty += DifficultyStep::kUp;
        if (difficulty > DifficultyStep::kCeiling) difficulty = DifficultyStep::kCeiling;
    } else {
        difficulty -= DifficultyStep::kDown;
        if (difficulty < DifficultyStep::kFloor) difficulty = DifficultyStep::kFloor;
    }
}

void GM::LowerDifficulty(int num) {
    GameDataStruct& d = GameData::Instance().data;
    d.difficultyMoney = SaturatingAdd(d.difficultyMoney, num);
    // Past the floor more steps change nothing, so a huge sum takes at most the steps from the
    // ceiling to the floor.
    int steps = d.difficultyMoney / DifficultyStep::kCoinsPerStepDown;
    // The remainder stays for the next purchase, so many small costs lower the difficulty as one
    // large cost would. If a step took 100 coins, a sum of 250 would give two steps and keep 50.
    d.difficultyMoney -= steps * DifficultyStep::kCoinsPerStepDown;
    for (int i = 0; i < std::min(steps, DifficultyStep::kStepsCeilingToFloor); ++i) SetDifficulty(false);
}

bool GM::CreateBoss() {
    float x = GameData::Instance().data.difficulty - DifficultyStep::kBossOffset;
    // The limits are tested from the top down, so their order matters: the even chance applies
    // only to values that miss the sure limit. A chance of 100 passes for every draw from 0 to 99.
    int chance = x >= DifficultyStep::kBossSureFrom ? 100 : (x >= DifficultyStep::kBossEvenFrom ? 50 : DifficultyStep::kBossChanceBelow);
    return chance >= Random::RangeInclusive(0, 99);
}

void GM::ChangeGmSelectNum() {
    getWeapon = getSkinPlayer = getSkinHead = getSkill = selectUiGet = false;
    tryWeaponId = trySkinPlayId = trySkinHeadId = trySkillId = -1;
}

std::string GM::OnlineRewardText() {
    float t = GameData::Instance().data.todyTime;
    // This return also guards the search below: past it the fifth time is still ahead, so k stops
    // at 4 at the latest.
    if (t >= static_cast<float>(awardTimes[4])) {
        Log::Info("归零");
        return "00:00";
    }
    std::size_t k = 0;
    while (k < 4 && t >= static_cast<float>(awardTimes[k])) ++k;
    // Fractions of a second are dropped. With 290.5 seconds online and the next reward at 600, s
    // is 309 and the text is "05:09".
    int s = static_cast<int>(static_cast<float>(awardTimes[k]) - t);
    std::string minutes = (s < 600 ? "0" : "") + std::to_string(s / 60);
    std::string seconds = (s % 60 < 10 ? "0" : "") + std::to_string(s % 60);
    return minutes + ":" + seconds;
}

bool GM::IsTaskGoods(const std::string& type, int id) const {
    const std::vector<int>* list = nullptr;
    if (type == "Weapon")
        list = &taskWeapon;
    else if (type == "Player")
        list = &taskPlayer;
    else if (type == "Outfit")
        list = &taskOutfit;
    // Types are matched by exact spelling, and an unknown one gets the same false as an id that is
    // not in its list, with only the log to tell them apart.
    if (!list) {
        Log::Info("输入的物品类型不正确");
        return false;
    }
    return std::find(list->begin(), list->end(), id) != list->end();
}

void GM::Update() {
    GameDataStruct& d = GameData::Instance().data;
    _onceTime += Time::DeltaTime();
    // The record's total is rebuilt from the two members every frame, so a value written to it
    // elsewhere lasts only until the next Update.
    d.todyTime = _onceTime + todyTime;
    // Only entries at 0 move to 1 when their time is reached, so one that already holds another
    // value is not opened again. The double bound covers lists of different lengths.
    for (std::size_t j = 0; j < d.getSchedule.size() && j < awardTimes.size(); ++j)
        if (d.getSchedule[j] == 0 && d.todyTime >= static_cast<float>(awardTimes[j])) d.getSchedule[j] = 1;
    // Developer keys, for devices with a keyboard.
    if (Input::GetKeyDown("p")) UIManager::instance()->ClosePage(PageType::guide);
    if (Input::GetKeyDown("i")) {
        d.guideCount = 0;
        Log::Info("新手指引记录清零:", d.guideCount);
    }
}

// The names are plain strings that the compiler does not check against the members, so renaming a
// member leaves its registered name unchanged.
KNOCKABOUT_COMPONENT(GM) {
    r.Instance(&GM::Instance);
    r.Field("maxPlayer", &GM::maxPlayer);
    r.Field("playerNames", &GM::playerNames);
    r.Field("isWin", &GM::isWin);
    r.Field("isGameEnd", &GM::isGameEnd);
    r.Field("playerLeft", &GM::playerLeft);
    r.Field("mainPlayerRank", &GM::mainPlayerRank);
    r.Field("countDownOver", &GM::countDownOver);
    r.Field("_onceTime", &GM::_onceTime);
    r.Field("todyTime", &GM::todyTime);
    r.Field("_gameTimes", &GM::_gameTimes);
    r.Field("createBoss", &GM::createBoss);
    r.Field("maxDifficulty", &GM::maxDifficulty);
    r.Field("minDifficulty", &GM::minDifficulty);
    r.Field("getWeapon", &GM::getWeapon);
    r.Field("getSkinPlayer", &GM::getSkinPlayer);
    r.Field("getSkinHead", &GM::getSkinHead);
    r.Field("getSkill", &GM::getSkill);
    r.Field("tryWeaponId", &GM::tryWeaponId);
    r.Field("trySkinPlayId", &GM::trySkinPlayId);
    r.Field("trySkinHeadId", &GM::trySkinHeadId);
    r.Field("trySkillId", &GM::trySkillId);
    r.Field("selectUiGet", &GM::selectUiGet);
    r.Field("adErrorMessage", &GM::adErrorMessage);
    r.Field("awardTimes", &GM::awardTimes);
    r.Field("getAwardMessage", &GM::getAwardMessage);
    r.Field("getAwardNum", &GM::getAwardNum);
    r.Field("awardName", &GM::awardName);
    r.Field("dailyDamage", &GM::dailyDamage);
    r.Field("dailyKill", &GM::dailyKill);
    r.Field("taskWeapon", &GM::taskWeapon);
    r.Field("taskPlayer", &GM::taskPlayer);
    r.Field("taskOutfit", &GM::taskOutfit);
    r.Field("ShowGetGoldInterval", &GM::ShowGetGoldInterval);
    r.Field("ShowWheel", &GM::ShowWheel);
    r.Method("Init", &GM::Init);
    r.Method("AddCoin", &GM::AddCoin);
    r.Method("CostCoin", &GM::CostCoin);
    r.Method("SetDifficulty", &GM::SetDifficulty);
    r.Method("LowerDifficulty", &GM::LowerDifficulty);
    r.Method("CreateBoss", &GM::CreateBoss);
    r.Method("ChangeGmSelectNum", &GM::ChangeGmSelectNum);
    r.Method("GetCurrentDate", &GM::GetCurrentDate);
    r.Method("OnlineRewardText", &GM::OnlineRewardText);
    r.Method("IsTaskGoods", &GM::IsTaskGoods);
    r.Method("CheckGameEnd", &GM::CheckGameEnd);
    r.Method("TimeOut", &GM::TimeOut);
    r.Method("PlayerDie", &GM::PlayerDie);
    r.Method("OnLose", &GM::OnLose);
    r.Method("LeaveRound", &GM::LeaveRound);
    r.Method("NextLevel", &GM::NextLevel);
}

}  // namespace knockabout
