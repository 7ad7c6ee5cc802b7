#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/AppProcess.h"

namespace {

// Runs the game with `args` and returns its standard output, one entry per line.
std::vector<std::string> RunGame(const std::string& args) {
    testsupport::TempDir data;
    const std::string command = std::string("SDL_AUDIODRIVER=dummy ") + KNOCKABOUT_APP + " --assets " + KNOCKABOUT_ASSETS +
                                " --data-dir " + data.path().string() + " --log-level off " + args;
    std::vector<std::string> lines;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return lines;
    std::string line;
    for (int c; (c = std::fgetc(out)) != EOF;) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        lines.push_back(line);
        line.clear();
    }
    pclose(out);
    return lines;
}

}  // namespace

TEST(RoundSeries, AutoplayRoundsCycleTheArenasAndReportOneLineEach) {
    const std::vector<std::string> lines =
        RunGame("--headless --autoplay --rounds 3 --round-time 15 --fight 3 --seed 40");
    ASSERT_EQ(lines.size(), 3u);
    const int arenas[] = {3, 1, 2};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(lines[i]);
        const nlohmann::json round = nlohmann::json::parse(lines[i]);
        EXPECT_EQ(round["round"], i + 1);
        EXPECT_EQ(round["arena"], arenas[i]);
        EXPECT_EQ(round["scene"], "Level_" + std::to_string(arenas[i]));
        EXPECT_EQ(round["seed"], 40 + i);
        EXPECT_TRUE(round["finite"].get<bool>());
        EXPECT_LE(round["duration"].get<double>(), 15.1);
        const nlohmann::json& placing = round["placing"];
        ASSERT_EQ(placing.size(), 6u);
        EXPECT_EQ(round["winner"], placing[0]["name"]);
        int players = 0, standing = 0;
        bool outSeen = false;
        for (const nlohmann::json& f : placing) {
            players += f["player"].get<bool>();
            EXPECT_GE(f["knockouts"].get<int>(), 0);
            // The standing come first.
            if (f["out"].get<bool>()) {
                outSeen = true;
            } else {
                EXPECT_FALSE(outSeen);
            }
            standing += !f["out"].get<bool>();
        }
        EXPECT_EQ(players, 1);
        // A round ends with the player's fighter last standing, knocked out, or on time.
        const bool playerOut = !round["timeout"].get<bool>() && !round["won"].get<bool>();
        if (round["timeout"].get<bool>()) {
            EXPECT_NEAR(round["duration"].get<double>(), 15, 0.1);
        }
        if (round["won"].get<bool>() && !round["timeout"].get<bool>()) {
            EXPECT_EQ(standing, 1);
        }
        if (playerOut) {
            EXPECT_TRUE(round["given_up"].get<bool>());
        }
    }
}
