#include <gtest/gtest.h>

#include "EconomyApp.h"

using nlohmann::json;

namespace {

const std::string kOnline = "UIManager/300/OnlineRewards_ui(Clone)/panel/";
const std::string kDraw = "UIManager/300/LuckyDraw_ui(Clone)/panel/";
const std::string kAward = "UIManager/300/GetAward_ui(Clone)/panel/";
const std::string kSelect = "UIManager/300/select_ui(Clone)/panel/";
const std::string kMain = "UIManager/100/main_ui(Clone)/";

float TodayTime(EconomyApp& game) { return game.Record()["todyTime"].get<float>(); }

// Waits for the draw's claim dialog; its prize in coins.
int DrawnPrize(EconomyApp& game) {
    for (int i = 0; i < 40 && !game.IsOpen("getaward"); ++i) game.Seconds(0.5);
    EXPECT_TRUE(game.IsOpen("getaward"));
    std::string text = game.Text(kAward + "IconText");  // "X 300"
    return text.size() > 2 ? std::stoi(text.substr(2)) : -1;
}

}  // namespace

// The first online reward becomes claimable at 60 seconds of play and pays 50 coins once.
TEST(BonusRewardsScenario, AnOnlineRewardIsClaimedAtSixtySecondsOfPlay) {
    EconomyApp game(json{{"coin", 10}});
    game.Open("onlinerewards");
    game.Seconds(55 - TodayTime(game));
    EXPECT_FALSE(game.Send({{"cmd", "get"}, {"path", kOnline + "Awards/Award1"}, {"component", "Button"},
                            {"field", "interactable"}})["value"].get<bool>())
        << "not reached yet";
    game.Seconds(60.2 - TodayTime(game));
    game.Tap(kOnline + "Awards/Award1");
    EXPECT_EQ(game.SavedFile()["getSchedule"][0], 2) << "claimed and saved before it pays";
    EXPECT_EQ(game.Text(kAward + "IconText"), "X 50");
    game.Tap(kAward + "NoBtn");
    EXPECT_EQ(game.SavedFile()["coin"], 60);
    json again = game.Send({{"cmd", "tap"}, {"path", kOnline + "Awards/Award1"}});
    game.Frames(2);
    EXPECT_FALSE(game.IsOpen("getaward")) << again.dump();
    EXPECT_EQ(game.Record()["coin"], 60);

    // A video unlocks the rest; each still waits for its own claim.
    game.Tap(kOnline + "AllUnlockBtn");
    game.WatchVideo();
    EXPECT_EQ(game.SavedFile()["getSchedule"], json({2, 1, 1, 1, 1}));
    EXPECT_EQ(game.Record()["coin"], 60);
    game.Tap(kOnline + "Awards/Award5");
    EXPECT_EQ(game.Text(kAward + "IconText"), "X 1000");
    game.Tap(kAward + "NoBtn");
    EXPECT_EQ(game.SavedFile()["coin"], 1060);
    game.Tap(kOnline + "CloseBtn");
    EXPECT_EQ(game.Quit(), 0);
}

// One free draw a day, then one for a video; a third draw closed midway pays its prize at once.
TEST(BonusRewardsScenario, TheLuckyDrawSpinsOnceFreeAndOnceByVideo) {
    EconomyApp game(json{{"coin", 0}});
    game.Open("luckydraw");
    EXPECT_TRUE(game.Active(kDraw + "LotteryBtn/Free"));
    game.Tap(kDraw + "LotteryBtn");
    EXPECT_EQ(game.SavedFile()["isLuckyDraw"], true) << "the free draw is used at the press";
    EXPECT_FALSE(game.Active(kDraw + "LotteryBtn/Free"));
    int steps = game.Send({{"cmd", "get"}, {"name", "LuckyDraw_ui(Clone)"}, {"component", "LuckyDrawUI"}, {"field", "maxLimit"}})["value"];
    int first = DrawnPrize(game);
    const int prizes[] = {200, 300, 1000, 100, 500, 100, 200, 300};
    EXPECT_EQ(first, prizes[steps % 8]) << "from sector 0 the light stops " << steps << " sectors on";
    game.Tap(kAward + "NoBtn");
    EXPECT_EQ(game.SavedFile()["coin"], first);

    game.Tap(kDraw + "LotteryBtn");
    game.WatchVideo();
    int second = DrawnPrize(game);
    game.Tap(kAward + "NoBtn");
    EXPECT_EQ(game.SavedFile()["coin"], first + second);

    game.Tap(kDraw + "LotteryBtn");
    game.WatchVideo();
    game.Tap(kDraw + "CloseBtn");  // mid-draw
    int coin = game.SavedFile()["coin"];
    EXPECT_GE(coin, first + second + 100);
    game.Seconds(12);
    EXPECT_FALSE(game.IsOpen("getaward")) << "the cut-short draw pays once, on closing";
    EXPECT_EQ(game.Record()["coin"], coin);
    EXPECT_EQ(game.Quit(), 0);
}

