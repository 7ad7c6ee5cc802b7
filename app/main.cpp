#include <iostream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"
#include "engine/core/LeakCheck.h"
#include "engine/core/Log.h"
#include "engine/services/HttpClient.h"

int main(int argc, char** argv) {
    engine::KeepGlDriverForLeakCheck();
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = knockabout::app::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::cerr << "knockabout: " << parsed.error << "\n" << knockabout::app::UsageText();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << knockabout::app::UsageText();
        return 0;
    }
    const int status = knockabout::app::RunApp(parsed.options);
    // The last events of the run still go out, but a server that does not answer cannot hold the
    // quit for longer than this.
    constexpr double kQuitFlushSeconds = 1.5;
    if (int dropped = engine::HttpClient::Finish(kQuitFlushSeconds); dropped > 0)
        engine::Log::Warning("Quit: ", dropped, " queued event-log requests were not sent");
    return status;
}
