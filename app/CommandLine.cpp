#include "app/CommandLine.h"

#include <stdexcept>

namespace knockabout::app {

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

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    AppOptions& o = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
            return args[++i];
        };
        try {
            if (a == "--headless") o.headless = true;
            else if (a == "--size") {
                const std::string& v = value();
                std::size_t x = v.find('x');
                if (x == std::string::npos) throw std::invalid_argument("--size wants WxH, e.g. 1920x1080");
                o.width = std::stoi(v.substr(0, x));
                o.height = std::stoi(v.substr(x + 1));
                if (o.width <= 0 || o.height <= 0) throw std::invalid_argument("--size must be positive");
            } else if (a == "--screenshot") o.screenshots.push_back({value()});
            else if (a == "--at-frame") {
                if (o.screenshots.empty()) throw std::invalid_argument("--at-frame follows a --screenshot");
                o.screenshots.back().frame = std::stoll(value());
                if (o.screenshots.back().frame < 1) throw std::invalid_argument("--at-frame counts from 1");
            } else if (a == "--seed") o.seed = std::stoull(value());
            else if (a == "--frame-dt") {
                o.frameDt = std::stof(value());
                o.fixedFrameDt = true;
                if (!(o.frameDt > 0.0f)) throw std::invalid_argument("--frame-dt must be positive");
            } else if (a == "--data-dir") o.dataDir = value();
            else if (a == "--assets") o.assetRoot = value();
            else if (a == "--scene") o.scene = value();
            else if (a == "--fight") o.fight = std::stoi(value());
            else if (a == "--frames") o.frames = std::stoll(value());
            else if (a == "--seconds") o.seconds = std::stod(value());
            else if (a == "--script") o.script = value();
            else if (a == "--clock") o.clock = value();
            else if (a == "--log-level") o.logLevel = value();
            else if (a == "--autoplay") o.autoplay = true;
            else if (a == "--rounds") {
                o.rounds = std::stoi(value());
                if (*o.rounds < 1) throw std::invalid_argument("--rounds must be at least 1");
            } else if (a == "--round-time") {
                o.roundTime = std::stod(value());
                if (!(*o.roundTime > 0)) throw std::invalid_argument("--round-time must be positive");
            }
            else if (a == "--help" || a == "-h") o.help = true;
            else throw std::invalid_argument("unknown option " + a);
        } catch (const std::invalid_argument& e) {
            std::string what = e.what();
            result.error = what.rfind("sto", 0) == 0 ? "bad value for " + a : what;  // from std::sto*
            return result;
        } catch (const std::out_of_range&) {
            result.error = "value out of range for " + a;
            return result;
        }
    }
    if (o.roundTime && !o.rounds) result.error = "--round-time goes with --rounds";
    return result;
}

}  // namespace knockabout::app
