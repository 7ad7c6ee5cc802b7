#include <SDL.h>

#include <stdexcept>
#include <string>

#include "engine/core/Application.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

// {"cmd": "key", "key": "space", "action": "down" | "up" | "press"}; a press goes down in the next
// frame and up in the one after.
nlohmann::json Key(const nlohmann::json& request) {
    std::string key = request.at("key").get<std::string>();
    std::string action = request.value("action", std::string("press"));
    if (action != "down" && action != "up" && action != "press")
        throw std::runtime_error("key action is down, up or press, not " + action);
    InputState& input = Input::State();
    if (action == "down" || action == "press") input.KeyDown(key);
    if (action == "up" || action == "press") input.KeyUp(key);
    return {{"key", key}, {"action", action}};
}

// {"cmd": "pad", "button": "b", "action": "down" | "up" | "press"}: a game controller's button by
// SDL's name ("a", "b", "x", "y", "start", "back", "dpup", ...), timed as a key is. The driver's
// presses come from a controller of their own, apart from any plugged in.
nlohmann::json PadCommand(const nlohmann::json& request) {
    constexpr std::int64_t kDriverController = 1'000'000;
    std::string button = request.at("button").get<std::string>();
    if (SDL_GameControllerGetButtonFromString(button.c_str()) == SDL_CONTROLLER_BUTTON_INVALID)
        throw std::runtime_error("no controller button is called " + button);
    std::string action = request.value("action", std::string("press"));
    if (action != "down" && action != "up" && action != "press")
        throw std::runtime_error("pad action is down, up or press, not " + action);
    InputState& input = Input::State();
    if (action == "down" || action == "press") input.ControllerButton(kDriverController, button, true);
    if (action == "up" || action == "press") input.ControllerButton(kDriverController, button, false);
    return {{"button", button}, {"action", action}};
}

// {"cmd": "touch", "finger": 0, "action": "down" | "move" | "up" | "tap", "x": 100, "y": 200}, in
// screen pixels from the top left; a tap goes down in the next frame and up in the one after.
nlohmann::json TouchCommand(const nlohmann::json& request) {
    std::int64_t finger = request.value("finger", std::int64_t{0});
    std::string action = request.at("action").get<std::string>();
    if (action != "down" && action != "move" && action != "up" && action != "tap")
        throw std::runtime_error("touch action is down, move, up or tap, not " + action);
    Vec2 p{request.at("x").get<float>(), request.at("y").get<float>()};
    // Driver fingers get sources of their own, apart from SDL's and the mouse's.
    std::int64_t source = 1'000'000 + finger;
    InputState& input = Input::State();
    if (action == "down" || action == "tap") input.TouchDown(source, p);
    if (action == "move") input.TouchMove(source, p);
    if (action == "up" || action == "tap") input.TouchUp(source, p);
    return {{"finger", finger}, {"action", action}};
}

[[maybe_unused]] const bool kRegistered =
    (RegisterAutomationCommand("key", Key), RegisterAutomationCommand("pad", PadCommand),
     RegisterAutomationCommand("touch", TouchCommand), true);

}  // namespace

}  // namespace engine
