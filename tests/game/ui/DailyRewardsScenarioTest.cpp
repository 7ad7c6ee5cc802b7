#include <gtest/gtest.h>

#include "EconomyApp.h"

using nlohmann::json;

namespace {

const std::string kSignIn = "UIManager/300/SignIn_ui(Clone)/panel/";
const std::string kAward = "UIManager/300/GetAward_ui(Clone)/panel/";
const std::string kTasks = "UIManager/300/DailyTask_ui(Clone)/panel/";
const std::string kMain = "UIManager/100/main_ui(Clone)/";

}  // namespace

// Back on the third day after missing the second: today's coins are free and doubled by a
// video, the missed day's weapon comes by a video, and each claim is saved at once.
TEST(DailyRewardsScenario, SignInTodayFreeDoubledAndYesterdayReissuedByVideo) {
    EconomyApp game({{"coin", 50}, {"lastDate", EconomyApp::kToday - 1}, {"signInNumber", 2}, {"signIn", {2, 1, 0, 0, 0, 0, 0}}});
    game.Open("signin");
    EXPECT_TRUE(game.Active(kSignIn + "Buttons/Btn2/Reissue"));
    EXPECT_FALSE(game.Active(kSignIn + "Buttons/Btn3/Reissue"));
    EXPECT_TRUE(game.Active(kSignIn + "Buttons/Btn1/IsGet"));

    game.Tap(kSignIn + "Buttons/Btn3");
    EXPECT_EQ(game.SavedFile()["signIn"][2], 2) << "claimed before it is paid";
    EXPECT_EQ(game.Text(kAward + "IconText"), "X 200");
    game.Tap(kAward + "DoubleBtn");
    game.WatchVideo();
    EXPECT_FALSE(game.IsOpen("getaward"));
    EXPECT_EQ(game.SavedFile()["coin"], 50 + 400);
    game.Tap(kSignIn + "Buttons/Btn3");  // claimed: nothing more
    EXPECT_FALSE(game.IsOpen("getaward"));

    game.Tap(kSignIn + "Buttons/Btn2");
    game.WatchVideo();
    json saved = game.SavedFile();
    EXPECT_EQ(saved["haveWeapons"], json({7}));
    EXPECT_EQ(saved["signIn"], json({2, 2, 2, 0, 0, 0, 0}));
    EXPECT_TRUE(game.Active(kSignIn + "Buttons/Btn2/IsGet"));
    EXPECT_FALSE(game.Active(kSignIn + "Buttons/Btn2/Reissue"));
    EXPECT_EQ(saved["coin"], 450);
    game.Tap(kSignIn + "CloseBtn");
    EXPECT_FALSE(game.IsOpen("signin"));
    EXPECT_EQ(game.Quit(), 0);
}

// Seventeen opponents knocked out earlier today: the knock-out task's "go" leads into a round,
// the player's fighter knocks the five opponents out, the bonus-gold page after level 3 is left by
// back, the results page marks the task, and the task page pays its 20 task coins once.
TEST(DailyRewardsScenario, KnockOutsInARoundFinishTheKnockOutTaskWhichIsClaimedOnce) {
    EconomyApp game({{"taskCoin", 5}, {"level", 3}, {"showSelectUi", false}, {"dailyKill", 17}, {"dailyDamage", 1250},
                     {"dailyTasks", {0, 0, 2, 0, 0, 0}}});
    game.Tap(kMain + "TaskBtn");
    game.Seconds(0.5);
    EXPECT_EQ(game.Text(kTasks + "TimeBox/TopTime"), "14:00") << "10:00 leaves 14 hours, not 13:60";
    EXPECT_EQ(game.Text(kTasks + "mission6/MessagText"), "击败 17/20 个对手");
    EXPECT_EQ(game.Text(kTasks + "mission6/scheduleText6"), "85%");
    EXPECT_EQ(game.Text(kTasks + "mission5/MessagText"), "造成 *2500 点伤害");
    EXPECT_EQ(game.Text(kTasks + "mission5/scheduleText5"), "50%");
    EXPECT_TRUE(game.Active(kTasks + "mission3/ClaimedBtn3"));
    game.Tap(kTasks + "mission6/GoBtn6");
    ASSERT_TRUE(game.Until([&] { return game.Scene().rfind("Level_", 0) == 0; }, 30)) << "through matchmaking";
    game.KnockOutOpponents();

    ASSERT_TRUE(game.Until([&] { return game.IsOpen("getgold"); }, 10));
    game.Send({{"cmd", "key"}, {"key", "escape"}, {"action", "press"}});
    ASSERT_TRUE(game.Until([&] { return game.IsOpen("settle"); }, 2)) << "back on the bonus-gold page is its no";
    EXPECT_FALSE(game.IsOpen("getgold"));
    json saved = game.SavedFile();
    EXPECT_EQ(saved["dailyKill"], 22);
    EXPECT_EQ(saved["dailyTasks"][5], 1) << "the results page marks the task";
    EXPECT_EQ(saved["taskCoin"], 5);
    game.ContinueToMainPage();

    game.Tap(kMain + "TaskBtn");
    game.Seconds(0.5);
    EXPECT_EQ(game.Text(kTasks + "mission6/MessagText"), "击败 20/20 个对手");
    EXPECT_EQ(game.Text(kTasks + "mission6/scheduleText6"), "100%");
    EXPECT_FALSE(game.Active(kTasks + "mission6/GoBtn6"));
    game.Tap(kTasks + "mission6/ClaimBtn6");
    EXPECT_EQ(game.SavedFile()["taskCoin"], 25);
    EXPECT_EQ(game.SavedFile()["dailyTasks"][5], 2);
    EXPECT_FALSE(game.Active(kTasks + "mission6/ClaimBtn6"));
    EXPECT_TRUE(game.Active(kTasks + "mission6/ClaimedBtn6"));
    game.Tap(kTasks + "CloseBtn");
    EXPECT_EQ(game.Text(kMain + "top_bar/task_panel/task_text"), "25") << "the main page shows what was saved";

    game.Tap(kMain + "TaskBtn");
    game.Seconds(0.5);
    EXPECT_TRUE(game.Active(kTasks + "mission6/ClaimedBtn6")) << "claimed once, and it stays so";
    EXPECT_EQ(game.Record()["taskCoin"], 25);
    EXPECT_EQ(game.Quit(), 0);
}