// A skin taken from the offer is worn in the coming match only: nothing is owned or stored, and
// the match after it starts without it.
TEST(BonusRewardsScenario, AnOfferedSkinIsTriedInOneMatchOnly) {
    EconomyApp game(json{{"coin", 300}, {"level", 1}, {"havePlayers", {1, 2, 3}}, {"showSelectUi", true}});
    game.Open("select");
    int skin = game.Send({{"cmd", "get"}, {"name", "select_ui(Clone)"}, {"component", "SelectUI"}, {"field", "skinId"}})["value"];
    ASSERT_GE(skin, 0);
    ASSERT_LE(skin, 11) << "fighters 1-3 are owned, so only outfits are offered";
    game.Tap(kSelect + "SkinColumn/Skin_ChangeBtn");  // the first redraw is free and offers another skin
    int redrawn = game.Send({{"cmd", "get"}, {"name", "select_ui(Clone)"}, {"component", "SelectUI"}, {"field", "skinId"}})["value"];
    EXPECT_NE(redrawn, skin);
    EXPECT_EQ(game.Record()["coin"], 300);
    game.Tap(kSelect + "SkinColumn/Skin");
    EXPECT_TRUE(game.Active(kSelect + "SkinColumn/Skin_GetMeage/Taken"));
    EXPECT_TRUE(game.Active(kSelect + "WeaponColumn/Weapon_GetMeage/Price100")) << "the next take costs 100";
    game.Tap(kSelect + "StartBtn");
    EXPECT_EQ(game.Record()["coin"], 300) << "the first take is free";

    auto wornInTheFight = [&] {
        EXPECT_TRUE(game.Until([&] { return game.Scene().rfind("Level_", 0) == 0; }, 30)) << "through matchmaking";
        game.Seconds(1);
        return game.Send({{"cmd", "call"}, {"component", "OutfitManager"}, {"method", "RoleOutfits"}})["value"];
    };
    EXPECT_EQ(wornInTheFight(), json({redrawn}));
    game.KnockOutOpponents();
    ASSERT_TRUE(game.Until([&] { return game.IsOpen("settle"); }, 10));
    json saved = game.SavedFile();
    EXPECT_EQ(saved["outfitId"], -1);
    EXPECT_EQ(saved["haveOutfits"], json::array());

    game.ContinueToMainPage();
    game.Tap(kMain + "play_btn");
    game.Seconds(0.5);
    if (game.IsOpen("select")) game.Tap(kSelect + "StartBtn");  // this time nothing is taken
    EXPECT_EQ(wornInTheFight(), json::array()) << "the trial was for one match";
    EXPECT_EQ(game.Quit(), 0);
}

// At the end of the third level the bonus-gold page comes before the results page: a round won
// by knocking the five opponents out, then 500 coins for a video.
TEST(BonusRewardsScenario, TheBonusGoldPageAfterLevelThreePaysForAVideoThenTheResults) {
    EconomyApp game({{"coin", 20}, {"level", 3}}, {"--fight", "1"});
    game.KnockOutOpponents();
    ASSERT_TRUE(game.Until([&] { return game.IsOpen("getgold"); }, 10));
    EXPECT_FALSE(game.IsOpen("settle"));
    game.Tap("UIManager/300/GetGold_ui(Clone)/panel/GetCoinBtn");
    game.WatchVideo();
    EXPECT_FALSE(game.IsOpen("getgold"));
    ASSERT_TRUE(game.IsOpen("settle"));
    std::string shown = game.Text("UIManager/200/SettleUI(Clone)/panel/total_row/total_coin_num");
    ASSERT_FALSE(shown.empty());
    int paid = std::stoi(shown);
    EXPECT_GT(paid, 5 * 100) << "a placing and five knock-outs";
    EXPECT_EQ(game.SavedFile()["coin"], 20 + 500 + paid) << "the results page pays the round when it opens";
    EXPECT_EQ(game.Quit(), 0);
}
