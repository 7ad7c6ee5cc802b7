#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "EconomyApp.h"

using nlohmann::json;

namespace {

const std::string kPage = "UIManager/200/SkillUpgrade_ui(Clone)/";

std::vector<float> Position(EconomyApp& fight, int fighter) {
    return fight.Send({{"cmd", "get"}, {"path", "Fighter_" + std::to_string(fighter) + "/Vek_Root"}, {"component", "Transform"},
                       {"field", "position"}})["value"].get<std::vector<float>>();
}

// The player walks his fighter by the stick to the nearest opponent still standing and punches
// with the attack key, until `count` damage numbers have been read off the screen (a number stays
// up for a few readings, so six are at least two punches), or a minute has gone by.
std::vector<int> PunchNumbers(EconomyApp& fight, std::size_t count) {
    EXPECT_TRUE(fight.Until([&] { return fight.Send({{"cmd", "get"}, {"path", "GM"}, {"component", "GM"}, {"field", "countDownOver"}})["value"] == true; }, 20));
    std::vector<int> numbers;
    for (double t = 0; t < 60 && numbers.size() < count; t += 0.4) {
        std::vector<float> me = Position(fight, 0);
        float nearest = 1e9f, dx = 0, dz = 0;
        for (int i = 1; i < 6; ++i) {
            if (fight.Send({{"cmd", "get"}, {"name", "Fighter_" + std::to_string(i)}, {"component", "PlayerCtrl"}, {"field", "HP"}})["value"] <= 0)
                continue;
            std::vector<float> other = Position(fight, i);
            float x = other[0] - me[0], z = other[2] - me[2], d = std::hypot(x, z);
            if (d < nearest) nearest = d, dx = x / d, dz = z / d;
        }
        if (nearest > 1.6f) {  // m: within reach of a punch
            fight.Send({{"cmd", "stick"}, {"x", dx}, {"y", dz}, {"s", 0.3}});
        } else {
            fight.Send({{"cmd", "stick"}, {"x", dx}, {"y", dz}, {"s", 0.1}});
            fight.Send({{"cmd", "key"}, {"key", "j"}, {"action", "press"}});
            fight.Seconds(0.3);
        }
        json shown = fight.Send({{"cmd", "texts"}, {"name", "PoppingTextManager"}})["texts"];
        for (const auto& text : shown) numbers.push_back(std::stoi(text.get<std::string>()));
    }
    return numbers;
}

// The smallest number a punch showed: a plain hit, without a critical bonus.
int PlainPunch(const std::vector<int>& numbers) {
    EXPECT_FALSE(numbers.empty()) << "no punch landed";
    return numbers.empty() ? 0 : *std::min_element(numbers.begin(), numbers.end());
}

}  // namespace

// Hand damage raised three levels by taps, a limit lifted by a video, and the player's punches
// show bigger damage numbers in the next fight than before.
TEST(SkillUpgradeScenario, ThreeLevelsOfHandDamageByTapsShowBiggerPunchNumbersInAFight) {
    const json save = {{"coin", 1000}, {"attackLevel", 2}};
    EconomyApp before(save, {"--fight", "1", "--seed", "1"});
    int plainBefore = PlainPunch(PunchNumbers(before, 6));
    EXPECT_EQ(before.Quit(), 0);

    EconomyApp game(save);
    game.Tap("UIManager/100/main_ui(Clone)/powerup_btn");
    game.Seconds(0.5);
    const std::string attack = kPage + "BarGroup/Bar2/";
    EXPECT_EQ(game.Text(attack + "level_text"), "Lv.2");
    EXPECT_EQ(game.Text(attack + "btn_up/money/bar_money"), "110");
    EXPECT_EQ(game.Text(attack + "value_text"), "+" + std::to_string(plainBefore)) << "the punch hit as the page said";
    for (int i = 0; i < 3; ++i) game.Tap(attack + "btn_up");
    json saved = game.SavedFile();
    EXPECT_EQ(saved["attackLevel"], 5);
    EXPECT_EQ(saved["coin"], 1000 - 110 - 120 - 130);
    EXPECT_EQ(saved["dailyTasks"][2], 1) << "the upgrade task is done";
    EXPECT_EQ(game.Text(attack + "value_text"), "+14");
    game.Seconds(5);
    EXPECT_EQ(game.Text(kPage + "Top/top_money_text"), "640") << "the balance has counted down";

    // Level 5 is a limit: the row waits for a video, and a tap there costs nothing.
    EXPECT_FALSE(game.Active(attack + "btn_up"));
    EXPECT_TRUE(game.Active(attack + "btn_ad"));
    game.Tap(attack + "btn_ad");
    game.WatchVideo();
    EXPECT_EQ(game.SavedFile()["isReachLimit_attack"], false);
    EXPECT_EQ(game.SavedFile()["coin"], 640);
    EXPECT_TRUE(game.Active(attack + "btn_up"));

    // 150 for level 6, then too few coins for nothing: the row keeps its level.
    game.Send({{"cmd", "call"}, {"path", "GM"}, {"component", "GM"}, {"method", "CostCoin"}, {"args", {640}}});
    game.Tap(attack + "btn_up");
    EXPECT_EQ(game.Record()["attackLevel"], 5);
    EXPECT_EQ(game.Record()["coin"], 0);
    game.Seconds(0.5);
    EXPECT_TRUE(game.IsOpen("adgetgold"));
    game.Tap("UIManager/500/AdGetGold_ui(Clone)/panel/CloseBtn");
    game.Tap(kPage + "BackButton");
    EXPECT_FALSE(game.IsOpen("upgrade"));
    EXPECT_EQ(game.Quit(), 0);

    EconomyApp after(game.SavedFile(), {"--fight", "1", "--seed", "1"});
    int plainAfter = PlainPunch(PunchNumbers(after, 6));
    EXPECT_EQ(plainAfter, 14) << "level 5 of the upgrade table";
    EXPECT_GT(plainAfter, plainBefore);
    EXPECT_EQ(after.Quit(), 0);
}
