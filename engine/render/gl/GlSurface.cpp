/*
 * Owns an SDL window and the GL context drawn into it, visible for play or hidden for offscreen
 * pictures. Open starts SDL's video, then tries a desktop context and falls back to GLES; each try
 * makes its own window. The destructor undoes whatever Open reached, in reverse: context, window,
 * video.
 */
#include "engine/render/gl/GlSurface.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/Log.h"

namespace engine {

GlSurface::~GlSurface() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GlSurface::TryOpen(const Options& options, bool gles) {
    // Attributes persist between tries, so the GLES try must not inherit the desktop one's.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI |
                   (options.visible ? SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!window_) return false;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        // The window was made for this try's attributes; dropping it lets the next try start
        // afresh and leaves no window after a failure.
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    SDL_GL_SetSwapInterval(options.vsync && options.visible ? 1 : 0);
    return true;
}

bool GlSurface::Open(const Options& options) {
    // Video is reference-counted: every surface holds it up and lets it go when destroyed.
    bool wasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    // Hints are set only when video is about to start here; a hidden surface opened beside a
    // window shares the driver already running.
    if (!wasUp) {
        // Touch events arrive as touches; SDL must not also fake mouse events from them.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        if (!options.visible) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    bool up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // Where the offscreen driver cannot start, a hidden window on the default driver does instead.
    if (!up && !wasUp && !options.visible) {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    // Cleared so that a later start of video is not forced offscreen.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!up) {
        Log::Error("Video could not start: ", SDL_GetError());
        return false;
    }
    // Set before any context is tried, so the destructor releases video even if both tries fail.
    ownsVideo_ = true;
    if ((!options.gles && TryOpen(options, false)) || TryOpen(options, true)) {
        Log::Info("Graphics: ", SDL_GetCurrentVideoDriver(), " video, ",
                  reinterpret_cast<const char*>(glGetString(GL_VERSION)), ", ",
                  reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        return true;
    }
    Log::Error("No GL 3.3 core or GLES 3.0 context on the ", SDL_GetCurrentVideoDriver(), " video driver: ",
               SDL_GetError());
    return false;
}

void GlSurface::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void GlSurface::DrawableSize(int& width, int& height) const {
    // Zero by zero tells the caller there is no window; RenderSystem::UpdateSize then keeps its
    // size.
    width = height = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &width, &height);
}

}  // namespace engine
