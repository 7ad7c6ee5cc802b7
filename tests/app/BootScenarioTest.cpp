/*
 * Drives the game through JSON commands sent to an AppProcess and checks scenes, saved records and
 * data tables from the answers. Each test gives the process a temporary data folder. Starting
 * another process on the same folder acts as a restart, so whatever the second run knows of the
 * first must have come from the files left there. Time passes in the boot helper through explicit
 * frame commands.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "support/AppProcess.h"

using nlohmann::json;
using testsupport::AppProcess;
using testsupport::TempDir;

namespace {

// Boot takes as many frames as the asset download needs.
void BootToLauncher(AppProcess& app) {
    // Looks at the scene before each batch of 10 frames and gives up silently after 600 frames, so
    // a test that depends on the Launcher has to check for it itself.
    for (int i = 0; i < 60 && app.Send({{"cmd", "scene"}})["scene"] != "Launcher"; ++i)
        app.Send({{"cmd", "frames"}, {"n", 10}});
}

// The save command also returns the record, which is how these tests read the player's state.
json Record(AppProcess& app) {
    json answer = app.Send({{"cmd", "save"}});
    EXPECT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    return answer["record"];
}

// Starts the game at a local time, lets it boot, saves through a focus loss and quits.
json RunDay(const TempDir& dir, const std::string& clock) {
    // The process lives only as long as this call, so the next RunDay on the same folder has to
    // load what this one stored.
    AppProcess app(dir.path(), {"--clock", clock});
    BootToLauncher(app);
    app.Send({{"cmd", "focus"}, {"gained", false}});
    json record = Record(app);
    EXPECT_EQ(app.Quit(), 0);
    return record;
}

}  // namespace

TEST(BootScenario, BootsThroughLoadingToLauncher) {
    TempDir dir;
    AppProcess app(dir.path());
    // Asked before any frames command, while the first scene is still current.
    json log0 = app.Send({{"cmd", "scene"}});
    EXPECT_EQ(log0["scene"], "Startup");
    BootToLauncher(app);
    EXPECT_EQ(app.Send({{"cmd", "scene"}})["scene"], "Launcher");
    // The log is read from its start because the polling above, 10 frames apart, could step right
    // over the Loading scene.
    json lines = app.Send({{"cmd", "log"}, {"since", 0}})["lines"];
    std::vector<std::string> scenes;
    for (const json& l : lines) {
        std::string text = l["text"].get<std::string>();
        // rfind at position 0 is a starts-with test, and the prefix is 14 characters long, so
        // substr(14) leaves the scene name.
        if (text.rfind("Scene loaded: ", 0) == 0) scenes.push_back(text.substr(14));
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"Startup", "Loading", "Launcher"}));
    app.Send({{"cmd", "frames"}, {"n", 2}});
    // A new player sees the tutorial guide over the main page.
    EXPECT_EQ(app.Send({{"cmd", "get"}, {"component", "UIManager"}, {"field", "openPages"}})["value"], json::array({"main", "guide"}));
    EXPECT_TRUE(app.Send({{"cmd", "find"}, {"path", "UIManager/100/main_ui(Clone)"}})["exists"].get<bool>());
    json gm = app.Send({{"cmd", "find"}, {"name", "GM"}});
    EXPECT_TRUE(gm["exists"].get<bool>());
    EXPECT_EQ(gm["path"], "GM");
    EXPECT_EQ(app.Send({{"cmd", "get"}, {"path", "GM"}, {"component", "GM"}, {"field", "maxPlayer"}})["value"], 6);
    // Bad commands answer with an error and the game carries on.
    EXPECT_FALSE(app.Send({{"cmd", "no-such"}})["ok"].get<bool>());
    // Even input that is not JSON must get an answer that parses, or this line throws.
    EXPECT_FALSE(json::parse(app.SendRaw("not json"))["ok"].get<bool>());
    EXPECT_FALSE(app.Send({{"cmd", "get"}, {"path", "Nope"}, {"component", "GM"}})["ok"].get<bool>());
    EXPECT_TRUE(app.Send({{"cmd", "scene"}})["ok"].get<bool>());
    EXPECT_EQ(app.Quit(), 0);
}

TEST(BootScenario, DateRollOverAcrossDayMonthAndYear) {
    // lastDate joins year, month and two-digit day, with no zero before the month: 2024-01-31
    // gives 2024131 and 2024-02-01 gives 2024201. Keys therefore cannot be subtracted to count
    // days, nor compared for order: 2025101 follows 20241231. In these steps signIn has its first
    // signInNumber entries set.
    struct Step {
        const char* clock;
        int lastDate;
        int signInNumber;
        std::vector<int> signIn;
    };
    const std::vector<Step> month = {
        {"2024-01-30T09:00:00", 2024130, 1, {1, 0, 0, 0, 0, 0, 0}},  // first start ever
        {"2024-01-30T21:00:00", 2024130, 1, {1, 0, 0, 0, 0, 0, 0}},  // same day: nothing rolls over
        {"2024-01-31T09:00:00", 2024131, 2, {1, 1, 0, 0, 0, 0, 0}},  // next day within the month
        {"2024-02-01T09:00:00", 2024201, 3, {1, 1, 1, 0, 0, 0, 0}},  // month change: one real day, though the keys differ by 70
    };
    const std::vector<Step> year = {
        {"2024-12-31T09:00:00", 20241231, 1, {1, 0, 0, 0, 0, 0, 0}},
        {"2025-01-01T09:00:00", 2025101, 2, {1, 1, 0, 0, 0, 0, 0}},  // the key shrinks: one real day
        {"2025-01-02T09:00:00", 2025102, 3, {1, 1, 1, 0, 0, 0, 0}},
    };
    for (const auto& steps : {month, year}) {
        // A folder for each list makes its first step a new player's first start, while the steps
        // within a list share their save.
        TempDir dir;
        float online = -1;
        for (const Step& s : steps) {
            json r = RunDay(dir, s.clock);
            EXPECT_EQ(r["lastDate"], s.lastDate) << s.clock;
            EXPECT_EQ(r["signInNumber"], s.signInNumber) << s.clock;
            EXPECT_EQ(r["signIn"], json(s.signIn)) << s.clock;
            float tody = r["todyTime"].get<float>();
            // Only the evening step repeats the date of the step before it, so only there must
            // todyTime exceed the previous run's value.
            if (std::string(s.clock).find("T21") != std::string::npos) {
                EXPECT_GT(tody, online) << "online time continues on a same-day restart";
            }
            online = tody;
        }
    }
}

TEST(BootScenario, CraftedAndCorruptSaves) {
    TempDir dir;
    {
        // Written and closed before the process starts, so the game finds it at boot.
        std::ofstream(dir.path() / "UserData.dat") << R"({"coin":500})";
        AppProcess app(dir.path(), {"--clock", "2024-03-05T10:00:00"});
        BootToLauncher(app);
        json r = Record(app);
        EXPECT_EQ(r["coin"], 500);
        EXPECT_EQ(r["playerId"], 1);  // everything else keeps its default
        EXPECT_EQ(r["lastDate"], 2024305);
        // 500 coins cannot pay 1250, so the call returns false and must take nothing: after adding
        // 1000, the 1500 coins pay it and leave exactly 250.
        json cost = app.Send({{"cmd", "call"}, {"path", "GM"}, {"component", "GM"}, {"method", "CostCoin"}, {"args", {1250}}});
        EXPECT_EQ(cost["value"], false);
        app.Send({{"cmd", "call"}, {"path", "GM"}, {"component", "GM"}, {"method", "AddCoin"}, {"args", {1000}}});
        cost = app.Send({{"cmd", "call"}, {"path", "GM"}, {"component", "GM"}, {"method", "CostCoin"}, {"args", {1250}}});
        EXPECT_EQ(cost["value"], true);
        r = Record(app);
        EXPECT_EQ(r["coin"], 250);
        EXPECT_EQ(r["difficultyMoney"], 250);
        EXPECT_NEAR(r["difficulty"].get<float>(), 0.6f, 1e-5f);
        app.Send({{"cmd", "focus"}, {"gained", false}});
        app.Quit();
    }
    // Read after the process has quit, so this checks what reached the disk and not the value in
    // memory.
    json saved = json::parse(std::ifstream(dir.path() / "UserData.dat"));
    EXPECT_EQ(saved["coin"], 250);
    {
        // Replaces the good save with JSON that lacks its closing brace. The game must start from
        // the default 0 coins, neither salvaging the 9 nor keeping the 250.
        std::ofstream(dir.path() / "UserData.dat") << R"({"coin": 9)";
        AppProcess app(dir.path(), {"--clock", "2024-03-05T10:00:00"});
        BootToLauncher(app);
        EXPECT_EQ(Record(app)["coin"], 0);
        EXPECT_EQ(app.Send({{"cmd", "scene"}})["scene"], "Launcher");
    }
    // The unreadable save must survive unchanged as exactly one other file whose name starts with
    // UserData; the rest of the name is left open.
    int keptAside = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind("UserData", 0) == 0 && e.path().filename() != "UserData.dat") {
            ++keptAside;
            std::ifstream in(e.path());
            std::string text((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(text, R"({"coin": 9)");
        }
    EXPECT_EQ(keptAside, 1);
}

TEST(BootScenario, TablesAnswerThroughTheDriver) {
    TempDir dir;
    AppProcess app(dir.path());
    // Three frames without waiting for the Launcher: the tables have to answer this early.
    app.Send({{"cmd", "frames"}, {"n", 3}});
    struct Table {
        const char* manager;
        int first, last;
    };
    for (Table t : {Table{"Player_DataMgr", 1, 7}, Table{"Weapon_DataMgr", 1, 8}, Table{"Outfit_DataMgr", 0, 11},
                    Table{"FightMoney_DataMgr", 1, 6}, Table{"Level_sceneMgr", 1, 3}, Table{"Max_level_dataMgr", 1, 6},
                    Table{"Player_Name_DataMgr", 1, 789}}) {
        json keys = app.Send({{"cmd", "call"}, {"component", t.manager}, {"method", "Keys"}})["value"];
        // Stops the test if there is no array, since front() and back() below need one.
        ASSERT_TRUE(keys.is_array()) << t.manager;
        EXPECT_EQ(keys.front(), t.first) << t.manager;
        EXPECT_EQ(keys.back(), t.last) << t.manager;
        // Together with the first and last key, the size shows gaps: Outfit_DataMgr runs from 0 to
        // 11 and must have 12 keys.
        EXPECT_EQ(keys.size(), static_cast<std::size_t>(t.last - t.first + 1)) << t.manager;
    }
    json row = app.Send({{"cmd", "call"}, {"component", "Weapon_DataMgr"}, {"method", "GetDataById"}, {"args", {1}}});
    EXPECT_EQ(row["value"]["Id"], 1);
    EXPECT_EQ(app.Send({{"cmd", "call"}, {"component", "GM"}, {"method", "IsTaskGoods"}, {"args", {"Player", 5}}})["value"],
              true);
}
