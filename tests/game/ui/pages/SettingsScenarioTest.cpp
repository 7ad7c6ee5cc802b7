/*
 * Plays the real game as a child process through its settings page, once from the main page and
 * once in the middle of a fight, and checks both what is on screen and what is written to disk.
 * Each test builds a Game, which prepares a data folder, starts the process in it and turns taps,
 * keys and queries into JSON commands. The tests move the game on with explicit frame commands,
 * after a key or controller button and inside bounded waiting loops. Saves and preferences are
 * read back from that same folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/AppProcess.h"

using nlohmann::json;
using testsupport::AppProcess;
using testsupport::TempDir;

namespace {

const std::string kMain = "UIManager/100/main_ui(Clone)";
const std::string kSettings = "UIManager/500/settings_ui(Clone)";
const std::string kPanel = kSettings + "/panel";
const std::string kSettle = "UIManager/200/SettleUI(Clone)";

struct Game {
    // `save`: the save file to start from, if any.
    Game(std::vector<std::string> args, const char* save = nullptr) : app(Prepared(dir, save), std::move(args)) {}
    // Runs inside the initializer of app, so the save is on disk before the process starts: the
    // temporary stream closes, and so flushes, at the end of its statement. A null save writes
    // nothing.
    static const std::filesystem::path& Prepared(const TempDir& dir, const char* save) {
        if (save) std::ofstream(dir.path() / "UserData.dat") << save;
        return dir.path();
    }
    // An answer that is not ok fails the test without stopping it, and the message shows the
    // command beside its answer.
    json Send(const json& command) {
        json answer = app.Send(command);
        EXPECT_TRUE(answer.value("ok", false)) << command.dump() << " -> " << answer.dump();
        return answer;
    }
    void Frames(int n) { Send({{"cmd", "frames"}, {"n", n}}); }
    // Bypasses the ok check in Send, because a missing object is a normal answer here: it counts
    // as not shown, just like one that exists but is inactive.
    bool Shown(const std::string& path) {
        json found = app.Send({{"cmd", "find"}, {"path", path}});
        return found.value("exists", false) && found.value("active", false);
    }
    std::string Text(const std::string& path) { return Send({{"cmd", "get"}, {"path", path}, {"component", "Text"}, {"field", "text"}})["value"]; }
    // The answer names the object that took the click, so a tap that lands on something else fails
    // here.
    void Tap(const std::string& path) { EXPECT_EQ(Send({{"cmd", "tap"}, {"path", path}})["clicked"], path); }
    void Key(const char* key) {
        Send({{"cmd", "key"}, {"key", key}});
        Frames(3);
    }
    // A game controller's button.
    void Pad(const char* button) {
        Send({{"cmd", "pad"}, {"button", button}});
        Frames(3);
    }
    json Gm(const char* field) { return Send({{"cmd", "get"}, {"component", "GM"}, {"field", field}})["value"]; }
    std::string Scene() { return app.Send({{"cmd", "scene"}})["scene"]; }

    // The order of these two matters: dir must exist before app starts in it, and it is destroyed
    // after app, so the folder is removed only once the process has ended.
    TempDir dir;
    AppProcess app;
};

}  // namespace

TEST(SettingsScenario, TheGearOpensSwitchesAndLanguagesAndEscLeavesThem) {
    Game g({}, R"({"guideIsOk": true})");  // past the tutorial: its guide does not cover the gear
    // Waits at most 60 x 10 = 600 frames for the main page.
    for (int i = 0; i < 60 && !g.Shown(kMain + "/play_btn"); ++i) g.Frames(10);
    g.Tap(kMain + "/top_bar/settings_btn");
    g.Frames(3);
    ASSERT_TRUE(g.Shown(kSettings));
    EXPECT_FALSE(g.Shown(kPanel + "/leave_btn")) << "no round to leave on the main page";

    g.Tap(kPanel + "/en_btn");
    EXPECT_EQ(g.Text(kMain + "/play_btn/label"), "Play");
    EXPECT_EQ(g.Text(kPanel + "/music_btn/music_text"), "Music: on");
    g.Tap(kPanel + "/music_btn");
    EXPECT_EQ(g.Text(kPanel + "/music_btn/music_text"), "Music: off");
    g.Tap(kPanel + "/sound_btn");
    EXPECT_EQ(g.Text(kPanel + "/sound_btn/sound_text"), "Sound: off");
    EXPECT_EQ(g.Text(kPanel + "/quality_btn/quality_text"), "Quality: high");
    // Three taps go once round the cycle and end on high again, so the single tap after the loop
    // lands on medium, which the preferences file must hold as 1.
    for (const char* next : {"Quality: medium", "Quality: low", "Quality: high"}) {
        g.Tap(kPanel + "/quality_btn");
        EXPECT_EQ(g.Text(kPanel + "/quality_btn/quality_text"), next);
    }
    g.Tap(kPanel + "/quality_btn");
    std::ifstream prefs(g.dir.path() / "prefs.json");
    EXPECT_EQ(json::parse(prefs).value("RenderQuality", -1), 1) << "the choice is kept: medium";
    g.Tap(kPanel + "/zh_btn");
    EXPECT_EQ(g.Text(kMain + "/play_btn/label"), "\u5f00\u59cb\u6e38\u620f");
    EXPECT_EQ(g.Text(kPanel + "/music_btn/music_text"), "\u97f3\u4e50\uff1a\u5173");

    g.Key("escape");
    EXPECT_FALSE(g.Shown(kSettings));
    g.Key("escape");
    EXPECT_TRUE(g.Shown(kMain + "/play_btn")) << "Esc on the main page alone does nothing";
}

// Leaving gives the round up: the player ranks as if knocked out then, below every fighter still
// standing, and is paid that placing's coins.
TEST(SettingsScenario, PauseStopsTheFightAndLeavingTheRoundLosesIt) {
    // Past level 0: no bonus-gold offer first.
    Game g({"--fight", "2", "--seed", "4"}, R"({"level": 1, "guideIsOk": true, "coin": 500})");
    for (int i = 0; i < 300 && !g.Gm("countDownOver").get<bool>(); ++i) g.Frames(5);
    auto timer = [&] {
        return g.Send({{"cmd", "get"}, {"name", "TimeCount"}, {"component", "TimeCount"}, {"field", "timeCount"}})["value"].get<float>();
    };
    g.Tap("UIManager/200/control_ui(Clone)/PauseButton");
    g.Frames(2);
    ASSERT_TRUE(g.Shown(kSettings));
    float before = timer();
    json body = g.Send({{"cmd", "get"}, {"path", "Fighter_3/Vek_Root"}, {"component", "Transform"}, {"field", "position"}})["value"];
    // Nothing may move in these 60 frames, so clock and position are compared for exact equality,
    // without a tolerance.
    g.Frames(60);
    EXPECT_EQ(timer(), before) << "the round clock stands";
    EXPECT_EQ(g.Send({{"cmd", "get"}, {"path", "Fighter_3/Vek_Root"}, {"component", "Transform"}, {"field", "position"}})["value"], body)
        << "and so do the fighters";

    g.Key("escape");
    EXPECT_FALSE(g.Shown(kSettings)) << "Esc resumes";
    g.Frames(30);
    // The clock counts down, so a resumed round gives a smaller reading than the one taken during
    // the pause.
    EXPECT_LT(timer(), before);
    g.Pad("b");
    EXPECT_FALSE(g.Shown(kSettings)) << "a controller's B grabs in the fight; it does not pause";
    g.Pad("start");
    ASSERT_TRUE(g.Shown(kSettings)) << "a controller's Start pauses";
    g.Pad("b");
    EXPECT_FALSE(g.Shown(kSettings)) << "and B on the pause page resumes";
    g.Key("escape");
    ASSERT_TRUE(g.Shown(kSettings)) << "Esc in the fight pauses";
    // Counted while the fight is paused, so nobody can drop out between the count and the tap on
    // leave. With four fighters standing, the player included, leaving must give rank 4.
    int standing = 0;  // the player among them
    const json standings = g.Send({{"cmd", "get"}, {"name", "PlayerRanking"}, {"component", "PlayerRanking"}, {"field", "standings"}});
    for (const json& row : standings["value"])
        if (row.get<std::string>().find(":out") == std::string::npos) ++standing;
    g.Tap(kPanel + "/leave_btn");
    for (int i = 0; i < 20 && !g.Shown(kSettle); ++i) g.Frames(5);
    EXPECT_TRUE(g.Gm("isGameEnd").get<bool>());
    EXPECT_FALSE(g.Gm("isWin").get<bool>());
    ASSERT_TRUE(g.Shown(kSettle));
    const int rank = g.Gm("mainPlayerRank").get<int>();
    EXPECT_EQ(rank, standing) << "below the opponents still standing";
    // Holds only if an opponent is still standing at this point; the seed and the short time
    // played are chosen inputs to keep in mind when changing this test.
    EXPECT_GT(rank, 1);
    // Exactly one of the six rank images may be visible, the one for the player's own rank.
    for (int r = 1; r <= 6; ++r)
        EXPECT_EQ(g.Shown(kSettle + "/panel/rank_num/rank_" + std::to_string(r)), r == rank) << "rank " << r;
    EXPECT_FALSE(g.Shown(kSettle + "/panel/background_y")) << "no victory";
    EXPECT_TRUE(g.Shown(kSettle + "/panel/background_b"));
    const int placing = g.Send({{"cmd", "call"}, {"component", "FightMoney_DataMgr"}, {"method", "GetDataById"}, {"args", {rank}}})["value"]["Gold"];
    EXPECT_EQ(g.Text(kSettle + "/panel/level_row/level_coin_num"), std::to_string(placing));
    const int total = std::stoi(g.Text(kSettle + "/panel/total_row/total_coin_num"));
    std::ifstream stored(g.dir.path() / "UserData.dat");
    // 500 is the coin count in the starting save, so a page total of 30 would have to be stored as
    // 530.
    EXPECT_EQ(json::parse(stored).value("coin", -1), 500 + total) << "saved as shown";
    g.Key("escape");  // the results page's own exit: continue
    for (int i = 0; i < 20 && g.Scene() != "Launcher"; ++i) g.Frames(5);
    EXPECT_EQ(g.Scene(), "Launcher");
}
