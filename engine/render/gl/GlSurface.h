#pragma once
#include <string>

struct SDL_Window;

namespace engine {

// An SDL window with a GL context current on it: a visible, resizable game window, or a hidden
// one used only as a place for an offscreen context (headless screenshots, tests, benchmarks).
class GlSurface {
public:
    struct Options {
        std::string title = "Knockabout";
        int width = 1280, height = 720;  // pixels
        bool visible = true;
        bool vsync = true;
        bool gles = false;  // GLES 3.0 only, as on phones (tests use it to hold shaders to that subset)
    };

    GlSurface() = default;
    GlSurface(const GlSurface&) = delete;
    GlSurface& operator=(const GlSurface&) = delete;
    ~GlSurface();

    // Opens the window and a GL 3.3 core context (GLES 3.0 where core GL is missing). A hidden
    // surface prefers SDL's offscreen driver, which needs no display, when video is not up yet.
    // False, with the reason logged, when neither works.
    bool Open(const Options& options);
    bool IsOpen() const { return window_ != nullptr; }
    void Swap();
    // The drawable size in pixels (differs from the window size on high-density screens).
    void DrawableSize(int& width, int& height) const;
    SDL_Window* Window() const { return window_; }

private:
    bool TryOpen(const Options& options, bool gles);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool ownsVideo_ = false;
};

}  // namespace engine
