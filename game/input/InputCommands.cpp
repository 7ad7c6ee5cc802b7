#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/scene/Time.h"
#include "game/input/FightButtonInput.h"
#include "game/input/InputManager.h"

namespace knockabout {
namespace {

using nlohmann::json;

// {"cmd":"stick","x":0,"y":1,"s":2}: holds the stick at (x, y) and answers after s seconds of
// game time; the stick stays held until a stick command with x = y = 0 lets it go.
json Stick(const json& request) {
    engine::Vec2 direction(request.value("x", 0.0f), request.value("y", 0.0f));
    double seconds = request.value("s", 0.0);
    if (seconds < 0) throw std::runtime_error("s must not be negative");
    InputManager::Instance()->SetScriptedStick(engine::Vec2::ClampMagnitude(direction, 1));
    double until = engine::Time::TimeSinceStart() + seconds;
    // At most an hour of frames at 60 fps, so that a time scale of 0 cannot hang the driver.
    for (int i = 0; i < 216000 && engine::Time::TimeSinceStart() + 1e-9 < until && !engine::Application::QuitRequested(); ++i)
        engine::Application::RunFrames(1);
    return {{"time", engine::Time::TimeSinceStart()}, {"frame", engine::Time::FrameCount()}};
}

// {"cmd":"press","button":"attack"}: the button is pressed for one frame ("attack", "jump",
// "grab" or "hop"), then the answer comes.
json Press(const json& request) {
    if (!FightButtonInput::Press(request.value("button", "")))
        throw std::runtime_error("button must be \"attack\", \"jump\", \"grab\" or \"hop\"");
    engine::Application::RunFrames(1);
    return {{"frame", engine::Time::FrameCount()}};
}

[[maybe_unused]] const bool kRegistered = [] {
    engine::RegisterAutomationCommand("stick", Stick);
    engine::RegisterAutomationCommand("press", Press);
    return true;
}();

}  // namespace
}  // namespace knockabout
