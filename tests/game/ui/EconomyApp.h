#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "support/AppProcess.h"

// The real game started on a crafted save (of a player past the tutorial, unless it says
// otherwise) at a fixed local time, played by taps through the automation driver, for the economy
// pages' scenarios. The pages speak Chinese unless told otherwise, so the scenarios read the
// texts the game's design quotes.
class EconomyApp {
public:
    // 10:00 on 5 March 2024; the save's lastDate is that day, so no day roll-over happens.
    static constexpr const char* kClock = "2024-03-05T10:00:00";
    static constexpr int kToday = 2024305;

    EconomyApp(nlohmann::json save, std::vector<std::string> args = {}, const char* language = "zh") {
        if (!save.contains("lastDate")) save["lastDate"] = kToday;
        std::ofstream(dir.path() / "prefs.json") << nlohmann::json{{"language", language}}.dump();
        args.insert(args.begin(), {"--clock", kClock});
        app = std::make_unique<testsupport::AppProcess>(testsupport::PastTutorialSave(dir, save), args);
        // Up to the main page, or into the fight that --fight asks for.
        auto started = [&] {
            std::string scene = app->Send({{"cmd", "scene"}})["scene"];
            return scene == "Launcher" || scene.rfind("Level_", 0) == 0;
        };
        for (int i = 0; i < 60 && !started(); ++i) app->Send({{"cmd", "frames"}, {"n", 10}});
        Seconds(1.5);  // the first ads load
    }

    nlohmann::json Send(const nlohmann::json& c) { return app->Send(c); }
    void Frames(int n) { Send({{"cmd", "frames"}, {"n", n}}); }
    void Seconds(double s) { Send({{"cmd", "seconds"}, {"s", s}}); }
    // Taps the element and lets the frame that follows run; fails the test when the tap hits
    // something else.
    void Tap(const std::string& path) {
        nlohmann::json answer = Send({{"cmd", "tap"}, {"path", path}});
        EXPECT_EQ(answer.value("clicked", nlohmann::json()), path) << answer.dump();
        Frames(2);
    }
    // Opens an economy page the player's way: by its button on the main page.
    void Open(const std::string& page) {
        static const std::map<std::string, std::string> buttons = {
            {"shop", "shop_btn"},      {"upgrade", "powerup_btn"},     {"onlinerewards", "OnlineRewards"},
            {"luckydraw", "LuckyDrawBtn"}, {"dailytask", "TaskBtn"}, {"signin", "SignInBtn"},
            {"adgetgold", "WheelBtn"}, {"select", "play_btn"},
        };
        auto button = buttons.find(page);
        ASSERT_NE(button, buttons.end()) << "no main-page button opens " << page;
        Tap("UIManager/100/main_ui(Clone)/" + button->second);
        Seconds(0.5);
        EXPECT_TRUE(IsOpen(page)) << page;
    }
    // Sits through the rewarded video that is showing and closes it by its button; the next
    // video has loaded when this returns.
    void WatchVideo() {
        EXPECT_EQ(Send({{"cmd", "ad"}})["showing"], "rewarded");
        Seconds(5.5);
        Tap("AdProvider/Fullscreen/CloseButton");
        Seconds(1.2);
    }
    nlohmann::json Record() { return Send({{"cmd", "save"}})["record"]; }
    nlohmann::json OpenPages() { return Send({{"cmd", "get"}, {"component", "UIManager"}, {"field", "openPages"}})["value"]; }
    bool IsOpen(const std::string& page) {
        for (const auto& p : OpenPages())
            if (p == page) return true;
        return false;
    }
    bool Active(const std::string& path) { return Send({{"cmd", "find"}, {"path", path}}).value("active", false); }
    std::string Text(const std::string& path) {
        return Send({{"cmd", "get"}, {"path", path}, {"component", "Text"}, {"field", "text"}}).value("value", "");
    }
    std::string Scene() { return Send({{"cmd", "scene"}})["scene"]; }
    // Lets the game run until `done` holds; false after `seconds` of game time.
    template <class Done>
    bool Until(Done done, double seconds) {
        for (double t = 0; t < seconds && !done(); t += 0.25) Seconds(0.25);
        return done();
    }
    // Once the fight's countdown is over, the player's fighter knocks the five opponents out (the
    // driver deals the blows in his name).
    void KnockOutOpponents() {
        ASSERT_TRUE(Until([&] { return Send({{"cmd", "get"}, {"path", "GM"}, {"component", "GM"}, {"field", "countDownOver"}})["value"] == true; }, 20));
        for (int i = 1; i < 6; ++i)
            Send({{"cmd", "call"}, {"name", "Fighter_" + std::to_string(i)}, {"component", "PlayerCtrl"},
                  {"method", "OnDamage"}, {"args", {"Fighter_0", 0, 100000}}});
    }
    // The results page's continue button, back to the main page of the next level; an
    // interstitial the main page shows is closed by its button.
    void ContinueToMainPage() {
        Tap("UIManager/200/SettleUI(Clone)/continue_btn");
        ASSERT_TRUE(Until([&] { return Scene() == "Launcher" && Active("UIManager/100/main_ui(Clone)/play_btn"); }, 20));
        Seconds(1.5);
        if (!Send({{"cmd", "ad"}})["showing"].is_null()) Tap("AdProvider/Fullscreen/CloseButton");
    }
    // The save file as it is on disk now.
    nlohmann::json SavedFile() {
        std::ifstream in(dir.path() / "UserData.dat");
        return nlohmann::json::parse(in);
    }
    int Quit() { return app->Quit(); }

    testsupport::TempDir dir;
    std::unique_ptr<testsupport::AppProcess> app;
};
