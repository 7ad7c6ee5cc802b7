#include "engine/render/RenderSystem.h"

#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/detail/GlRenderer.h"
#include "engine/render/gl/GlSurface.h"

namespace engine {

namespace {
RenderSystem* current = nullptr;
}

RenderSystem::RenderSystem() = default;

RenderSystem::~RenderSystem() {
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
    headless_ = true;
    renderer_ = std::make_unique<NullRenderer>();
    if (!options.headless) {
        auto surface = std::make_unique<GlSurface>();
        if (surface->Open({options.title, options.width, options.height, true, options.vsync})) {
            auto gl = std::make_unique<GlRenderer>(false);
            if (gl->Ok()) {
                surface_ = std::move(surface);
                renderer_ = std::move(gl);
                headless_ = false;
            }
        }
        if (headless_) Log::Error("No window could be opened; running headless");
    }
    UpdateSize();
    return !headless_ || options.headless;
}

void RenderSystem::UpdateSize() {
    if (!headless_ && surface_) {
        int w = 0, h = 0;
        surface_->DrawableSize(w, h);
        if (w > 0 && h > 0) {
            width_ = w;
            height_ = h;
        }
    }
    Screen::SetSize(width_, height_);
}

void RenderSystem::RequestScreenshot(const std::string& path) { screenshots_.push_back(path); }

// Headless frames cost nothing until a screenshot wants pixels; then an offscreen GL context
// comes up once and stays for later screenshots.
Renderer* RenderSystem::RendererForFrame() {
    if (!headless_ || screenshots_.empty()) return renderer_.get();
    if (!surface_) {
        auto surface = std::make_unique<GlSurface>();
        if (!surface->Open({"Knockabout offscreen", width_, height_, false, false})) return nullptr;
        surface_ = std::move(surface);
        offscreen_ = std::make_unique<GlRenderer>(true);
    }
    return offscreen_->Ok() ? offscreen_.get() : nullptr;
}

bool RenderSystem::Render(const FrameData& frame) {
    Renderer* renderer = RendererForFrame();
    bool capture = !screenshots_.empty();
    if (renderer) renderer->Render(frame, capture ? &capture_ : nullptr);
    bool ok = true;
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
    if (!headless_) surface_->Swap();
    return ok;
}

}  // namespace engine
