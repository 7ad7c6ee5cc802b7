#include <gtest/gtest.h>


#include <string>

#include "support/AppProcess.h"

using nlohmann::json;
using testsupport::AppProcess;
using testsupport::PastTutorialSave;
using testsupport::TempDir;

namespace {

const std::string kMain = "UIManager/100/main_ui(Clone)";
const std::string kMatch = "UIManager/100/match_ui(Clone)";
const std::string kSettle = "UIManager/200/SettleUI(Clone)";
const std::string kLose = "UIManager/300/lose_ui(Clone)";
const std::string kGetGold = "UIManager/300/GetGold_ui(Clone)";
const std::string kSelect = "UIManager/300/select_ui(Clone)";
const std::string kAdClose = "AdProvider/Fullscreen/CloseButton";

// The whole game from a fresh data folder, played the way a player does: taps on the pages, the
// ad page's close button, a finger on the fight stick. Only the opponents are worn down by driver
// calls; in the second round the player walks into the water and drowns, twice.
struct Player {
    // A player past the tutorial (the tutorial itself has its own scenario).
    // Of seeds 1 to 12 the second round reaches the player's second knock-out in 8, this one among
    // them; in the other four (all on Dockside) the opponents knock each other out while the player
    // is down, so that he wins, or the revived player does not reach the water.
    Player() : app(PastTutorialSave(dir), {"--seed", "3"}) {}

    json Send(const json& command) {
        json answer = app.Send(command);
        EXPECT_TRUE(answer.value("ok", false)) << command.dump() << " -> " << answer.dump();
        return answer;
    }
    void Frames(int n) { Send({{"cmd", "frames"}, {"n", n}}); }
    void Seconds(double s) { Send({{"cmd", "seconds"}, {"s", s}}); }
    std::string Scene() { return app.Send({{"cmd", "scene"}})["scene"]; }
    bool Shown(const std::string& path) {
        json found = app.Send({{"cmd", "find"}, {"path", path}});
        return found.value("exists", false) && found.value("active", false);
    }
    json Get(const std::string& path, const char* component, const char* field) {
        return Send({{"cmd", "get"}, {"path", path}, {"component", component}, {"field", field}})["value"];
    }
    json Gm(const char* field) { return Send({{"cmd", "get"}, {"component", "GM"}, {"field", field}})["value"]; }
    json Record() { return app.Send({{"cmd", "save"}})["record"]; }
    void Tap(const std::string& path) {
        json answer = Send({{"cmd", "tap"}, {"path", path}});
        EXPECT_EQ(answer["clicked"], path) << answer.dump();
    }
    // Frames until `done` holds; false after `seconds` of game time.
    template <class Done>
    bool Until(Done done, double seconds) {
        for (double t = 0; t < seconds; t += 0.25) {
            if (done()) return true;
            Seconds(0.25);
        }
        return done();
    }
    std::string Text(const std::string& path) { return Get(path, "Text", "text"); }
    std::string Fighter(int i) { return "Fighter_" + std::to_string(i); }
    // A finger drags the fight stick towards the camera (every arena's start has water that way)
    // until the player's fighter swims, and lets go: swimming drains his health.
    void WalkIntoTheWater() {
        Send({{"cmd", "touch"}, {"finger", 0}, {"action", "down"}, {"x", 200}, {"y", 540}});
        Frames(2);
        Send({{"cmd", "touch"}, {"finger", 0}, {"action", "move"}, {"x", 200}, {"y", 640}});
        EXPECT_TRUE(Until([&] { return Get(Fighter(0), "PlayerCtrl", "State") == "SwimBalance"; }, 5)) << "in the water";
        Send({{"cmd", "touch"}, {"finger", 0}, {"action", "up"}, {"x", 200}, {"y", 640}});
    }
    // An opponent goes down, the knock-out counted for the player.
    void KnockOutByThePlayer(int opponent) {
        Send({{"cmd", "call"}, {"name", Fighter(opponent)}, {"component", "PlayerCtrl"}, {"method", "OnDamage"},
              {"args", {Fighter(0), 0, 100000}}});
    }
    // Main page to the fight: matchmaking fills the lobby with five named opponents.
    void PlayToFight() {
        ASSERT_TRUE(Until([&] { return Shown(kMain + "/play_btn"); }, 20));
        // The main page asks for an interstitial; when one is up, the player closes it.
        Seconds(1.5);
        if (!Send({{"cmd", "ad"}})["showing"].is_null()) Tap(kAdClose);
        Tap(kMain + "/play_btn");
        Frames(5);
        // The selection offer comes first when it is due; its start button goes on.
        if (Shown(kSelect)) Tap(kSelect + "/panel/StartBtn");
        ASSERT_TRUE(Until([&] { return Scene() == "MatchScene" && Shown(kMatch); }, 5));
        EXPECT_EQ(Text(kMatch + "/num_text").substr(1), "/6");
        ASSERT_TRUE(Until([&] { return Gm("playerNames").size() == 5u; }, 5)) << "five opponents joined";
        EXPECT_EQ(Text(kMatch + "/num_text"), "6/6");
        ASSERT_TRUE(Until([&] { return Scene().rfind("Level_", 0) == 0; }, 10));
        ASSERT_TRUE(Until([&] { return Gm("countDownOver").get<bool>(); }, 15));
    }

