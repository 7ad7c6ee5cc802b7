#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/AppProcess.h"

namespace {

// Runs the game with `args` and returns its standard output, one entry per line; `save` is the
// save file it starts from (none when empty), `assets` the asset folder, `environment` more
// VARIABLE=value words for the game's environment.
std::vector<std::string> RunGame(const std::string& args, const std::string& save = "",
                                 const std::string& assets = KNOCKABOUT_ASSETS, const std::string& environment = "") {
    testsupport::TempDir data;
    if (!save.empty()) std::ofstream(data.path() / "UserData.dat") << save;
    const std::string command = "SDL_AUDIODRIVER=dummy " + environment + " " + KNOCKABOUT_APP + " --assets " + assets +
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

// With opponents at tutorial strength, and past the tutorial (weapons, a boss in the first round);
// on one thread also with the heap handing out its memory in another order.
TEST(RoundSeries, RoundsEndTheSameWithThePhysicsOnOneOrThreeThreads) {
    struct Series {
        std::string args, save;
        std::size_t rounds;
    };
    const Series cases[] = {
        {"--headless --autoplay --rounds 3 --round-time 20 --fight 1 --seed 11", "", 3},
        {"--headless --autoplay --rounds 2 --fight 1 --seed 1000", R"({"guideIsOk":true,"level":6,"difficulty":1.3})", 2},
    };
    for (const Series& series : cases) {
        SCOPED_TRACE(series.args + " " + series.save);
        const std::vector<std::string> one = RunGame(series.args, series.save, KNOCKABOUT_ASSETS, "KNOCKABOUT_PHYSICS_THREADS=1");
        ASSERT_EQ(one.size(), series.rounds);
        if (!series.save.empty()) {
            EXPECT_TRUE(nlohmann::json::parse(one[0])["boss"].get<bool>());
        }
        EXPECT_EQ(RunGame(series.args, series.save, KNOCKABOUT_ASSETS, "KNOCKABOUT_PHYSICS_THREADS=3"), one);
        EXPECT_EQ(RunGame(series.args, series.save, KNOCKABOUT_ASSETS,
                          "KNOCKABOUT_PHYSICS_THREADS=1 GLIBC_TUNABLES=glibc.malloc.tcache_count=0"),
                  one);
    }
}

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

// Every fight starts with the player's fighter or does not start: a stored fighter that is not in
// the table gives way to fighter 1; when fighter 1 is broken too the round is reported as not
// started and the series goes on to its end.
TEST(RoundSeries, AFighterThatCannotBePlayedFallsBackOrTheRoundIsReportedNotStarted) {
    const std::vector<std::string> fallback =
        RunGame("--headless --autoplay --rounds 1 --round-time 4 --fight 2 --seed 5", R"({"playerId":99})");
    ASSERT_EQ(fallback.size(), 1u);
    const nlohmann::json round = nlohmann::json::parse(fallback[0]);
    EXPECT_FALSE(round.contains("started")) << round;
    int players = 0;
    for (const nlohmann::json& f : round["placing"]) players += f["player"].get<bool>();
    EXPECT_EQ(players, 1) << round;

    testsupport::TempDir assets;
    std::filesystem::copy(KNOCKABOUT_ASSETS, assets.path(), std::filesystem::copy_options::recursive);
    std::ofstream(assets.path() / "MyGame/Prefabs/Players/Player_1.json", std::ios::trunc) << R"({"name": "Player_1", )";
    const std::vector<std::string> broken = RunGame("--headless --autoplay --rounds 2 --fight 1 --seed 5",
                                                    R"({"playerId":99})", assets.path().string());
    ASSERT_EQ(broken.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(broken[i]);
        const nlohmann::json line = nlohmann::json::parse(broken[i]);
        EXPECT_EQ(line["round"], i + 1);
        EXPECT_EQ(line["started"], false);
        EXPECT_NE(line["error"].get<std::string>().find("no fight with the player's fighter began"), std::string::npos);
    }
}

// Opponents share the player's fighter out in the round's opening: one who never touches the
// controls is still standing when the 20 s timer ends the round (or the last opponent falls),
// in every arena, both against
// the first opponents and against the hardest (all AI level 3, 3.5 times the stats, and a boss, as
// sure at that difficulty as from the main page). Without that rule the first opponent to reach
// him punched him out in about 9 s. Seeds drawn once: 2000-2002.
TEST(RoundSeries, APlayerStandingStillIsNotKnockedOutInTheOpening) {
    for (auto [save, boss] : {std::pair{R"({"guideIsOk":true,"level":1,"difficulty":1})", false},
                              std::pair{R"({"guideIsOk":true,"level":21,"difficulty":2.3})", true}}) {
        SCOPED_TRACE(save);
        const std::vector<std::string> lines = RunGame("--headless --rounds 3 --round-time 20 --fight 1 --seed 2000", save);
        ASSERT_EQ(lines.size(), 3u);
        for (const std::string& line : lines) {
            SCOPED_TRACE(line);
            const nlohmann::json round = nlohmann::json::parse(line);
            EXPECT_FALSE(round["given_up"].get<bool>());
            EXPECT_TRUE(round["timeout"].get<bool>() || round["won"].get<bool>());
            if (boss) {
                EXPECT_TRUE(round["boss"].get<bool>());
            }
        }
    }
    // At full round length, the second round of this series (seed 1001) was lost at 18.3 s: the
    // opponent whose turn on him had ended kept the punch it had started going and punched on.
    const std::vector<std::string> lines =
        RunGame("--headless --rounds 2 --fight 1 --seed 1000", R"({"guideIsOk":true,"level":6,"difficulty":1.3})");
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        const nlohmann::json round = nlohmann::json::parse(line);
        EXPECT_TRUE(!round["given_up"].get<bool>() || round["duration"].get<double>() >= 20);
    }
}
