#include <gtest/gtest.h>

#include "support/AppProcess.h"

using nlohmann::json;
using testsupport::AppProcess;
using testsupport::TempDir;

namespace {

json Position(AppProcess& app, const std::string& body) {
    json a = app.Send({{"cmd", "get"}, {"path", body + "/Root"}, {"component", "Rigidbody"}, {"field", "position"}});
    EXPECT_TRUE(a["ok"].get<bool>()) << a.dump();
    return a["value"];
}

float Travel(const json& from, const json& to) {
    float dx = to[0].get<float>() - from[0].get<float>(), dz = to[2].get<float>() - from[2].get<float>();
    return std::sqrt(dx * dx + dz * dz);
}

bool HelpShown(AppProcess& app) {
    json a = app.Send({{"cmd", "find"}, {"path", "PlaygroundControls/Help"}});
    return a.value("active", false);
}

}  // namespace

// The playground played as a person would: the keyboard walks the red body and only it, a finger
// on the on-screen stick and a controller-style stick walk the green one, the punch button
// punches, the help overlay opens and closes, and Back returns to the main page's scene.
TEST(PlaygroundDriver, KeysDriveOneBodyAndTouchesTheOther) {
    TempDir dir;
    AppProcess app(dir.path(), {"--scene", "Playground"});
    app.Send({{"cmd", "frames"}, {"n", 60}});
    ASSERT_EQ(app.Send({{"cmd", "scene"}})["scene"], "Playground");
    app.Send({{"cmd", "seconds"}, {"s", 0.5}});

    json player = Position(app, "Player"), vek = Position(app, "Vek");
    app.Send({{"cmd", "key"}, {"key", "w"}, {"action", "down"}});
    app.Send({{"cmd", "seconds"}, {"s", 1.5}});
    app.Send({{"cmd", "key"}, {"key", "w"}, {"action", "up"}});
    EXPECT_GT(Travel(player, Position(app, "Player")), 3);
    EXPECT_LT(Travel(vek, Position(app, "Vek")), 0.5) << "the keyboard moved the other body too";

    app.Send({{"cmd", "seconds"}, {"s", 1}});  // the keys' axis eases off
    player = Position(app, "Player");
    vek = Position(app, "Vek");
    app.Send({{"cmd", "touch"}, {"finger", 0}, {"action", "down"}, {"x", 200}, {"y", 560}});
    app.Send({{"cmd", "frames"}, {"n", 2}});
    app.Send({{"cmd", "touch"}, {"finger", 0}, {"action", "move"}, {"x", 200}, {"y", 430}});
    app.Send({{"cmd", "seconds"}, {"s", 1.5}});
    app.Send({{"cmd", "touch"}, {"finger", 0}, {"action", "up"}, {"x", 200}, {"y", 430}});
    EXPECT_GT(Travel(vek, Position(app, "Vek")), 3);
    EXPECT_LT(Travel(player, Position(app, "Player")), 0.5);
    // The camera went over to the body the finger drove.
    EXPECT_EQ(app.Send({{"cmd", "get"}, {"path", "Main Camera"}, {"component", "CameraFollow"}, {"field", "_target"}})["value"],
              "/Vek/Root");

    vek = Position(app, "Vek");
    app.Send({{"cmd", "stick"}, {"x", 1}, {"y", 0}, {"s", 1}});
    app.Send({{"cmd", "stick"}, {"x", 0}, {"y", 0}, {"s", 0.5}});
    EXPECT_GT(Position(app, "Vek")[0].get<float>() - vek[0].get<float>(), 2);

    json punch = app.Send({{"cmd", "tap"}, {"path", "PlaygroundControls/RightBottom/PunchButton"}});
    EXPECT_EQ(punch.value("hit", json()), "PlaygroundControls/RightBottom/PunchButton") << punch.dump();

    EXPECT_FALSE(HelpShown(app));
    EXPECT_TRUE(app.Send({{"cmd", "tap"}, {"path", "PlaygroundControls/HelpButton"}})["ok"].get<bool>());
    app.Send({{"cmd", "frames"}, {"n", 2}});
    EXPECT_TRUE(HelpShown(app));
    EXPECT_TRUE(app.Send({{"cmd", "tap"}, {"path", "PlaygroundControls/Help/Panel/CloseButton"}})["ok"].get<bool>());
    app.Send({{"cmd", "frames"}, {"n", 2}});
    EXPECT_FALSE(HelpShown(app));

    EXPECT_TRUE(app.Send({{"cmd", "tap"}, {"path", "PlaygroundControls/BackButton"}})["ok"].get<bool>());
    app.Send({{"cmd", "frames"}, {"n", 30}});
    EXPECT_EQ(app.Send({{"cmd", "scene"}})["scene"], "Launcher");
    // The keyboard drives the fighters' stick again once the playground is gone.
    EXPECT_EQ(app.Send({{"cmd", "get"}, {"path", "InputManager"}, {"component", "InputManager"}, {"field", "keyboardDrivesStick"}})["value"],
              true);
    EXPECT_EQ(app.Quit(), 0);
}

// From the main page, as a player past the tutorial gets there: the Playground button opens the
// playground and its Back button comes home.
TEST(PlaygroundDriver, TheMainPageLeadsThereAndBack) {
    TempDir dir;
    AppProcess app(testsupport::PastTutorialSave(dir));
    app.Send({{"cmd", "frames"}, {"n", 90}});
    ASSERT_EQ(app.Send({{"cmd", "scene"}})["scene"], "Launcher");
    json tap = app.Send({{"cmd", "tap"}, {"path", "UIManager/100/main_ui(Clone)/playground_btn"}});
    ASSERT_TRUE(tap["ok"].get<bool>()) << tap.dump();
    app.Send({{"cmd", "frames"}, {"n", 30}});
    EXPECT_EQ(app.Send({{"cmd", "scene"}})["scene"], "Playground");
    // The game's settings page opens over the playground and closes back to it.
    EXPECT_TRUE(app.Send({{"cmd", "tap"}, {"path", "PlaygroundControls/SettingsButton"}})["ok"].get<bool>());
    app.Send({{"cmd", "frames"}, {"n", 10}});
    json settings = app.Send({{"cmd", "find"}, {"name", "settings_ui(Clone)"}});
    EXPECT_TRUE(settings.value("active", false)) << settings.dump();
    EXPECT_TRUE(app.Send({{"cmd", "tap"}, {"path", settings.value("path", std::string()) + "/panel/close_btn"}})["ok"].get<bool>());
    app.Send({{"cmd", "frames"}, {"n", 10}});
    EXPECT_FALSE(app.Send({{"cmd", "find"}, {"name", "settings_ui(Clone)"}}).value("active", false));
    EXPECT_TRUE(app.Send({{"cmd", "tap"}, {"path", "PlaygroundControls/BackButton"}})["ok"].get<bool>());
    app.Send({{"cmd", "frames"}, {"n", 30}});
    EXPECT_EQ(app.Send({{"cmd", "scene"}})["scene"], "Launcher");
    EXPECT_EQ(app.Quit(), 0);
}
