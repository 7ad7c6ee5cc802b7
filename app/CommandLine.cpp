/*
 * Turns the argument list into options, going from left to right, with a flag that needs a value
 * consuming the argument after it. Bad input is thrown as invalid_argument inside the loop and
 * caught there, so the caller gets an error text and parsing stops at the first problem. Numbers
 * go through one helper that demands a complete number within limits. Repeating a flag replaces
 * its earlier value, except for screenshots, which add up.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <type_traits>

namespace knockabout::app {

// The defaults are written out here as plain text, so a change to AppOptions or to the flags below
// must be made here too.
const char* UsageText() {
    return "Usage: knockabout [options]\n"
           "  --headless            no window; fixed frame time; screenshots render offscreen\n"
           "  --size WxH            window (or headless screen) size in pixels, default 1280x720\n"
           "  --screenshot FILE     write a PNG of a frame (repeatable); with nothing else to end the\n"
           "                        run, it ends after the last screenshot\n"
           "  --at-frame N          the frame of the screenshot before it (default 1)\n"
           "  --seed N              seed the random numbers so a run repeats exactly\n"
           "  --frame-dt S          fixed frame time in seconds (default 1/60 when headless)\n"
           "  --data-dir DIR        save file and preferences folder\n"
           "  --assets DIR          asset folder\n"
           "  --scene NAME          after boot, load this scene instead of staying in Launcher\n"
           "  --fight N             after boot, go straight into fight scene N (Level_scene row)\n"
           "  --frames N            run N frames, then quit\n"
           "  --seconds S           run S seconds of game time, then quit\n"
           "  --script FILE|-       automation commands, one JSON object per line\n"
           "  --clock ISO           start the wall clock at this local time, e.g. 2024-03-05T10:00:00\n"
           "  --log-level LEVEL     debug, info, warning (default), error or off\n"
           "  --autoplay            the player's fighter fights on its own, played by an AI tree\n"
           "  --rounds N            fight N rounds in a row (arenas in turn from --fight, seeds from --seed)\n"
           "                        and print one JSON line per round; then quit\n"
           "  --round-time S        with --rounds: a round times out after S seconds of fighting\n"
           "  --help                this text\n";
}

namespace {

// The longest runs a flag may ask for: beyond these a run would not end in any useful time.
constexpr long long kMostFrames = 100'000'000;  // about 19 days at 60 frames a second
constexpr double kMostSeconds = 1'000'000;      // about 11 days of game time
// Must stay above zero: with a frame time of 0, game time would stand still and a run limited by
// seconds would never end.
constexpr double kShortestFrameDt = 0.0001;     // a frame time of 0.1 ms
constexpr double kLongestFrameDt = 1.0;
constexpr double kLongestRound = 3600;
constexpr int kMostRounds = 100'000;
constexpr int kLargestScreen = 16384;

// A flag's value: the whole text must be the number, finite and within [least, most].
template <class Number>
Number FlagNumber(const std::string& flag, const std::string& text, Number least, Number most) {
    Number value{};
    const char* end = text.data() + text.size();
    // Parsing ignores the locale and accepts no leading space or plus sign. "12px" stops at the p
    // and is refused, and so is "-1" for an unsigned number such as the seed.
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error == std::errc::invalid_argument || stop != end)
        throw std::invalid_argument("bad value for " + flag + ": \"" + text + "\" is not a number");
    if constexpr (std::is_floating_point_v<Number>) {
        // "inf" and "nan" do parse as floating-point numbers, and a NaN would slip through both
        // comparisons below.
        if (!std::isfinite(value)) throw std::invalid_argument(flag + " must be a finite number, not " + text);
    }
    // The error must be tested as well as the value, because from_chars leaves the value at 0 on
    // overflow: a frame count of twenty nines would otherwise pass as a legal 0.
    if (error == std::errc::result_out_of_range || value < least || value > most) {
        std::ostringstream range;
        range << flag << " must lie between " << least << " and " << most << ", not " << text;
        throw std::invalid_argument(range.str());
    }
    return value;
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    AppOptions& o = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on, so the loop skips the value, while a still refers to the flag. The next
        // argument is taken whatever it looks like, even when it begins with dashes.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
            return args[++i];
        };
        try {
            // Help merely sets a field, so a bad option after it is still reported.
            if (a == "--headless") o.headless = true;
            else if (a == "--size") {
                const std::string& v = value();
                // Splits at the first x: 1920x1080 gives 1920 and 1080, while 10x20x30 leaves
                // "20x30", which is refused as a number.
                std::size_t x = v.find('x');
                if (x == std::string::npos) throw std::invalid_argument("--size wants WxH, e.g. 1920x1080");
                o.width = FlagNumber(a, v.substr(0, x), 1, kLargestScreen);
                o.height = FlagNumber(a, v.substr(x + 1), 1, kLargestScreen);
            } else if (a == "--screenshot") o.screenshots.push_back({value()});
            else if (a == "--at-frame") {
                if (o.screenshots.empty()) throw std::invalid_argument("--at-frame follows a --screenshot");
                // Applies to the latest screenshot only. "--screenshot a.png --at-frame 5
                // --screenshot b.png" writes frame 5 to a.png and frame 1 to b.png.
                o.screenshots.back().frame = FlagNumber(a, value(), 1LL, kMostFrames);
            } else if (a == "--seed") o.seed = FlagNumber(a, value(), std::uint64_t{0}, UINT64_MAX);
            else if (a == "--frame-dt") {
                // The limits are checked as a double, before the value is narrowed to float.
                o.frameDt = static_cast<float>(FlagNumber(a, value(), kShortestFrameDt, kLongestFrameDt));
                o.fixedFrameDt = true;
            } else if (a == "--data-dir") o.dataDir = value();
            else if (a == "--assets") o.assetRoot = value();
            else if (a == "--scene") o.scene = value();
            else if (a == "--fight") o.fight = FlagNumber(a, value(), 1, 1000);
            else if (a == "--frames") o.frames = FlagNumber(a, value(), 0LL, kMostFrames);
            else if (a == "--seconds") o.seconds = FlagNumber(a, value(), 0.0, kMostSeconds);
            else if (a == "--script") o.script = value();
            else if (a == "--clock") o.clock = value();
            else if (a == "--log-level") o.logLevel = value();
            else if (a == "--autoplay") o.autoplay = true;
            else if (a == "--rounds") o.rounds = FlagNumber(a, value(), 1, kMostRounds);
            else if (a == "--round-time") {
                o.roundTime = FlagNumber(a, value(), 0.0, kLongestRound);
                // The helper's limits are inclusive, so 0 gets past it and is refused here.
                if (!(*o.roundTime > 0)) throw std::invalid_argument("--round-time must be positive");
            }
            else if (a == "--help" || a == "-h") o.help = true;
            else throw std::invalid_argument("unknown option " + a);
        } catch (const std::invalid_argument& e) {
            // Options read before the bad one stay in the result, so the caller must look at the
            // error before using them.
            result.error = e.what();
            return result;
        }
    }
    // Checked after the loop so that the two flags may come in either order.
    if (o.roundTime && !o.rounds) result.error = "--round-time goes with --rounds";
    return result;
}

}  // namespace knockabout::app
