#pragma once

namespace engine {

// The size of what the player sees, in pixels: the window's drawable area, or the configured
// size of a headless run. The render system keeps it current; the UI canvas lays out against it.
class Screen {
public:
    static int Width() { return width_; }
    static int Height() { return height_; }
    static void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }

private:
    static inline int width_ = 1280;
    static inline int height_ = 720;
};

}  // namespace engine
