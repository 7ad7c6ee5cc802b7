/*
 * Boots the real game against a local HTTP server that can be told to fail one asset, and checks
 * how the loader restarts, reports and caches. BootAgainst steps the process frame by frame,
 * samples the loading page and then counts finished lists from the log. The tests compare those
 * samples with the server's count of answers per status.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "support/AppProcess.h"
#include "tests/engine/assets/LoopbackServer.h"

using nlohmann::json;
using testsupport::AppProcess;
using testsupport::TempDir;

namespace {

// The same path keys both the planned failures and the server's request counts.
const std::string kFlakyFile = "MyGame/Textures/UI/common/coin.png";

// The real game booting against a loopback HTTP root that serves the bundled assets.
struct Boot {
    std::vector<float> percents;  // the loading page's progress, frame by frame
    std::vector<std::string> errors;  // its error line, frame by frame
    std::string scene;
    int listsLoaded = 0;  // "加载": one per finished list
    int completed = 0;    // "加载完成"
};

Boot BootAgainst(const LoopbackServer& server, const TempDir& dir) {
    // The address has to be in the environment when the process starts, and it is removed right
    // after so that nothing started later picks it up.
    setenv("KNOCKABOUT_ASSET_URL", server.Url().c_str(), 1);
    AppProcess app(dir.path());
    unsetenv("KNOCKABOUT_ASSET_URL");
    Boot boot;
    // The limit is wall time because the downloads take real time. When it runs out, scene is not
    // "Launcher" and the caller's check fails.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (boot.scene != "Launcher" && std::chrono::steady_clock::now() < deadline) {
        app.Send({{"cmd", "frames"}, {"n", 1}});
        boot.scene = app.Send({{"cmd", "scene"}})["scene"];
        if (boot.scene != "Loading") continue;
        json page = {{"cmd", "get"}, {"path", "LoadingUI"}, {"component", "LoadingUI"}};
        page["field"] = "percent";
        boot.percents.push_back(app.Send(page)["value"].get<float>());
        json error = {{"cmd", "get"}, {"path", "LoadingUI/error_text"}, {"component", "Text"}, {"field", "text"}};
        boot.errors.push_back(app.Send(error)["value"].get<std::string>());
    }
    json log = app.Send({{"cmd", "log"}, {"since", 0}});
    for (const json& line : log["lines"]) {
        std::string text = line["text"];
        // The whole line is compared, so "加载完成" does not also count as "加载".
        boot.listsLoaded += text == "加载";
        boot.completed += text == "加载完成";
    }
    EXPECT_EQ(app.Quit(), 0);
    return boot;
}

}  // namespace

TEST(LoadingScenario, AGroupFailingOnceRestartsTheListOnceThenTheCacheServesTheNextStart) {
    LoopbackServer server(KNOCKABOUT_ASSETS);
    // One refused request spoils one list, so the first boot finishes two lists: the failed one
    // and its full repeat.
    server.FailNext(kFlakyFile, 1);
    TempDir dir;
    Boot first = BootAgainst(server, dir);
    EXPECT_EQ(first.scene, "Launcher");
    EXPECT_EQ(first.listsLoaded, 2);
    EXPECT_EQ(first.completed, 1);
    EXPECT_EQ(server.Count(kFlakyFile, 503), 1);
    EXPECT_EQ(server.Count(kFlakyFile, 200), 1);
    // The bar fills, goes back towards 0% with the new list, and fills again; the launcher
    // follows in the frame the list finishes, so the last sample is just short of full.
    int restarts = 0, steps = 0;
    // Neighbouring samples are compared: 0.3, 0.6, 0.1, 0.5 would give one restart and two steps.
    // Equal samples count as neither.
    for (std::size_t i = 1; i < first.percents.size(); ++i) {
        restarts += first.percents[i] < first.percents[i - 1];
        steps += first.percents[i] > first.percents[i - 1];
    }
    EXPECT_EQ(restarts, 1);
    EXPECT_GE(steps, 2);
    ASSERT_FALSE(first.percents.empty());
    EXPECT_GT(first.percents.back(), 0.9f);
    for (const std::string& e : first.errors) EXPECT_EQ(e, "") << "one failure is not worth an error line";

    // Same server and same data folder: the counts go on from the first boot, so a 200 count still
    // at 1 and one 304 mean that the file came from the cache.
    Boot second = BootAgainst(server, dir);
    EXPECT_EQ(second.scene, "Launcher");
    EXPECT_EQ(second.listsLoaded, 1);
    EXPECT_EQ(server.Count(kFlakyFile, 200), 1);
    EXPECT_EQ(server.Count(kFlakyFile, 304), 1);
}

TEST(LoadingScenario, RepeatedFailuresShowAnErrorLineAndRetryingGoesOn) {
    LoopbackServer server(KNOCKABOUT_ASSETS);
    // Three refusals spoil three lists and the fourth goes through, hence listsLoaded 4.
    server.FailNext(kFlakyFile, 3);
    TempDir dir;
    Boot boot = BootAgainst(server, dir);
    EXPECT_EQ(boot.scene, "Launcher");
    EXPECT_EQ(boot.listsLoaded, 4);
    ASSERT_FALSE(boot.errors.empty());
    // There is one entry per frame, so this counts frames with an error line showing, not separate
    // errors.
    std::size_t shown = 0;
    for (const std::string& e : boot.errors) shown += !e.empty();
    EXPECT_GT(shown, 0u);
    auto line = std::find_if(boot.errors.begin(), boot.errors.end(), [](const std::string& e) { return !e.empty(); });
    EXPECT_NE(line->find("ui: "), std::string::npos) << *line;
    EXPECT_NE(line->find("503"), std::string::npos) << *line;
}
