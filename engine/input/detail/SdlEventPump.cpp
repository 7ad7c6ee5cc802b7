/*
 * Drains SDL's pending events once per call and turns them into InputState calls, after bringing
 * SDL's relative mouse mode in line with `cursorLocked`. Controller events are offered to
 * GameControllers first; quit and focus changes go back to the caller in the result. Input only
 * queues up in InputState, so a pump must come before BeginFrame for its events to count in that
 * frame.
 */
#include "engine/input/detail/SdlEventPump.h"

#include <SDL.h>

#include "engine/input/GameControllers.h"
#include "engine/input/InputState.h"

namespace engine {

namespace {

// Window coordinates to drawable pixels (they differ on high-density screens).
Vec2 ScaleFactor(SDL_Window* window) {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    // A size of zero would divide by zero or collapse each position to the origin, so the scale
    // falls back to 1.
    if (ww <= 0 || wh <= 0 || dw <= 0 || dh <= 0) return {1, 1};
    return {static_cast<float>(dw) / ww, static_cast<float>(dh) / wh};
}

int EngineButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        // SDL counts from 1 with middle before right, hence the cases above; further buttons just
        // shift down, so SDL's 4 becomes 3.
        default: return sdlButton - 1;
    }
}

}  // namespace

SdlPumpResult PumpSdlEvents(InputState& input, SDL_Window* window, GameControllers& controllers) {
    SdlPumpResult result;
    bool locked = SDL_GetRelativeMouseMode() == SDL_TRUE;
    if (window && locked != input.cursorLocked) SDL_SetRelativeMouseMode(input.cursorLocked ? SDL_TRUE : SDL_FALSE);
    // With an 800-wide window on a 1600-wide drawable the x scale is 2, so a mouse at x = 100 is
    // passed on as 200.
    Vec2 scale = window ? ScaleFactor(window) : Vec2{1, 1};
    int drawW = 0, drawH = 0;
    if (window) SDL_GL_GetDrawableSize(window, &drawW, &drawH);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // An event the controllers claim goes no further.
        if (controllers.Handle(e, input)) continue;
        switch (e.type) {
            case SDL_QUIT: result.quit = true; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    result.focusChanged = true;
                    // The last focus event wins: lost then gained in one drain reports focused =
                    // true, yet ReleaseAll has still been queued.
                    result.focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                    if (!result.focused) input.ReleaseAll();
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const char* name = SDL_GetKeyName(e.key.keysym.sym);
                // SDL returns an empty name for keys it cannot name; these are dropped.
                if (!name || !*name) break;
                if (e.type == SDL_KEYDOWN)
                    input.KeyDown(name);
                else
                    input.KeyUp(name);
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                input.MouseMove({e.motion.x * scale.x, e.motion.y * scale.y},
                                {e.motion.xrel * scale.x, e.motion.yrel * scale.y});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                input.MouseButton(EngineButton(e.button.button), e.type == SDL_MOUSEBUTTONDOWN,
                                  {e.button.x * scale.x, e.button.y * scale.y});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // SDL gives finger positions as 0..1 fractions of the window, so they are
                // multiplied by the drawable size, not by `scale`.
                Vec2 p{e.tfinger.x * static_cast<float>(drawW), e.tfinger.y * static_cast<float>(drawH)};
                if (e.type == SDL_FINGERDOWN)
                    input.TouchDown(e.tfinger.fingerId, p);
                else if (e.type == SDL_FINGERMOTION)
                    input.TouchMove(e.tfinger.fingerId, p);
                else
                    input.TouchUp(e.tfinger.fingerId, p);
                break;
            }
            default: break;
        }
    }
    return result;
}

}  // namespace engine
