/*
 * Starts the game as a separate process without a window and drives it with JSON commands, each
 * answered with JSON. Screenshots are taken both at a frame named on the command line and by
 * command, and then looked for on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/gfx/Image.h"
#include "support/AppProcess.h"

using nlohmann::json;
using testsupport::AppProcess;
using testsupport::TempDir;

TEST(ScreenshotScenario, HeadlessGameWritesScreenshotsAtFramesAndOnRequest) {
    TempDir dir;
    auto atFrame = (dir.path() / "frame3.png").string();
    AppProcess app(dir.path(), {"--size", "640x360", "--screenshot", atFrame, "--at-frame", "3"});
    // Two frames stop short of frame 3, so no file may exist yet; the next two run frames 3 and 4.
    app.Send({{"cmd", "frames"}, {"n", 2}});
    EXPECT_FALSE(std::filesystem::exists(atFrame));
    app.Send({{"cmd", "frames"}, {"n", 2}});
    auto first = engine::Image::Load(atFrame);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->width, 640);
    EXPECT_EQ(first->height, 360);

    auto onRequest = (dir.path() / "now.png").string();
    json answer = app.Send({{"cmd", "screenshot"}, {"file", onRequest}});
    EXPECT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    EXPECT_EQ(answer["width"], 640);
    EXPECT_TRUE(std::filesystem::exists(onRequest));
    // Asking for zero frames only reads the counter, still at 2 + 2 = 4.
    json frame = app.Send({{"cmd", "frames"}, {"n", 0}});
    EXPECT_EQ(frame["frame"], 4) << "a screenshot on request does not advance the game";

    // The folder is never created, so the write fails; the game answers with an error and still
    // quits with code 0.
    json bad = app.Send({{"cmd", "screenshot"}, {"file", (dir.path() / "missing" / "x.png").string()}});
    EXPECT_FALSE(bad["ok"].get<bool>());
    EXPECT_NE(bad["error"].get<std::string>().find("could not be written"), std::string::npos);
    EXPECT_EQ(app.Quit(), 0);
}
