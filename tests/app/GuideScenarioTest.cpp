#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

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
    int Step() { return Record()["guideCount"].get<int>(); }
    json StoredFile(const std::filesystem::path& dir) {
        std::ifstream in(dir / "UserData.dat");
        return json::parse(in, nullptr, false);
    }
};

}  // namespace

// A new player's first start, by taps only: the guide over the main page, the tutorial fight with
// its four steps, the opponent beaten, the free doubled reward over the results page, and the
// opponents of the next fight at their real strength.
TEST(GuideScenario, ANewPlayerTapsThroughTheTutorialAndTheNextFightIsReal) {
    TempDir dir;
    AppProcess app(dir.path());
    Player p{app};
    ASSERT_TRUE(p.Until([&] { return p.Scene() == "Launcher"; }, 60, 0.2));
    ASSERT_TRUE(p.Until([&] { return p.Shows(std::string(kGuide) + "/play_btn"); }, 3)) << "the guide over the main page";
    EXPECT_EQ(p.Step(), 0);

    p.Tap(std::string(kGuide) + "/play_btn");
    ASSERT_TRUE(p.Until([&] { return p.Scene() == "Guide"; }, 30)) << "matchmaking leads to the tutorial's fight";
    ASSERT_TRUE(p.Until([&] { return p.Shows(std::string(kGuide) + "/MoveStick"); }, 10)) << "step 1 once the countdown ends";
    EXPECT_EQ(p.Step(), 1);
    p.Tap(std::string(kGuide) + "/MoveStick");
    ASSERT_TRUE(p.Until([&] { return p.Shows(std::string(kGuide) + "/AttackButton"); }, 3));
    p.Tap(std::string(kGuide) + "/AttackButton");
    ASSERT_TRUE(p.Until([&] { return p.Shows(std::string(kGuide) + "/JumpButton"); }, 3));
    p.Tap(std::string(kGuide) + "/JumpButton");
    // The kick may already have floored the opponent; the guide moves on to the results then.
    bool fightLeft = p.Until([&] { return p.Shows(std::string(kGuide) + "/OK"); }, 3);
    if (fightLeft) p.Tap(std::string(kGuide) + "/OK");

    // Beat the opponent: walk at him and punch through the real attack button.
    const std::string attack = "UIManager/200/control_ui(Clone)/RightBottom/AttackButton";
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
        if (p.Shows(attack)) p.Send({{"cmd", "tap"}, {"path", attack}});
        // Walking over him once he is down picks him up: the grab button throws him.
        if (p.Shows(grab)) p.Send({{"cmd", "tap"}, {"path", grab}});
        return false;
    }, 90, 0.4);
    p.Send({{"cmd", "stick"}, {"x", 0}, {"y", 0}});
    ASSERT_TRUE(ended) << "the opponent goes down and the round ends";
    EXPECT_TRUE(p.Get("GM", "GM", "isWin").get<bool>());

    // Level 0 opens the bonus-gold page first; the guide waits for the results page.
    const std::string noBonus = "UIManager/300/GetGold_ui(Clone)/panel/NoBtn";
    p.Until([&] { return p.Shows(noBonus) || p.Shows(std::string(kGuide) + "/ad_btn"); }, 6);
    if (p.Shows(noBonus)) p.Tap(noBonus);
    ASSERT_TRUE(p.Until([&] { return p.Shows(std::string(kGuide) + "/ad_btn"); }, 4))
        << "step 5 over the results; " << p.Scene() << " " << p.Send({{"cmd", "get"}, {"component", "UIManager"}, {"field", "openPages"}}).dump()
        << " step " << p.Step();
    int coins = p.Record()["coin"].get<int>();
    p.Tap(std::string(kGuide) + "/ad_btn");
    EXPECT_EQ(p.Record()["coin"].get<int>(), coins + 40) << "the free doubled reward, without an advertisement";
    ASSERT_TRUE(p.Until([&] { return p.Scene() == "Launcher"; }, 10));
    p.Send({{"cmd", "frames"}, {"n", 10}});
    EXPECT_FALSE(p.Shows(kGuide)) << "the tutorial is over";
    json stored = p.StoredFile(dir.path());
    EXPECT_EQ(stored["guideIsOk"], true);
    EXPECT_EQ(stored["coin"], coins + 40);
    EXPECT_EQ(p.Record()["level"], 1);

    // The next fight: the opponents hit with their table damage. The main page's interstitial
    // and the selection offer come first when they are due.
    p.Send({{"cmd", "seconds"}, {"s", 1.5}});
    if (!p.Send({{"cmd", "ad"}})["showing"].is_null()) p.Tap("AdProvider/Fullscreen/CloseButton");
    p.Tap("UIManager/100/main_ui(Clone)/play_btn");
    p.Send({{"cmd", "frames"}, {"n", 5}});
    if (p.Shows("UIManager/300/select_ui(Clone)/panel/StartBtn")) p.Tap("UIManager/300/select_ui(Clone)/panel/StartBtn");
    ASSERT_TRUE(p.Until([&] { return p.Scene().rfind("Level_", 0) == 0; }, 30)) << "an arena, not the tutorial";
    ASSERT_TRUE(p.Until([&] { return p.Get("GM", "GM", "countDownOver").get<bool>(); }, 10));
    EXPECT_GT(p.Get("Fighter_1", "PlayerCtrl", "DamageHand").get<int>(), 1);
    EXPECT_EQ(app.Quit(), 0);
}
