#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/core/DifficultySteps.h"
#include "support/AppProcess.h"

using nlohmann::json;
using testsupport::AppProcess;
using testsupport::TempDir;

namespace {

constexpr const char* kGuide = "UIManager/2000/Guide_ui(Clone)";

struct Player {
    AppProcess& app;

    json Send(const json& c) { return app.Send(c); }
    std::string Scene() { return Send({{"cmd", "scene"}})["scene"].get<std::string>(); }
    bool Shows(const std::string& path) {
        json f = Send({{"cmd", "find"}, {"path", path}});
        return f.value("exists", false) && f.value("active", false);
    }
    // Frames until `done` holds, at most `seconds` of game time; whether it held.
    template <class F>
    bool Until(F done, double seconds, double step = 0.25) {
        for (double t = 0; t < seconds; t += step) {
            if (done()) return true;
            Send({{"cmd", "seconds"}, {"s", step}});
        }
        return done();
    }
    json Tap(const std::string& path) {
        json answer = Send({{"cmd", "tap"}, {"path", path}});
        EXPECT_EQ(answer.value("clicked", json()), path) << answer.dump();
        return answer;
    }
    json Get(const std::string& path, const std::string& component, const std::string& field) {
        return Send({{"cmd", "get"}, {"path", path}, {"component", component}, {"field", field}})["value"];
    }
    json Record() { return Send({{"cmd", "save"}})["record"]; }
    std::string Hint() { return Get(std::string(kGuide) + "/Hint/HintText", "Text", "text").get<std::string>(); }
    void Back() {
        Send({{"cmd", "key"}, {"key", "escape"}, {"action", "press"}});
        Send({{"cmd", "frames"}, {"n", 2}});
    }
    std::vector<std::string> OpenPages() {
        return Send({{"cmd", "get"}, {"component", "UIManager"}, {"field", "openPages"}})["value"].get<std::vector<std::string>>();
    }
    bool IsOpen(const std::string& page) {
        std::vector<std::string> open = OpenPages();
        return std::find(open.begin(), open.end(), page) != open.end();
    }
    int Step() { return Record()["guideCount"].get<int>(); }
    json StoredFile(const std::filesystem::path& dir) {
        std::ifstream in(dir / "UserData.dat");
        return json::parse(in, nullptr, false);
    }
};

// Walks the player's fighter at the opponent, punching through `punch` until the round ends.
bool BeatTheOpponent(Player& p, const std::function<void()>& punch) {
    const std::string grab = "UIManager/200/control_ui(Clone)/RightBottom/GrabButton";
    bool ended = p.Until([&] {
        if (p.Get("GM", "GM", "isGameEnd").get<bool>()) return true;
        if (p.Shows("Fighter_1")) {
            json a = p.Get("Fighter_0/Vek_Root", "Transform", "position");
            json b = p.Get("Fighter_1/Vek_Root", "Transform", "position");
            if (a.is_array() && b.is_array()) {
                double dx = b[0].get<double>() - a[0].get<double>(), dz = b[2].get<double>() - a[2].get<double>();
                double d = std::hypot(dx, dz);
                if (d > 1.4) p.Send({{"cmd", "stick"}, {"x", dx / d}, {"y", dz / d}});
                else p.Send({{"cmd", "stick"}, {"x", 0}, {"y", 0}});
            }
        }
        punch();
        // Walking over him once he is down picks him up: the grab button throws him.
        if (p.Shows(grab)) p.Send({{"cmd", "tap"}, {"path", grab}});
        return false;
    }, 90, 0.4);
    p.Send({{"cmd", "stick"}, {"x", 0}, {"y", 0}});
    return ended;
}

}  // namespace

