/*
 * Runs the app as a separate process and steers it with JSON commands: it loads the body lab,
 * reads the fighter's root body at rest, lets the body go limp and checks the exit code.
 */
#include <gtest/gtest.h>

#include "support/AppProcess.h"

using nlohmann::json;
using testsupport::AppProcess;
using testsupport::TempDir;

TEST(BodyLabDriver, LoadsTheLabAndReadsBodies) {
    TempDir dir;
    AppProcess app(dir.path(), {"--scene", "BodyLab"});
    app.Send({{"cmd", "frames"}, {"n", 60}});  // boot and the asset download take a few dozen frames
    EXPECT_EQ(app.Send({{"cmd", "scene"}})["scene"], "BodyLab");
    app.Send({{"cmd", "seconds"}, {"s", 1}});
    // A failed reply is recorded with its full text, but the value is returned all the same, so
    // the test goes on.
    auto read = [&](const char* field) {
        json a = app.Send({{"cmd", "get"}, {"path", "Fighter/Vek_Root"}, {"component", "Rigidbody"}, {"field", field}});
        EXPECT_TRUE(a["ok"].get<bool>()) << a.dump();
        return a["value"];
    };
    json position = read("position"), rotation = read("rotation"), velocity = read("velocity");
    ASSERT_EQ(position.size(), 3u);
    // After a second of standing, the root is about 0.95 m up with almost no vertical speed.
    EXPECT_NEAR(position[1].get<float>(), 0.95f, 0.05f);
    EXPECT_EQ(rotation.size(), 4u);
    EXPECT_NEAR(velocity[1].get<float>(), 0, 0.05f);
    // The driver's load works by name too, and the body lab comes back fresh.
    EXPECT_TRUE(app.Send({{"cmd", "load"}, {"scene", "BodyLab"}})["ok"].get<bool>());
    // With its drives off the body cannot hold itself up, so within 3 s the root sinks from about
    // 0.95 m to below 0.5 m.
    json limp = app.Send({{"cmd", "call"}, {"path", "Fighter"}, {"component", "FighterBody"}, {"method", "ActivateRagdoll"},
                          {"args", {"DriveOff"}}});
    EXPECT_TRUE(limp["ok"].get<bool>()) << limp.dump();
    app.Send({{"cmd", "seconds"}, {"s", 3}});
    EXPECT_LT(read("position")[1].get<float>(), 0.5f);
    EXPECT_EQ(app.Quit(), 0);
}
