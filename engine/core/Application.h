#pragma once
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Process-wide facts and requests that engine systems share with the app's main loop.
class Application {
public:
    static bool Headless();
    static void SetHeadless(bool headless);
    static void RequestQuit();
    static bool QuitRequested();
    static void ClearQuit();
    // Runs `frames` frames of the app's loop; the app installs the runner, so that automation
    // commands which wait (holding the stick for a while) advance the game as "frames" does.
    static void SetFrameRunner(std::function<void(long long frames)> runner);
    static void RunFrames(long long frames);
};

// Commands of the automation driver that engine systems and game code add themselves (the driver
// in app/ owns the core commands). A handler gets the whole request and returns the fields of the
// answer; throwing std::exception answers {"ok": false, "error": what}.
using AutomationHandler = std::function<nlohmann::json(const nlohmann::json& request)>;
void RegisterAutomationCommand(std::string name, AutomationHandler handler);
const AutomationHandler* FindAutomationCommand(std::string_view name);

}  // namespace engine
