#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/AppProcess.h"

// The real game saving as fast as it can, killed at random moments: every start after a kill finds
// a whole save file holding one of the records it wrote, never a truncated or empty one.
TEST(KillDuringSave, EveryKillLeavesAWholeSaveFromOneOfTheWrites) {
    testsupport::TempDir folder;
    const std::filesystem::path script = folder.path() / "saves.jsonl";
    {
        std::ofstream out(script);
        for (int coin = 1; coin <= 3000; ++coin)
            out << R"({"cmd":"set","component":"GameData","field":"data","value":{"coin":)" << coin << "}}\n"
                << R"({"cmd":"call","component":"GameData","method":"Save","args":[]})" << "\n";
    }
    const std::filesystem::path data = folder.path() / "data";
    const std::filesystem::path save = data / "UserData.dat";
    std::mt19937 random(20261225);  // drawn once; the kill moments are spread over boot and saving
    std::uniform_int_distribution<int> killAfterMs(20, 180);
    constexpr int kKills = 120;
    int killedWhileSaving = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const double seconds = killAfterMs(random) / 1000.0;
        std::ostringstream command;
        command << "SDL_AUDIODRIVER=dummy timeout -s KILL " << seconds << " " << KNOCKABOUT_APP << " --headless --assets "
                << KNOCKABOUT_ASSETS << " --data-dir " << data.string() << " --log-level off --script " << script.string()
                << " > /dev/null 2>&1";
        std::system(command.str().c_str());
        if (!std::filesystem::exists(save)) continue;  // killed before the first save
        std::ifstream in(save);
        std::stringstream text;
        text << in.rdbuf();
        SCOPED_TRACE("kill " + std::to_string(kill) + " after " + std::to_string(seconds) + " s: " + text.str().substr(0, 80));
        nlohmann::json record = nlohmann::json::parse(text.str(), nullptr, false);
        ASSERT_TRUE(record.is_object());
        ASSERT_TRUE(record["coin"].is_number_integer());
        const int coin = record["coin"].get<int>();
        EXPECT_GE(coin, 1);
        EXPECT_LE(coin, 3000);
        ++killedWhileSaving;
        std::filesystem::remove(save);  // the next run starts from defaults again
    }
    std::printf("%d kills, %d of them after saves had begun\n", kKills, killedWhileSaving);
    EXPECT_GT(killedWhileSaving, kKills / 4) << "most kills should land while the game is saving";
}
