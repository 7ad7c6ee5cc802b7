/*
 * Registers one input-stage hook that pumps SDL events and then begins the input frame, in that
 * order, so events drained now count in this frame.
 */
#include "engine/input/InputPump.h"

#include "engine/core/Application.h"
#include "engine/input/GameControllers.h"
#include "engine/input/Input.h"
#include "engine/input/detail/SdlEventPump.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace engine {

InputPump::InputPump(World& world, SDL_Window* window) : world_(world), window_(window) {
    // Created under the same condition that guards its use in the hook.
    if (window_) controllers_ = std::make_unique<GameControllers>();
    hook_ = world.AddHook(World::Stage::Input, [this] {
        if (window_) {
            SdlPumpResult result = PumpSdlEvents(Input::State(), window_, *controllers_);
            if (result.quit) Application::RequestQuit();
            if (result.focusChanged) world_.SetApplicationFocus(result.focused);
        }
        Input::State().BeginFrame(Time::UnscaledDeltaTime());
    });
}

// The hook captures `this`, so it must not outlive the pump.
InputPump::~InputPump() { world_.RemoveHook(hook_); }

}  // namespace engine
