/*
 * Holds the process-wide state behind Application (quit request, headless flag, frame runner) and
 * the automation commands by name.
 */
#include "engine/core/Application.h"

#include <atomic>
#include <map>

namespace engine {
namespace {

std::atomic<bool> g_quit{false};
bool g_headless = false;
std::function<void(long long)> g_frameRunner;

std::map<std::string, AutomationHandler, std::less<>>& Commands() {
    static std::map<std::string, AutomationHandler, std::less<>> commands;
    return commands;
}

}  // namespace

bool Application::Headless() { return g_headless; }
void Application::SetHeadless(bool headless) { g_headless = headless; }
void Application::RequestQuit() { g_quit = true; }
bool Application::QuitRequested() { return g_quit; }
void Application::ClearQuit() { g_quit = false; }
void Application::SetFrameRunner(std::function<void(long long)> runner) { g_frameRunner = std::move(runner); }

// Does nothing until a runner is installed.
void Application::RunFrames(long long frames) {
    if (g_frameRunner) g_frameRunner(frames);
}

// A second registration under the same name replaces the first handler.
void RegisterAutomationCommand(std::string name, AutomationHandler handler) {
    Commands()[std::move(name)] = std::move(handler);
}

// The pointer leads into the map. It stays valid as other commands are added, since map entries do
// not move, and registering the same name again changes the handler behind it.
const AutomationHandler* FindAutomationCommand(std::string_view name) {
    auto it = Commands().find(name);
    return it == Commands().end() ? nullptr : &it->second;
}

}  // namespace engine