// A new player's first start from a fresh data folder, by taps only: the guide over the main
// page, the tutorial fight with its four steps each doing what it says, the opponent beaten, the
// free doubled reward over the results page, and the opponents of the next fight at their real
// strength.
TEST(GuideScenario, ANewPlayerTapsThroughTheTutorialAndTheNextFightIsReal) {
    TempDir dir;
    AppProcess app(dir.path());
    Player p{app};
    const std::string guide = kGuide;
    ASSERT_TRUE(p.Until([&] { return p.Scene() == "Launcher"; }, 60, 0.2));
    ASSERT_TRUE(p.Until([&] { return p.Shows(guide + "/play_btn"); }, 3)) << "the guide over the main page";
    EXPECT_EQ(p.Step(), 0);
    std::vector<std::string> hints{p.Hint()};

    p.Tap(guide + "/play_btn");
    // The lobby fills only as far as the tutorial's one opponent, whose name it shows.
    const std::string lobby = "UIManager/100/match_ui(Clone)/";
    ASSERT_TRUE(p.Until([&] { return p.Shows(lobby + "num_text"); }, 5));
    EXPECT_EQ(p.Get(lobby + "num_text", "Text", "text"), "1/2");
    ASSERT_TRUE(p.Until([&] { return p.Get(lobby + "num_text", "Text", "text") == "2/2"; }, 3, 0.05));
    const json opponent = p.Get(lobby + "name_text", "Text", "text");
    ASSERT_TRUE(p.Until([&] { return p.Scene() == "Guide"; }, 30)) << "matchmaking leads to the tutorial's fight";
    ASSERT_TRUE(p.Until([&] { return p.Shows(guide + "/MoveStick"); }, 10)) << "step 1 once the countdown ends";
    EXPECT_EQ(p.Step(), 1);
    EXPECT_EQ(p.Get("Fighter_1", "PlayerCtrl", "playerName"), opponent);
    EXPECT_FALSE(p.Shows("Fighter_2"));
    hints.push_back(p.Hint());
    p.Tap(guide + "/MoveStick");
    ASSERT_TRUE(p.Until([&] { return p.Shows(guide + "/AttackButton"); }, 3));
    hints.push_back(p.Hint());
    p.Tap(guide + "/AttackButton");
    p.Send({{"cmd", "frames"}, {"n", 3}});
    EXPECT_EQ(p.Get("Fighter_0", "AnimatorStateComponent", "CurState"), "HeavyPunch") << "the attack step punches";
    ASSERT_TRUE(p.Until([&] { return p.Shows(guide + "/JumpButton"); }, 3));
    hints.push_back(p.Hint());
    p.Tap(guide + "/JumpButton");
    p.Send({{"cmd", "frames"}, {"n", 3}});
    EXPECT_EQ(p.Get("Fighter_0", "PlayerCtrl", "State"), "JumpKick") << "the skill step jump-kicks";
    ASSERT_TRUE(p.Until([&] { return p.Shows(guide + "/OK"); }, 3));
    hints.push_back(p.Hint());
    p.Tap(guide + "/OK");
    p.Send({{"cmd", "frames"}, {"n", 2}});
    EXPECT_FALSE(p.Shows(guide)) << "the player is left to fight";

    const std::string attack = "UIManager/200/control_ui(Clone)/RightBottom/AttackButton";
    ASSERT_TRUE(BeatTheOpponent(p, [&] { if (p.Shows(attack)) p.Send({{"cmd", "tap"}, {"path", attack}}); }))
        << "the opponent goes down and the round ends";
    EXPECT_TRUE(p.Get("GM", "GM", "isWin").get<bool>());

    // Level 0 opens the bonus-gold page first; the guide waits for the results page.
    const std::string noBonus = "UIManager/300/GetGold_ui(Clone)/panel/NoBtn";
    p.Until([&] { return p.Shows(noBonus) || p.Shows(guide + "/ad_btn"); }, 6);
    if (p.Shows(noBonus)) p.Tap(noBonus);
    ASSERT_TRUE(p.Until([&] { return p.Shows(guide + "/ad_btn"); }, 4)) << "step 5 over the results; step " << p.Step();
    hints.push_back(p.Hint());
    // The x2 offer of the tutorial never shrinks: its pulse stays off the copied label.
    EXPECT_EQ(p.Get(guide + "/ad_btn/pulse", "Image", "color")[3], 0);
    // The copy is free: it does not ask for a video as the original does.
    EXPECT_EQ(p.Get(guide + "/ad_btn/label", "LocalizedText", "key"), "free_double_coins");
    EXPECT_NE(p.Get(guide + "/ad_btn/label", "Text", "text"), p.Get("UIManager/200/SettleUI(Clone)/panel/ad_btn/label", "Text", "text"));
    int coins = p.Record()["coin"].get<int>();
    p.Tap(guide + "/ad_btn");
    EXPECT_EQ(p.Record()["coin"].get<int>(), coins + 40) << "the free doubled reward";
    EXPECT_TRUE(p.Send({{"cmd", "ad"}})["showing"].is_null()) << "without an advertisement";
    ASSERT_TRUE(p.Until([&] { return p.Scene() == "Launcher"; }, 10));
    p.Send({{"cmd", "frames"}, {"n", 10}});
    EXPECT_FALSE(p.Shows(kGuide)) << "the tutorial is over";
    json stored = p.StoredFile(dir.path());
    EXPECT_EQ(stored["guideIsOk"], true);
    EXPECT_EQ(stored["coin"], coins + 40);
    EXPECT_EQ(p.Record()["level"], 1);
    EXPECT_EQ(hints.size(), 6u) << "a hint for each step";
    for (std::size_t i = 0; i < hints.size(); ++i) {
        EXPECT_FALSE(hints[i].empty() || hints[i].rfind("guide_", 0) == 0) << "step hint " << i << ": " << hints[i];
        if (i > 0) {
            EXPECT_NE(hints[i], hints[i - 1]);
        }
    }

    // The next fight: the opponents hit with their table damage (the fighter's row times the first
    // upgrade row, scaled by the difficulty within 0.2 either way, raised to the stats curve). The main page's interstitial
    // and the selection offer come first when they are due.
    p.Send({{"cmd", "seconds"}, {"s", 1.5}});
    if (!p.Send({{"cmd", "ad"}})["showing"].is_null()) p.Tap("AdProvider/Fullscreen/CloseButton");
    p.Tap("UIManager/100/main_ui(Clone)/play_btn");
    p.Send({{"cmd", "frames"}, {"n", 5}});
    if (p.Shows("UIManager/300/select_ui(Clone)/panel/StartBtn")) p.Tap("UIManager/300/select_ui(Clone)/panel/StartBtn");
    ASSERT_TRUE(p.Until([&] { return p.Scene().rfind("Level_", 0) == 0; }, 30)) << "an arena, not the tutorial";
    ASSERT_TRUE(p.Until([&] { return p.Get("GM", "GM", "countDownOver").get<bool>(); }, 10));
    const double difficulty = p.Record()["difficulty"].get<double>();
    constexpr double kCurve = knockabout::DifficultyStep::kStatsCurve;
    const double upgrade = p.Send({{"cmd", "call"}, {"component", "Upgrade_DataMgr"}, {"method", "GetDataById"}, {"args", {1}}})["value"]["Attack"].get<double>();
    for (int f = 1; f <= 5; ++f) {
        const std::string fighter = "Fighter_" + std::to_string(f);
        if (!p.Shows(fighter)) continue;
        const int id = p.Get(fighter, "PlayerCtrl", "playerDataID").get<int>();
        const double row = p.Send({{"cmd", "call"}, {"component", "Player_DataMgr"}, {"method", "GetDataById"}, {"args", {id}}})["value"]["Attack"].get<double>();
        // The boss, in the first slot when one was rolled, has twice the stats.
        const int base = static_cast<int>(upgrade * row) * (f == 1 && p.Get("GM", "GM", "createBoss").get<bool>() ? 2 : 1);
        const int hand = p.Get(fighter, "PlayerCtrl", "DamageHand").get<int>();
        EXPECT_GE(hand, static_cast<int>(base * std::pow(difficulty - 0.2, kCurve)) - 1) << fighter;
        EXPECT_LE(hand, static_cast<int>(base * std::pow(difficulty + 0.2, kCurve)) + 1) << fighter;
        EXPECT_GT(hand, 1) << fighter << " hits harder than in the tutorial";
    }
    EXPECT_EQ(app.Quit(), 0);
}