    TempDir dir;
    AppProcess app;
};

}  // namespace

TEST(GameLoopScenario, FromAFreshStartThroughAWonRoundAndALostOneByTaps) {
    Player p;
    ASSERT_TRUE(p.Until([&] { return p.Scene() == "Launcher"; }, 20));
    p.PlayToFight();

    // Round one: every opponent goes down to the player's blows.
    for (int i = 1; i < 6; ++i) p.KnockOutByThePlayer(i);
    // Level 0: the bonus-gold offer comes first; declined, the results follow.
    ASSERT_TRUE(p.Until([&] { return p.Shown(kGetGold); }, 5));
    p.Tap(kGetGold + "/panel/NoBtn");
    ASSERT_TRUE(p.Until([&] { return p.Shown(kSettle); }, 2));
    int coinGot = p.Get(kSettle, "SettleUI", "coinGot");
    EXPECT_EQ(coinGot, 300 + 5 * 100) << "first place and five knock-outs";
    EXPECT_TRUE(p.Shown(kSettle + "/panel/tip1")) << "first place";
    EXPECT_TRUE(p.Shown(kSettle + "/panel/rank_num/rank_1"));
    EXPECT_EQ(p.Get(kSettle, "SettleUI", "coinsTimes"), 5) << "the multiplier starts at x5";
    EXPECT_FALSE(p.Shown(kSettle + "/share_btn")) << "nothing here can share";
    p.Tap(kSettle + "/continue_btn");
    ASSERT_TRUE(p.Until([&] { return p.Scene() == "Launcher" && p.Shown(kMain); }, 5));
    json saved = p.Record();
    EXPECT_EQ(saved["level"], 1);
    EXPECT_EQ(saved["coin"], coinGot);
    EXPECT_EQ(p.Text(kMain + "/top_bar/coin_panel/money_text"), std::to_string(coinGot));

    // Round two: the player drowns, is revived for a video, drowns again and gives up.
    p.PlayToFight();
    p.WalkIntoTheWater();
    ASSERT_TRUE(p.Until([&] { return p.Shown(kLose); }, 15));
    EXPECT_EQ(p.Text(kLose + "/dialog/heart/CountDownText"), "10");
    EXPECT_TRUE(p.Until([&] { return p.Text(kLose + "/dialog/heart/CountDownText") == "9"; }, 1.5)) << "counting down";
    p.Tap(kLose + "/dialog/revive_area/ReviveBtn");
    ASSERT_TRUE(p.Until([&] { return p.Shown(kAdClose); }, 5));
    int countWhileAd = p.Get(kLose, "LoseUI", "UICountTime");
    // The video plays; the countdown waits for it. The player closes it once it has paid: the
    // opponents go on fighting meanwhile, and with all of them out he would win instead.
    ASSERT_TRUE(p.Until([&] { return p.Send({{"cmd", "ad"}})["rewardEarned"].get<bool>(); }, 8));
    EXPECT_EQ(p.Get(kLose, "LoseUI", "UICountTime"), countWhileAd);
    p.Tap(kAdClose);
    ASSERT_TRUE(p.Until([&] { return !p.Shown(kLose); }, 2)) << "revived";
    p.Seconds(1);
    EXPECT_EQ(p.Get(p.Fighter(0), "PlayerCtrl", "State"), "Balance") << "back on his feet, out of the water";
    EXPECT_GT(p.Get(p.Fighter(0), "PlayerCtrl", "HP").get<int>(), 90);
    json standings =
        p.Send({{"cmd", "get"}, {"name", "PlayerRanking"}, {"component", "PlayerRanking"}, {"field", "standings"}})["value"];
    const std::string row = p.Get(p.Fighter(0), "PlayerCtrl", "playerName").get<std::string>() + ":0";
    EXPECT_NE(standings.dump().find('"' + row + '"'), std::string::npos) << "his rank row stands again: " << standings.dump();
    EXPECT_FALSE(p.Gm("isGameEnd").get<bool>());
    EXPECT_TRUE(p.Shown("UIManager/200/control_ui(Clone)"));

    p.WalkIntoTheWater();
    ASSERT_TRUE(p.Until([&] { return p.Shown(kLose); }, 15));
    EXPECT_EQ(p.Text(kLose + "/dialog/heart/CountDownText"), "10") << "a fresh countdown";
    p.Tap(kLose + "/dialog/CancelBtn");
    ASSERT_TRUE(p.Until([&] { return p.Shown(kSettle); }, 3));
    EXPECT_FALSE(p.Gm("isWin").get<bool>());
    EXPECT_FALSE(p.Shown(kSettle + "/panel/tip1"));
    EXPECT_TRUE(p.Shown(kSettle + "/panel/tip2"));
}
