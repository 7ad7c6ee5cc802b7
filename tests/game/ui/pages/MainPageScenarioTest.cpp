/*
 * Starts the game on a prepared save and checks the main page: the player's name and coins, the
 * fighter on the model stand and the way on to matchmaking. MainPage writes the save, starts the
 * process and waits for the launcher; the tests then send commands and compare the page and its
 * objects with the stored record. Game time is moved on with Frames, so a value that must change
 * or stand still is read before and after such a call.
 */
#include <gtest/gtest.h>

#include "support/AppProcess.h"

using nlohmann::json;
using testsupport::AppProcess;
using testsupport::TempDir;

namespace {

constexpr const char* kPage = "UIManager/100/main_ui(Clone)";

// A new player past the tutorial (its guide would cover the page), with `record`'s fields.
struct MainPage {
    explicit MainPage(json record = json::object()) : app(testsupport::PastTutorialSave(dir, std::move(record))) {
        // Waits in blocks of ten frames, at most 600 in all, then gives the page ten more to
        // settle.
        for (int i = 0; i < 60 && Send({{"cmd", "scene"}})["scene"] != "Launcher"; ++i) Frames(10);
        Frames(10);
    }
    // A refused command fails the test with both the command and the answer in the message, but
    // the test goes on.
    json Send(const json& command) {
        json answer = app.Send(command);
        EXPECT_TRUE(answer.value("ok", false)) << command.dump() << " -> " << answer.dump();
        return answer;
    }
    void Frames(int n) { Send({{"cmd", "frames"}, {"n", n}}); }
    json Get(const std::string& path, const char* component, const char* field) {
        return Send({{"cmd", "get"}, {"path", path}, {"component", component}, {"field", field}})["value"];
    }
    bool Shown(const std::string& path) {
        // Goes past Send and its check, because a missing object is a valid answer here and simply
        // means not shown.
        json found = app.Send({{"cmd", "find"}, {"path", path}});
        return found.value("exists", false) && found.value("active", false);
    }
    json Record() { return app.Send({{"cmd", "save"}})["record"]; }

    // The folder is declared before the process because the constructor writes the save into it to
    // start the process, and it must outlast the process.
    TempDir dir;
    AppProcess app;
};

}  // namespace

TEST(MainPageScenario, ShowsTheNameCoinsAndTheStoredFighterTurningInertOnTheStand) {
    MainPage main;
    std::string name = main.Get(std::string(kPage) + "/top_bar/name_panel/name_text", "Text", "text");
    EXPECT_FALSE(name.empty()) << "a new player gets a name from the table";
    // The shown name must also be the stored one, or the player would be called something else at
    // the next start.
    EXPECT_EQ(main.Record()["playerName"], name);
    EXPECT_EQ(main.Get(std::string(kPage) + "/top_bar/coin_panel/money_text", "Text", "text"), "0");

    ASSERT_TRUE(main.Shown("ModelStand/StandFighter"));
    EXPECT_EQ(main.Get("ModelStand/StandFighter", "PlayerCtrl", "playerDataID"), 1);
    EXPECT_FALSE(main.Send({{"cmd", "get"}, {"path", "ModelStand/StandFighter"}, {"component", "PlayerCtrl"}})["value"].is_null());
    // Inert: the hub never started (no health, no states), the bodies are out of the physics world.
    EXPECT_EQ(main.Get("ModelStand/StandFighter", "PlayerCtrl", "HP"), 0);
    EXPECT_EQ(main.Send({{"cmd", "get"}, {"path", "ModelStand/StandFighter/Vek_Root"}})["layer"], 5) << "drawn by the stand's camera";
    json before = main.Get("ModelStand/StandFighter/Vek_Root", "Transform", "position");
    json turnBefore = main.Get("ModelStand/StandFighter", "Transform", "forward");
    main.Frames(60);
    // Index 1 is the height. The other two are left out because the stand turns, which may move
    // the body sideways.
    EXPECT_EQ(main.Get("ModelStand/StandFighter/Vek_Root", "Transform", "position")[1], before[1]) << "no gravity on the stand";
    EXPECT_NE(main.Get("ModelStand/StandFighter", "Transform", "forward"), turnBefore) << "the stand turns";

    // Two rebuilds in one go leave one fighter: the first load is dropped.
    main.Send({{"cmd", "call"}, {"path", kPage}, {"component", "UI_Main"}, {"method", "TryOnShowModel"}, {"args", {2, -1, -1}}});
    // No frames are asked for between the two calls, so the second arrives while the first load is
    // still pending. Fighter 3, the later request, must be the one left.
    main.Send({{"cmd", "call"}, {"path", kPage}, {"component", "UI_Main"}, {"method", "TryOnShowModel"}, {"args", {3, -1, -1}}});
    main.Frames(10);
    EXPECT_EQ(main.Get("ModelStand/StandFighter", "PlayerCtrl", "playerDataID"), 3);
    EXPECT_EQ(main.Send({{"cmd", "get"}, {"path", "ModelStand"}, {"component", "Transform"}, {"field", "childCount"}})["value"], 2)
        << "the camera and one fighter";

    EXPECT_TRUE(main.Shown(std::string(kPage) + "/play_btn"));
    EXPECT_TRUE(main.Shown(std::string(kPage) + "/top_bar/settings_btn"));

    // A new save asks for the selection offer first; its start button goes on to matchmaking.
    EXPECT_EQ(main.Record()["showSelectUi"], true);
    main.Send({{"cmd", "tap"}, {"path", std::string(kPage) + "/play_btn"}});
    main.Frames(5);
    ASSERT_TRUE(main.Shown("UIManager/300/select_ui(Clone)"));
    main.Send({{"cmd", "tap"}, {"path", "UIManager/300/select_ui(Clone)/panel/StartBtn"}});
    main.Frames(5);
    EXPECT_EQ(main.Send({{"cmd", "scene"}})["scene"], "MatchScene");
}

// The stored weapon shows in the stand fighter's grip, drawn by the stand's camera and as inert as
// he is.
TEST(MainPageScenario, TheStoredWeaponShowsInTheStandFightersGrip) {
    // The weapon is listed as owned as well as chosen.
    MainPage main({{"weaponId", 1}, {"haveWeapons", {1}}});
    main.Frames(10);
    // The weapon is looked up by name, and the path in the answer then shows whose it is and which
    // hand holds it.
    json pan = main.app.Send({{"cmd", "find"}, {"name", "Weapon_Pan"}});
    ASSERT_TRUE(pan.value("exists", false)) << pan;
    const std::string path = pan["path"];
    // A match at position 0 means that the path starts with the stand fighter's.
    EXPECT_EQ(path.rfind("ModelStand/StandFighter/", 0), 0u) << path;
    EXPECT_NE(path.find("Hand_R"), std::string::npos) << "held in the right hand: " << path;
    EXPECT_EQ(main.Send({{"cmd", "get"}, {"path", path}})["layer"], 5) << "drawn by the stand's camera";
    json before = main.Get(path, "Transform", "position");
    main.Frames(30);
    EXPECT_EQ(main.Get(path, "Transform", "position")[1], before[1]) << "it does not fall: no physics on the stand";
}
