#include <gtest/gtest.h>

#include "EconomyApp.h"

using nlohmann::json;

namespace {

const std::string kPage = "UIManager/200/SkillUpgrade_ui(Clone)/";

json PlayerField(EconomyApp& game, const std::string& field) {
    std::string player = game.Send({{"cmd", "get"}, {"name", "PlayerManager"}, {"component", "PlayerManager"},
                                    {"field", "mainPlayer"}})["value"];
    return game.Send({{"cmd", "get"}, {"path", player.substr(1)}, {"component", "PlayerCtrl"}, {"field", field}})["value"];
}

}  // namespace

// Hand damage raised three levels by taps, a limit lifted by a video, and the next fight's
// player hits harder by the upgrade table's numbers.
TEST(SkillUpgradeScenario, ThreeLevelsOfHandDamageByTapsHitHarderInTheNextFight) {
    EconomyApp game({{"coin", 1000}, {"attackLevel", 2}});
    game.Open("upgrade");
    const std::string attack = kPage + "BarGroup/Bar2/";
    EXPECT_EQ(game.Text(attack + "level_text"), "Lv.2");
    EXPECT_EQ(game.Text(attack + "btn_up/money/bar_money"), "110");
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

    // Hand damage 10 at level 2 becomes 14 at level 5 (fighter 1 multiplies by 1).
    EconomyApp fight(game.SavedFile(), {"--fight", "1"});
    fight.Seconds(2);
    EXPECT_EQ(PlayerField(fight, "DamageHand"), 14);
    EXPECT_EQ(PlayerField(fight, "DamageKick"), 16) << "a kick adds the hand damage";
    EXPECT_EQ(fight.Quit(), 0);
}
