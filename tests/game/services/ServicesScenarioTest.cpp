/*
 * Drives one run of the game through JSON commands and checks the state each answer reports. The
 * steps build on each other: the boot, an interstitial, a rewarded ad, then the log lines and,
 * after the game has quit, the file it left behind.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/AppProcess.h"

using nlohmann::json;
using testsupport::AppProcess;
using testsupport::TempDir;

// The real game: music and effects after the boot, an interstitial on demand closed by a real tap
// on its close button, and the attribution log in the data folder.
TEST(ServicesScenario, BootStartsTheMusicAndAdsShowAboveEverythingUntilClosed) {
    // Declared before the app, so it is destroyed after it and the folder outlives the process
    // using it.
    TempDir dir;
    AppProcess app(dir.path());
    // Steps 10 frames at a time, at most 600, until the scene is "Launcher"; a boot that never
    // gets there shows up in the checks below.
    for (int i = 0; i < 60 && app.Send({{"cmd", "scene"}})["scene"] != "Launcher"; ++i) app.Send({{"cmd", "frames"}, {"n", 10}});
    app.Send({{"cmd", "seconds"}, {"s", 1.5}});  // the first ads load

    json sound = app.Send({{"cmd", "get"}, {"component", "SoundManager"}})["value"];
    EXPECT_EQ(sound["bgmClip"], "BGM_main");
    EXPECT_TRUE(sound["bgmPlaying"].get<bool>());
    EXPECT_EQ(app.Send({{"cmd", "get"}, {"component", "MgrMusic"}, {"field", "clips"}})["value"].size(), 13u);

    EXPECT_TRUE(app.Send({{"cmd", "call"}, {"component", "ADManager"}, {"method", "ShowInterAd"}})["ok"].get<bool>());
    EXPECT_EQ(app.Send({{"cmd", "ad"}})["showing"], "interstitial");
    json tap = app.Send({{"cmd", "tap"}, {"path", "AdProvider/Fullscreen/CloseButton"}});
    EXPECT_TRUE(tap["ok"].get<bool>()) << tap.dump();
    app.Send({{"cmd", "frames"}, {"n", 2}});
    // Comparing with nullptr matches a JSON null, meaning no ad is showing.
    EXPECT_EQ(app.Send({{"cmd", "ad"}})["showing"], nullptr);
    EXPECT_TRUE(app.Send({{"cmd", "find"}, {"path", "AdProvider/Banner"}})["active"].get<bool>());

    EXPECT_TRUE(app.Send({{"cmd", "ad"}, {"action", "show"}})["ok"].get<bool>());
    EXPECT_EQ(app.Send({{"cmd", "ad"}, {"action", "finish"}})["rewardEarned"], true);
    app.Send({{"cmd", "tap"}, {"path", "AdProvider/Fullscreen/CloseButton"}});
    app.Send({{"cmd", "frames"}, {"n", 2}});
    json log = app.Send({{"cmd", "log"}, {"since", 0}})["lines"];
    EXPECT_NE(log.dump().find("广告被关闭"), std::string::npos);
    EXPECT_EQ(app.Quit(), 0);

    std::ifstream attribution(dir.path() / "attribution.jsonl");
    std::string first;
    // The log holds one JSON object per line, so the first line parses by itself as the earliest
    // event.
    std::getline(attribution, first);
    EXPECT_EQ(json::parse(first)["event"], "Had");
}
