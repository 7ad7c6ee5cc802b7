#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace knockabout::app {

struct AppOptions {
    struct Screenshot {
        std::string file;
        long long frame = 1;  // the frame (counting from 1) whose picture is written
    };

    bool headless = false;
    int width = 1280, height = 720;  // window size, or the screen of a headless run
    std::vector<Screenshot> screenshots;
    std::optional<std::uint64_t> seed;
    float frameDt = 1.0f / 60.0f;  // seconds of one frame in headless runs (and with --frame-dt)
    bool fixedFrameDt = false;     // --frame-dt given: windowed runs use it too
    std::string dataDir;
    std::string assetRoot;
    std::string scene;  // loaded once the launcher is reached
    std::optional<int> fight;  // Level_scene row to fight in once the launcher is reached
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::string script;  // file, or "-" for standard input
    std::string clock;   // local wall-clock time to start from
    std::string logLevel;
    bool autoplay = false;  // the player's fighter is played by a behaviour tree too
    std::optional<int> rounds;  // fight this many rounds in a row, one JSON line each on stdout
    std::optional<double> roundTime;  // s of fighting before a round of the series times out
    bool help = false;
};

struct ParseResult {
    AppOptions options;
    std::string error;  // empty when the command line was understood
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace knockabout::app
