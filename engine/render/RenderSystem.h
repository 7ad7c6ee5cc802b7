#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Image.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/Renderer.h"

namespace engine {

class GlRenderer;
class GlSurface;

// Owns the way frames reach the player: a window with the GL renderer, or, headless, the null
// renderer, which switches to an offscreen GL context for the frames a screenshot is asked for.
// The frame rate cap is the app's frame clock's business.
class RenderSystem {
public:
    struct Options {
        bool headless = false;
        int width = 1280, height = 720;  // window size, or the screen size of a headless run
        std::string title = "Knockabout";
        bool vsync = true;
        // Lower the quality, a level at a time, while a window's frames keep running long.
        bool autoQuality = true;
    };

    // The preferences key of the player's choice of quality.
    static constexpr const char* kQualityKey = "RenderQuality";
    static constexpr RenderQuality kDefaultQuality = RenderQuality::High;

    RenderSystem();
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // The run's render system (the last one started); null before any starts.
    static RenderSystem* Current();

    // Opens the window; a window that cannot open leaves the run headless (logged).
    bool Start(const Options& options);
    bool Headless() const { return headless_; }
    GlSurface* Surface() const { return surface_.get(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Follows the window's drawable size; a headless run keeps its configured size.
    void UpdateSize();

    // The frame drawn next is also written to `path` as a PNG.
    void RequestScreenshot(const std::string& path);
    bool ScreenshotPending() const { return !screenshots_.empty(); }

    // Draws one frame (3D scene, then the UI), writes the screenshots asked for and shows the
    // frame in the window. False when a screenshot could not be written (logged).
    bool Render(const FrameData& frame);
    // The player's choice (kept in the preferences), and the level frames are drawn at: the
    // choice, or lower once frames ran long.
    RenderQuality ChosenQuality() const { return chosen_; }
    void ChooseQuality(RenderQuality quality);
    RenderQuality Quality() const { return quality_; }
    // The window's frames are drawn on the CPU, which draws the scene at a lower resolution.
    bool SoftwareRasteriser() const { return software_; }
    // A new scene streams its objects and pages in over its first frames: the next couple of
    // seconds do not count towards a step down.
    void SceneChanged();

    // The finished picture of the last frame captured for a screenshot.
    const Image& LastCapture() const { return capture_; }

private:
    Renderer* RendererForFrame();
    void StepDownIfFramesRunLong(bool drawsScene);

    bool headless_ = true;
    int width_ = 1280, height_ = 720;
    std::unique_ptr<GlSurface> surface_;
    std::unique_ptr<Renderer> renderer_;      // the window's GL renderer, or the null one
    std::unique_ptr<GlRenderer> offscreen_;  // headless screenshots only
    std::vector<std::string> screenshots_;
    Image capture_;
    RenderQuality chosen_ = kDefaultQuality;
    RenderQuality quality_ = kDefaultQuality;
    bool autoQuality_ = true;
    bool software_ = false;
    std::chrono::steady_clock::time_point lastFrame_{};
    std::vector<float> frameMs_;  // the window's latest frame intervals
    std::size_t settleFrames_ = 0;
};

}  // namespace engine
