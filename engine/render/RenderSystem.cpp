/*
 * Carries each frame from its gathered data to a window, to screenshot files or, headless, to
 * nothing. Start settles which renderer serves the run; Render then times the frame, picks the
 * renderer, draws, writes the pending screenshots and swaps. The stored choice of quality and the
 * level in use are separate, so slow frames lower the second without touching the preference. A
 * lowered level shows from the next frame on, since the one being drawn already carries its scale.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/detail/GlRenderer.h"
#include "engine/render/gl/GlSurface.h"
#include "engine/scene/Time.h"

namespace engine {

namespace {

RenderSystem* current = nullptr;

constexpr std::size_t kJudgedFrames = 120;  // frames whose median decides a step down
constexpr float kLongFrameShare = 1.25f;    // of the target frame time a median may reach

RenderQuality StoredQuality() {
    int stored = Prefs::GetInt(RenderSystem::kQualityKey, static_cast<int>(RenderSystem::kDefaultQuality));
    // The stored number may lie outside the enum, so it is clamped before the cast: 7 becomes
    // High, -1 becomes Low.
    return static_cast<RenderQuality>(std::clamp(stored, static_cast<int>(RenderQuality::Low), static_cast<int>(RenderQuality::High)));
}

}  // namespace

RenderSystem::RenderSystem() = default;

RenderSystem::~RenderSystem() {
    // Both renderers go before the surface, because destroying the surface deletes the GL context
    // they draw with.
    offscreen_.reset();
    renderer_.reset();
    surface_.reset();
    if (current == this) current = nullptr;
}

RenderSystem* RenderSystem::Current() { return current; }

bool RenderSystem::Start(const Options& options) {
    current = this;
    width_ = options.width;
    height_ = options.height;
    autoQuality_ = options.autoQuality;
    chosen_ = quality_ = StoredQuality();
    headless_ = true;
    software_ = false;
    // The null renderer goes in first, so a window or GL renderer that fails below still leaves a
    // complete headless state.
    renderer_ = std::make_unique<NullRenderer>();
    if (!options.headless) {
        auto surface = std::make_unique<GlSurface>();
        if (surface->Open({options.title, options.width, options.height, true, options.vsync})) {
            auto gl = std::make_unique<GlRenderer>(false);
            if (gl->Ok()) {
                software_ = gl->SoftwareRasteriser();
                if (software_) Log::Info("The window draws on a software rasteriser: the scene at ", kSoftwareSceneScale, " of each quality's resolution");
                surface_ = std::move(surface);
                renderer_ = std::move(gl);
                headless_ = false;
            }
        }
        if (headless_) Log::Error("No window could be opened; running headless");
    }
    UpdateSize();
    // False only when a window was wanted and none came up; a run asked to be headless counts as
    // started.
    return !headless_ || options.headless;
}

void RenderSystem::UpdateSize() {
    if (!headless_ && surface_) {
        int w = 0, h = 0;
        surface_->DrawableSize(w, h);
        // A drawable size of zero is ignored, so the last usable size stays in force.
        if (w > 0 && h > 0) {
            width_ = w;
            height_ = h;
        }
    }
    Screen::SetSize(width_, height_);
}

void RenderSystem::ChooseQuality(RenderQuality quality) {
    Prefs::SetInt(kQualityKey, static_cast<int>(quality));
    chosen_ = quality_ = quality;
    // Intervals measured at the old level say nothing about the new one.
    frameMs_.clear();
}

// The median of the last couple of seconds, so that a scene load's long frame does not count;
// only frames that draw a 3D scene count, so the loading pages never lower the quality.
void RenderSystem::StepDownIfFramesRunLong(bool drawsScene) {
    auto now = std::chrono::steady_clock::now();
    // Before the first frame there is no earlier time to measure from, so that interval is thrown
    // away.
    bool measured = lastFrame_ != std::chrono::steady_clock::time_point{};
    float ms = std::chrono::duration<float, std::milli>(now - lastFrame_).count();
    // Stored ahead of the early return below, so an interval spans one call even when the frames
    // between are not judged.
    lastFrame_ = now;
    if (!drawsScene) frameMs_.clear();
    if (settleFrames_ > 0) --settleFrames_;
    if (!autoQuality_ || headless_ || !measured || !drawsScene || settleFrames_ > 0 || quality_ == RenderQuality::Low) return;
    frameMs_.push_back(ms);
    if (frameMs_.size() < kJudgedFrames) return;
    // Partial sorting is enough to put the median at index 60; the order it destroys does not
    // matter, as the list is emptied next.
    std::nth_element(frameMs_.begin(), frameMs_.begin() + kJudgedFrames / 2, frameMs_.end());
    float median = frameMs_[kJudgedFrames / 2];
    frameMs_.clear();
    // At a target of 60 frames a second the budget is 1.25 * 1000 / 60, about 20.8 ms. Targets
    // under 30, zero included, count as 30, which caps it at about 41.7 ms and avoids dividing by
    // zero.
    float budget = kLongFrameShare * 1000.0f / static_cast<float>(std::max(Time::TargetFrameRate(), 30));
    if (median <= budget) return;
    // Low has returned above, so one less is still a valid level.
    quality_ = static_cast<RenderQuality>(static_cast<int>(quality_) - 1);
    Log::Warning("Frames take ", median, " ms: render quality lowered to ", NameOf(quality_));
}

void RenderSystem::SceneChanged() {
    frameMs_.clear();
    settleFrames_ = kJudgedFrames;
}

void RenderSystem::RequestScreenshot(const std::string& path) { screenshots_.push_back(path); }

// Headless frames cost nothing until a screenshot wants pixels; then an offscreen GL context
// comes up once and stays for later screenshots.
Renderer* RenderSystem::RendererForFrame() {
    if (!headless_ || screenshots_.empty()) return renderer_.get();
    if (!surface_) {
        auto surface = std::make_unique<GlSurface>();
        // With no surface kept, the next screenshot tries to open one again; Render reports this
        // one as failed.
        if (!surface->Open({"Knockabout offscreen", width_, height_, false, false})) return nullptr;
        surface_ = std::move(surface);
        offscreen_ = std::make_unique<GlRenderer>(true);
    }
    return offscreen_->Ok() ? offscreen_.get() : nullptr;
}

bool RenderSystem::Render(const FrameData& frame) {
    StepDownIfFramesRunLong(frame.scene.has_value());
    Renderer* renderer = RendererForFrame();
    bool capture = !screenshots_.empty();
    if (renderer) renderer->Render(frame, capture ? &capture_ : nullptr);
    bool ok = true;
    // All the paths asked for since the last frame get the same picture.
    for (const std::string& path : screenshots_) {
        if (!renderer || capture_.width <= 0) {
            Log::Error("Screenshot ", path, " not written: no GL context to draw it");
            ok = false;
        } else if (capture_.SavePng(path)) {
            Log::Info("Screenshot written: ", path);
        } else {
            Log::Error("Screenshot ", path, " could not be written");
            ok = false;
        }
    }
    screenshots_.clear();
    // Not being headless implies a surface, since Start sets the two together.
    if (!headless_) surface_->Swap();
    return ok;
}

}  // namespace engine
