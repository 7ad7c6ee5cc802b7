#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/AppProcess.h"

namespace {

// Starts the real game on `script`, waits until it has saved once, lets it go on saving for
// `delay` and kills it. False when it never saved.
bool RunAndKillWhileSaving(const std::filesystem::path& script, const std::filesystem::path& data,
                           std::chrono::microseconds delay) {
    const std::filesystem::path save = data / "UserData.dat";
    std::vector<std::string> args = {KNOCKABOUT_APP, "--headless", "--assets", KNOCKABOUT_ASSETS, "--data-dir",
                                     data.string(), "--log-level", "off", "--script", script.string()};
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        freopen("/dev/null", "w", stdout);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    bool saved = false;
    for (int i = 0; i < 20000 && !saved; ++i) {
        saved = std::filesystem::exists(save);
        if (!saved) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (saved) std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return saved;
}

}  // namespace

// The real game saving as fast as it can, killed at random moments while it saves: every start
// after a kill finds a whole save file holding one of the records it wrote, never a truncated or
// empty one.
TEST(KillDuringSave, EveryKillLeavesAWholeSaveFromOneOfTheWrites) {
    testsupport::TempDir folder;
    const std::filesystem::path script = folder.path() / "saves.jsonl";
    {
        std::ofstream out(script);
        for (int coin = 1; coin <= 20000; ++coin)
            out << R"({"cmd":"set","component":"GameData","field":"data","value":{"coin":)" << coin << "}}\n"
                << R"({"cmd":"call","component":"GameData","method":"Save","args":[]})" << "\n";
    }
    const std::filesystem::path data = folder.path() / "data";
    const std::filesystem::path save = data / "UserData.dat";
    std::mt19937 random(20261225);  // drawn once
    std::uniform_int_distribution<int> delayUs(0, 30000);
    constexpr int kKills = 120;
    int killedWhileSaving = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const int delay = delayUs(random);
        if (!RunAndKillWhileSaving(script, data, std::chrono::microseconds(delay))) continue;
        ++killedWhileSaving;
        std::ifstream in(save);
        std::stringstream text;
        text << in.rdbuf();
        SCOPED_TRACE("kill " + std::to_string(kill) + " " + std::to_string(delay) + " us into saving: " +
                     text.str().substr(0, 80));
        nlohmann::json record = nlohmann::json::parse(text.str(), nullptr, false);
        ASSERT_TRUE(record.is_object());
        ASSERT_TRUE(record["coin"].is_number_integer());
        EXPECT_GE(record["coin"].get<int>(), 1);
        EXPECT_LE(record["coin"].get<int>(), 20000);
        std::filesystem::remove(save);  // the next run starts from defaults again
    }
    std::printf("%d kills while saving\n", killedWhileSaving);
    EXPECT_EQ(killedWhileSaving, kKills);
}
