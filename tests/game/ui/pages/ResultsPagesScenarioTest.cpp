/*
 * Checks the pages that follow a fight, the results with their coin multiplier and the revive
 * offer with its countdown, above all what a video does to each when closed early or watched to
 * its end. Results starts the game straight in a fight from a save with known level and coins and
 * waits for the start countdown. Tests end the round through OnDamage calls, then tap the page and
 * the video's close button and read the coins, counters and flags. Counters are compared around
 * stretches of game time, so the Seconds calls are part of each check.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/AppProcess.h"

using nlohmann::json;
using testsupport::AppProcess;
using testsupport::PastTutorialSave;
using testsupport::TempDir;

namespace {

const std::string kSettle = "UIManager/200/SettleUI(Clone)";
const std::string kLose = "UIManager/300/lose_ui(Clone)";
const std::string kAdClose = "AdProvider/Fullscreen/CloseButton";

// A fight of a player past the tutorial at level 1 (no bonus-gold offer first), by taps.
struct Results {
    Results() : app(PastTutorialSave(dir, {{"level", 1}, {"coin", 100}}), {"--fight", "1", "--seed", "3"}) {
        // At most 1500 frames; the loop stops as soon as the fight is open.
        for (int i = 0; i < 300 && !Gm("countDownOver").get<bool>(); ++i) Frames(5);
    }
    json Send(const json& command) {
        json answer = app.Send(command);
        EXPECT_TRUE(answer.value("ok", false)) << command.dump() << " -> " << answer.dump();
        return answer;
    }
    void Frames(int n) { Send({{"cmd", "frames"}, {"n", n}}); }
    void Seconds(double s) { Send({{"cmd", "seconds"}, {"s", s}}); }
    json Gm(const char* field) { return Send({{"cmd", "get"}, {"component", "GM"}, {"field", field}})["value"]; }
    json Settle(const char* field) { return Send({{"cmd", "get"}, {"path", kSettle}, {"component", "SettleUI"}, {"field", field}})["value"]; }
    json Record() { return app.Send({{"cmd", "save"}})["record"]; }
    bool Shown(const std::string& path) {
        json found = app.Send({{"cmd", "find"}, {"path", path}});
        return found.value("exists", false) && found.value("active", false);
    }
    void Tap(const std::string& path) { EXPECT_EQ(Send({{"cmd", "tap"}, {"path", path}})["clicked"], path); }
    void WinRound() {
        // Fighter_0 is the player, named here as the one who strikes; 1 to 5 are the opponents.
        // The results page then gets up to 10 s of game time to appear.
        for (int i = 1; i < 6; ++i)
            Send({{"cmd", "call"}, {"name", "Fighter_" + std::to_string(i)}, {"component", "PlayerCtrl"}, {"method", "OnDamage"},
                  {"args", {"Fighter_0", 0, 100000}}});
        for (int i = 0; i < 40 && !Shown(kSettle); ++i) Seconds(0.25);
        ASSERT_TRUE(Shown(kSettle));
    }
    // The answer names the ad that is up, or holds null when there is none.
    bool AdShowing() { return !Send({{"cmd", "ad"}})["showing"].is_null(); }

    TempDir dir;
    AppProcess app;
};

}  // namespace

TEST(ResultsPagesScenario, TheMultiplierStandsStillUnderItsVideoAndPaysOnceWithTheRewardOnly) {
    Results r;
    r.WinRound();
    int coinGot = r.Settle("coinGot");
    EXPECT_EQ(r.Record()["coin"], 100 + coinGot) << "the round's coins are paid when the page opens";
    EXPECT_EQ(r.Settle("coinsTimes"), 5);
    // Long enough for one step of the multiplier, from 5 to 4, and too short for a second.
    r.Seconds(1.5);
    EXPECT_EQ(r.Settle("coinsTimes"), 4) << "a step a second after the pulse";
    EXPECT_TRUE(r.Shown(kSettle + "/panel/ad_btn/times/x4"));

    // Closed before its reward, the video pays nothing, raises nothing, and the offer goes on.
    float difficulty = r.Record()["difficulty"];
    r.Tap(kSettle + "/panel/ad_btn");
    // The video may come up some frames after the tap, so it is polled for at most 120 frames.
    for (int i = 0; i < 40 && !r.AdShowing(); ++i) r.Frames(3);
    ASSERT_TRUE(r.AdShowing());
    int frozen = r.Settle("coinsTimes");
    r.Seconds(2);
    EXPECT_EQ(r.Settle("coinsTimes"), frozen) << "no shrinking under the video";
    r.Tap(kAdClose);
    r.Frames(5);
    EXPECT_EQ(r.Record()["difficulty"], difficulty) << "no raise without the reward";
    EXPECT_TRUE(r.Shown(kSettle));
    EXPECT_EQ(r.Settle("isAbleToOperate"), true);

    // Watched to its end, it pays the multiplier of the press once and leaves for the launcher.
    r.Seconds(1.5);  // the next video loads
    r.Tap(kSettle + "/panel/ad_btn");
    for (int i = 0; i < 40 && !r.AdShowing(); ++i) r.Frames(3);
    ASSERT_TRUE(r.AdShowing());
    // The multiplier stands still under the video, so the value read now is the one at the press.
    int pressed = r.Settle("coinsTimes");
    r.Seconds(6);
    r.Tap(kAdClose);
    for (int i = 0; i < 20 && r.Send({{"cmd", "scene"}})["scene"] != "Launcher"; ++i) r.Frames(5);
    json saved = r.Record();
    // The 100 stored coins, the round's coins paid on opening, and the bonus. With coinGot 800 and
    // a multiplier of 3 that is 100 + 800 + 2400 = 3300; a bonus paid twice would give 5700.
    EXPECT_EQ(saved["coin"], 100 + coinGot + coinGot * pressed);
    EXPECT_EQ(saved["level"], 2);
    EXPECT_EQ(saved["dailyTasks"][0], 1) << "a round finished";
    EXPECT_EQ(saved["dailyTasks"][1], 1) << "first place";
}

TEST(ResultsPagesScenario, TheLoseCountdownGivesUpTheRoundAfterElevenSecondsButWaitsUnderAVideo) {
    Results r;
    // No attacker: in the round's opening an opponent's blow takes at most a quarter of his health.
    r.Send({{"cmd", "call"}, {"name", "Fighter_0"}, {"component", "PlayerCtrl"}, {"method", "OnDamage"}, {"args", {"", 0, 100000}}});
    for (int i = 0; i < 40 && !r.Shown(kLose); ++i) r.Seconds(0.25);
    ASSERT_TRUE(r.Shown(kLose));
    // Uses up most of the count, so that the wait under the video can outlast what is left of it.
    r.Seconds(7);
    // A video closed early revives nobody; the count picks up where it stood.
    r.Tap(kLose + "/dialog/revive_area/ReviveBtn");
    for (int i = 0; i < 40 && !r.AdShowing(); ++i) r.Frames(3);
    int shown = r.Send({{"cmd", "get"}, {"path", kLose}, {"component", "LoseUI"}, {"field", "UICountTime"}})["value"];
    r.Seconds(4.5);  // longer than the count had left, shorter than the video
    EXPECT_FALSE(r.Gm("isGameEnd").get<bool>()) << "the round waits for the video";
    r.Tap(kAdClose);
    r.Frames(10);
    // Health still at 0 shows that closing the video early did not revive him.
    EXPECT_EQ(r.Send({{"cmd", "get"}, {"name", "Fighter_0"}, {"component", "PlayerCtrl"}, {"field", "HP"}})["value"], 0);
    // At most and not equal, because the ten frames since the close may have taken the count one
    // lower.
    EXPECT_LE(r.Send({{"cmd", "get"}, {"path", kLose}, {"component", "LoseUI"}, {"field", "UICountTime"}})["value"].get<int>(), shown);
    // The count of 10 takes eleven seconds to run out, one more than its number, so the wait is
    // the number left plus that second and half a second to spare: 4.5 s when 3 was showing.
    r.Seconds(shown + 1.5);
    EXPECT_TRUE(r.Gm("isGameEnd").get<bool>());
    EXPECT_FALSE(r.Gm("isWin").get<bool>());
    EXPECT_TRUE(r.Shown(kSettle));
    EXPECT_FALSE(r.Shown(kLose));
}
