// Automation driver lines: any line gets one answer and never stops the game. Commands that
// write files are not fuzzed (a screenshot writes where its line says).
#include <nlohmann/json.hpp>

#include "app/AutomationDriver.h"
#include "engine/core/Application.h"
#include "engine/scene/World.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SetUpOnce();
    const std::string line = fuzz::Text(data, size);
    nlohmann::json request = nlohmann::json::parse(line, nullptr, false);
    if (request.is_object() && request.value("cmd", nlohmann::json()) == "screenshot") return 0;
    engine::World world;
    knockabout::app::AutomationDriver driver([&](long long n) {
        for (long long i = 0; i < n && i < 3; ++i) world.Frame(1.0f / 60);
    });
    const std::string answer = driver.Handle(line);
    if (nlohmann::json::parse(answer, nullptr, false).is_discarded()) __builtin_trap();
    engine::Application::ClearQuit();
    return 0;
}