// Back (Esc here) never traps a new player in the guide: it presses the step's button, so back
// and the fight keys alone lead through the tutorial; a back while a step closes pauses the fight
// under the guide, and the guide still goes on and leaves the pause to be closed.
TEST(GuideScenario, BackPressesTheGuidesButtonAndAPauseUnderTheGuideDoesNotTrapThePlayer) {
    TempDir dir;
    AppProcess app(dir.path());
    Player p{app};
    const std::string guide = kGuide;
    ASSERT_TRUE(p.Until([&] { return p.Shows(guide + "/play_btn"); }, 60, 0.2));
    p.Back();
    ASSERT_TRUE(p.Until([&] { return p.Shows(guide + "/MoveStick"); }, 40)) << "back started the tutorial fight";
    p.Back();
    EXPECT_EQ(p.Step(), 2);
    p.Back();  // the step is closing: this back pauses the fight
    EXPECT_TRUE(p.IsOpen("settings"));
    EXPECT_EQ(p.Get("UIManager/500/settings_ui(Clone)", "SettingsUI", "paused"), true);
    // Paused, the guide still moves on (its waits are real time) and back goes on pressing it.
    p.Send({{"cmd", "frames"}, {"n", 70}});
    ASSERT_TRUE(p.Shows(guide + "/AttackButton"));
    p.Back();
    p.Send({{"cmd", "frames"}, {"n", 70}});
    ASSERT_TRUE(p.Shows(guide + "/JumpButton"));
    p.Back();
    p.Send({{"cmd", "frames"}, {"n", 70}});
    ASSERT_TRUE(p.Shows(guide + "/OK"));
    p.Back();
    EXPECT_FALSE(p.IsOpen("guide"));
    p.Back();
    EXPECT_FALSE(p.IsOpen("settings")) << "back closes the pause once the guide is gone";

    // The fight by keys: J punches.
    ASSERT_TRUE(BeatTheOpponent(p, [&] { p.Send({{"cmd", "key"}, {"key", "j"}, {"action", "press"}}); }));
    p.Until([&] { return p.IsOpen("getgold") || p.Shows(guide + "/ad_btn"); }, 6);
    if (p.IsOpen("getgold")) p.Back();  // the bonus-gold page's no
    ASSERT_TRUE(p.Until([&] { return p.Shows(guide + "/ad_btn"); }, 4)) << "step 5 over the results " << json(p.OpenPages());
    int coins = p.Record()["coin"].get<int>();
    p.Back();
    ASSERT_TRUE(p.Until([&] { return p.Scene() == "Launcher"; }, 10));
    EXPECT_EQ(p.StoredFile(dir.path())["coin"], coins + 40);
    EXPECT_EQ(p.StoredFile(dir.path())["guideIsOk"], true);
    EXPECT_EQ(app.Quit(), 0);
}

