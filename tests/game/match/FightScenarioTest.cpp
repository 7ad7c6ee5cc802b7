#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "game/fighter/TargetChoice.h"
#include "support/AppProcess.h"

using nlohmann::json;
using testsupport::AppProcess;
using testsupport::TempDir;

namespace {

// The real game started straight into a fight scene and driven through the automation driver.
struct FightApp {
    explicit FightApp(int level, std::vector<std::string> extra = {}, const char* language = "zh")
        : app(InLanguage(dir, language), Args(level, extra)) {
        for (int i = 0; i < 900 && !Gm("countDownOver").get<bool>(); ++i) Send({{"cmd", "frames"}, {"n", 5}});
    }
    static const std::filesystem::path& InLanguage(const TempDir& dir, const char* language) {
        std::ofstream(dir.path() / "prefs.json") << json{{"language", language}}.dump();
        return dir.path();
    }
    static std::vector<std::string> Args(int level, std::vector<std::string> extra) {
        std::vector<std::string> args{"--fight", std::to_string(level), "--seed", "11"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }

    json Send(const json& command) {
        json answer = app.Send(command);
        EXPECT_TRUE(answer.value("ok", false)) << command.dump() << " -> " << answer.dump();
        return answer;
    }
    void Frames(int n) { Send({{"cmd", "frames"}, {"n", n}}); }
    json Gm(const char* field) { return Send({{"cmd", "get"}, {"component", "GM"}, {"field", field}})["value"]; }
    json Fighter(int i, const char* field) {
        return Send({{"cmd", "get"}, {"name", Name(i)}, {"component", "PlayerCtrl"}, {"field", field}})["value"];
    }
    void SetFighter(int i, const char* field, json value) {
        Send({{"cmd", "set"}, {"name", Name(i)}, {"component", "PlayerCtrl"}, {"field", field}, {"value", value}});
    }
    // Health lost to `attacker` (-1: none), as a hit would take it.
    void Damage(int victim, int attacker, int damage) {
        Send({{"cmd", "call"}, {"name", Name(victim)}, {"component", "PlayerCtrl"}, {"method", "OnDamage"},
              {"args", {attacker < 0 ? "" : Name(attacker), 0, damage}}});
    }
    void CallGm(const char* method) { Send({{"cmd", "call"}, {"component", "GM"}, {"method", method}}); }
    std::vector<std::string> OpenPages() {
        return Send({{"cmd", "get"}, {"name", "UIManager"}, {"component", "UIManager"}, {"field", "openPages"}})["value"];
    }
    bool PageOpen(const std::string& page) {
        auto pages = OpenPages();
        return std::find(pages.begin(), pages.end(), page) != pages.end();
    }
    bool Active(int i) { return Send({{"cmd", "find"}, {"name", Name(i)}})["active"].get<bool>(); }
    json Standings() {
        return Send({{"cmd", "get"}, {"name", "PlayerRanking"}, {"component", "PlayerRanking"}, {"field", "standings"}})["value"];
    }
    static std::string Name(int i) { return "Fighter_" + std::to_string(i); }

    // Whether a log line since `since` contains `text`.
    bool Logged(std::size_t since, const std::string& text) {
        json answer = Send({{"cmd", "log"}, {"since", since}});
        for (const json& line : answer["lines"])
            if (line["text"].get<std::string>().find(text) != std::string::npos) return true;
        return false;
    }
    std::size_t LogMark() { return Send({{"cmd", "log"}, {"since", 1u << 30}})["next"].get<std::size_t>(); }
    json Get(const std::string& path, const char* component, const char* field) {
        return Send({{"cmd", "get"}, {"path", path}, {"component", component}, {"field", field}})["value"];
    }
    // Moves fighter i's whole body so that its root stands above (x, z).
    void Place(int i, float x, float z) {
        json body = Get(Name(i) + "/Vek_Root", "Transform", "position");
        json root = Get(Name(i), "Transform", "position");
        Send({{"cmd", "set"}, {"path", Name(i)}, {"component", "Transform"}, {"field", "position"},
              {"value", {root[0].get<float>() + x - body[0].get<float>(), root[1].get<float>(),
                         root[2].get<float>() + z - body[2].get<float>()}}});
    }
    // The player's fighter back on the inner corner of the first tile, opponent i a step in front.
    void SquareUp(int i) {
        Place(0, -3, -3);
        json forward = Get("Fighter_0/Vek_Root", "Transform", "forward");
        Place(i, -3 + forward[0].get<float>() * 1.2f, -3 + forward[2].get<float>() * 1.2f);
    }

    TempDir dir;
    AppProcess app;
};

}  // namespace

TEST(FightScenario, TheFightSceneSpawnsSixFightersAndCountsDown) {
    FightApp fight(2, {}, "en");
    EXPECT_EQ(fight.Send({{"cmd", "scene"}})["scene"], "Level_2");
    EXPECT_EQ(fight.Fighter(0, "playerName"), "You") << "the name over his health bar is in the chosen language";
    EXPECT_EQ(fight.Fighter(0, "IsRole"), true);
    EXPECT_EQ(fight.Fighter(0, "playerDataID"), 1);
    for (int i = 1; i < 6; ++i) {
        int id = fight.Fighter(i, "playerDataID").get<int>();
        EXPECT_GE(id, 1);
        EXPECT_LE(id, 3);
        EXPECT_FALSE(fight.Fighter(i, "playerName").get<std::string>().empty());
    }
    EXPECT_TRUE(fight.PageOpen("play_state"));
    EXPECT_TRUE(fight.PageOpen("control"));
    EXPECT_FALSE(fight.PageOpen("countdown")) << "closed once it reached GO";
    EXPECT_EQ(fight.Send({{"cmd", "get"}, {"name", "GameModeManager"}, {"component", "GameModeManager"}, {"field", "ModeState"}})["value"],
              "Start");
    EXPECT_EQ(fight.Standings().size(), 6u);
}

TEST(FightScenario, PunchingOutEveryOpponentWinsWithTwoSecondsOfSlowMotion) {
    FightApp fight(1);
    // Past the first seconds of the round, in which the opponents leave the player alone and
    // would walk off while he squares up to them.
    fight.Send({{"cmd", "seconds"}, {"s", knockabout::TargetChoice::kOpeningGrace}});
    bool coinSeen = false;
    for (int i = 1; i < 6 && !fight.Gm("isGameEnd").get<bool>(); ++i) {
        fight.SetFighter(i, "HP", 5);  // worn down already: one landed punch finishes it
        for (int tries = 0; tries < 20 && fight.Fighter(i, "HP").get<int>() > 0; ++tries) {
            // Idle opponents would give up after 20 s without moving; these stay in the fight.
            for (int k = 1; k < 6; ++k) fight.SetFighter(k, "loseControlTime", 0);
            fight.SquareUp(i);
            fight.Frames(2);
            fight.Send({{"cmd", "press"}, {"button", "attack"}});
            // In small steps: the last knock-out starts the slow motion, which must not run out here.
            for (int f = 0; f < 12 && fight.Fighter(i, "HP").get<int>() > 0; ++f) fight.Frames(4);
            coinSeen = coinSeen || fight.Send({{"cmd", "get"}, {"name", "GameModeManager"}, {"component", "GameModeManager"},
                                               {"field", "coinsInFlight"}})["value"].get<int>() > 0;
        }
        EXPECT_LE(fight.Fighter(i, "HP").get<int>(), 0) << "opponent " << i << " is still up";
    }
    EXPECT_TRUE(coinSeen) << "the player's hits throw coins";
    std::size_t mark = fight.LogMark();
    ASSERT_TRUE(fight.Gm("isGameEnd").get<bool>());
    EXPECT_TRUE(fight.Gm("isWin").get<bool>());
    EXPECT_EQ(fight.Gm("mainPlayerRank"), 1);
    // Worn down to 5, an opponent may also drain out lying down before the punch: no knock-out credited.
    json standings = fight.Standings();
    EXPECT_EQ(standings[0].get<std::string>().rfind("你:", 0), 0u) << standings.dump();
    for (int i = 1; i < 6; ++i) EXPECT_NE(standings[i].get<std::string>().find(":out"), std::string::npos) << standings.dump();
    fight.Frames(100);  // 1.7 s of real time: still slowed, still fighting
    EXPECT_FALSE(fight.Logged(mark, "Open Page: getgold"));
    EXPECT_TRUE(fight.Active(0));
    fight.Frames(60);
    EXPECT_TRUE(fight.Logged(mark, "Open Page: getgold")) << "level 0: the bonus-gold page comes first";
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(fight.Active(i));
}

TEST(FightScenario, ThePlayerKnockedOutIsOfferedTheLosePageAndDecliningLoses) {
    FightApp fight(3);
    for (int i = 2; i < 6; ++i) fight.Damage(i, 1, 100000);
    fight.Damage(0, -1, 100000);  // no attacker: in the opening an opponent's blow takes a quarter at most
    fight.Damage(1, -1, 100000);  // the last opponent goes down after the player: a double knock-out
    EXPECT_FALSE(fight.Gm("isGameEnd").get<bool>()) << "no win with the player down";
    std::size_t mark = fight.LogMark();
    fight.Send({{"cmd", "seconds"}, {"s", 2.1}});  // the die state hands over after two seconds
    EXPECT_TRUE(fight.Logged(mark, "Open Page: lose"));
    EXPECT_FALSE(fight.PageOpen("control"));
    fight.CallGm("OnLose");  // the revival declined
    EXPECT_TRUE(fight.Gm("isGameEnd").get<bool>());
    EXPECT_FALSE(fight.Gm("isWin").get<bool>());
    EXPECT_TRUE(fight.Logged(mark, "Open Page: getgold"));
    EXPECT_FALSE(fight.Active(3));
}

TEST(FightScenario, TheTimerRunsOutAndHealthSharesDecide) {
    FightApp fight(2);
    fight.SetFighter(0, "HP", fight.Fighter(0, "TotalHP").get<int>() / 2);
    for (int i = 1; i < 6; ++i) fight.SetFighter(i, "HP", fight.Fighter(i, "TotalHP").get<int>() / 2 - 1);
    fight.Send({{"cmd", "set"}, {"name", "TimeCount"}, {"component", "TimeCount"}, {"field", "timeCount"}, {"value", 0.5}});
    fight.Send({{"cmd", "seconds"}, {"s", 1}});
    EXPECT_FALSE(fight.Gm("isGameEnd").get<bool>()) << "0:00 lasts until a second past zero";
    fight.Send({{"cmd", "seconds"}, {"s", 1}});
    EXPECT_TRUE(fight.Gm("isGameEnd").get<bool>());
    EXPECT_TRUE(fight.Gm("isWin").get<bool>());
    EXPECT_EQ(fight.Send({{"cmd", "get"}, {"name", "TimeCount"}, {"component", "TimeCount"}, {"field", "text"}})["value"], "0:00");
}

// The on-screen stick and the keyboard walk the player's fighter alike, through real input events.
TEST(FightScenario, DraggingTheOnScreenStickOrHoldingAKeyWalksTheFighter) {
    FightApp fight(1);
    auto rootXZ = [&] {
        json p = fight.Get("Fighter_0/Vek_Root", "Transform", "position");
        return std::pair<float, float>(p[0].get<float>(), p[2].get<float>());
    };
    auto walked = [&](auto start) {
        auto [x0, z0] = start;
        auto [x1, z1] = rootXZ();
        return std::hypot(x1 - x0, z1 - z0);
    };
    auto start = rootXZ();
    // The stick's area is the lower left of the screen (pixels from the top left).
    fight.Send({{"cmd", "touch"}, {"action", "down"}, {"x", 220}, {"y", 560}});
    fight.Frames(2);
    fight.Send({{"cmd", "touch"}, {"action", "move"}, {"x", 220}, {"y", 420}});
    fight.Frames(2);
    EXPECT_TRUE(fight.Send({{"cmd", "get"}, {"name", "InputManager"}, {"component", "InputManager"}, {"field", "isMoving"}})["value"]
                    .get<bool>());
    fight.Send({{"cmd", "seconds"}, {"s", 1}});
    fight.Send({{"cmd", "touch"}, {"action", "up"}, {"x", 220}, {"y", 420}});
    fight.Frames(2);
    EXPECT_GT(walked(start), 1.5f) << "a second of stick walks the fighter";

    start = rootXZ();
    fight.Send({{"cmd", "key"}, {"key", "d"}, {"action", "down"}});
    fight.Send({{"cmd", "seconds"}, {"s", 1}});
    fight.Send({{"cmd", "key"}, {"key", "d"}, {"action", "up"}});
    fight.Frames(2);
    EXPECT_GT(walked(start), 1.5f) << "a second of D walks the fighter";
}

// Knocked-out opponents have no health left, but a knocked-out player does not win the timer on a tie.
TEST(FightScenario, AKnockedOutPlayerLosesWhenTheTimerRunsOut) {
    FightApp fight(1);
    for (int i = 2; i < 6; ++i) fight.Damage(i, 1, 100000);
    fight.Damage(0, -1, 100000);  // no attacker: in the opening an opponent's blow takes a quarter at most
    fight.Damage(1, -1, 100000);
    fight.Send({{"cmd", "set"}, {"name", "TimeCount"}, {"component", "TimeCount"}, {"field", "timeCount"}, {"value", 0.5}});
    fight.Send({{"cmd", "seconds"}, {"s", 2}});
    EXPECT_TRUE(fight.Gm("isGameEnd").get<bool>());
    EXPECT_FALSE(fight.Gm("isWin").get<bool>());
}