// The hints come from the string table in the language the settings page chose.
TEST(GuideScenario, TheHintsSpeakTheChosenLanguage) {
    for (auto [language, hint] : {std::pair{"zh", "点击开始按钮，开始游戏"}, std::pair{"en", "Press the Start to start the game"}}) {
        SCOPED_TRACE(language);
        TempDir dir;
        std::ofstream(dir.path() / "prefs.json") << json{{"language", language}}.dump();
        AppProcess app(dir.path());
        Player p{app};
        ASSERT_TRUE(p.Until([&] { return p.Shows(std::string(kGuide) + "/play_btn"); }, 60, 0.2));
        EXPECT_EQ(p.Hint(), hint);
        EXPECT_EQ(app.Quit(), 0);
    }
}

// A tutorial left unfinished (the game closed in its fight) starts again at step 0 on the main page.
TEST(GuideScenario, AnUnfinishedTutorialStartsAgainAtStepZero) {
    TempDir dir;
    std::ofstream(dir.path() / "UserData.dat") << R"({"guideIsOk":false,"guideCount":3})";
    AppProcess app(dir.path());
    Player p{app};
    ASSERT_TRUE(p.Until([&] { return p.Shows(std::string(kGuide) + "/play_btn"); }, 60, 0.2));
    EXPECT_EQ(p.Step(), 0);
    EXPECT_EQ(app.Quit(), 0);
}

// Leaving the tutorial fight from the pause page is no victory: the tutorial was not finished, so
// the main page starts it again, with nothing paid and the level unchanged.
TEST(GuideScenario, LeavingTheTutorialFightStartsTheTutorialAgain) {
    TempDir dir;
    AppProcess app(dir.path());
    Player p{app};
    const std::string guide = kGuide;
    ASSERT_TRUE(p.Until([&] { return p.Shows(guide + "/play_btn"); }, 60, 0.2));
    const int coins = p.Record()["coin"].get<int>();
    p.Back();
    ASSERT_TRUE(p.Until([&] { return p.Shows(guide + "/MoveStick"); }, 40));
    ASSERT_TRUE(p.Until([&] { p.Back(); return !p.IsOpen("guide") && p.Step() >= 5; }, 10, 1.2)) << "the fight's steps by back";
    p.Back();
    ASSERT_TRUE(p.IsOpen("settings")) << "back in the fight pauses";
    p.Tap("UIManager/500/settings_ui(Clone)/panel/leave_btn");
    ASSERT_TRUE(p.Until([&] { return p.Scene() == "Launcher"; }, 10));
    EXPECT_FALSE(p.IsOpen("settle")) << "no results for a tutorial given up";
    p.Send({{"cmd", "seconds"}, {"s", 1.5}});
    if (!p.Send({{"cmd", "ad"}})["showing"].is_null()) p.Tap("AdProvider/Fullscreen/CloseButton");
    ASSERT_TRUE(p.Until([&] { return p.Shows(guide + "/play_btn"); }, 3)) << "the guide points at Play again";
    EXPECT_EQ(p.Step(), 0);
    json record = p.Record();
    EXPECT_EQ(record["coin"], coins);
    EXPECT_EQ(record["level"], 0);
    EXPECT_EQ(record["guideIsOk"], false);
    p.Tap(guide + "/play_btn");
    ASSERT_TRUE(p.Until([&] { return p.Scene() == "Guide"; }, 30)) << "and into the tutorial fight again";
    ASSERT_TRUE(p.Until([&] { return p.Shows(guide + "/MoveStick"); }, 10));
    EXPECT_EQ(app.Quit(), 0);
}

// A new player who holds the stick one way swims off the yard, meets the sea's edge instead of
// falling out of the world, and swims back.
TEST(GuideScenario, SwimmingOffTheYardEndsAtTheSeasEdge) {
    TempDir dir;
    AppProcess app(dir.path());
    Player p{app};
    const std::string guide = kGuide;
    ASSERT_TRUE(p.Until([&] { return p.Shows(guide + "/play_btn"); }, 60, 0.2));
    p.Back();
    ASSERT_TRUE(p.Until([&] { return p.Shows(guide + "/MoveStick"); }, 40));
    ASSERT_TRUE(p.Until([&] { p.Back(); return !p.IsOpen("guide") && p.Step() >= 5; }, 10, 1.2)) << "the fight's steps by back";
    p.Send({{"cmd", "stick"}, {"x", 1}, {"y", 0}, {"s", 25}});
    json out = p.Get("Fighter_0/Vek_Root", "Transform", "position");
    EXPECT_GT(out[0].get<double>(), 30) << out.dump();
    EXPECT_LT(out[0].get<double>(), 46) << out.dump();
    EXPECT_GT(out[1].get<double>(), -4) << "still on the sea bed: " << out.dump();
    p.Send({{"cmd", "stick"}, {"x", -1}, {"y", 0}, {"s", 15}});
    EXPECT_LT(p.Get("Fighter_0/Vek_Root", "Transform", "position")[0].get<double>(), out[0].get<double>() - 20) << "swims back";
    EXPECT_EQ(app.Quit(), 0);
}
