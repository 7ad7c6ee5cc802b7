#pragma once
#include <nlohmann/json.hpp>

#include "engine/render/CameraView.h"
#include "engine/scene/Component.h"

namespace engine {

enum class DepthTextureMode { None, Depth };
NLOHMANN_JSON_SERIALIZE_ENUM(DepthTextureMode, {{DepthTextureMode::None, "None"}, {DepthTextureMode::Depth, "Depth"}})

// A perspective eye at its object's position and rotation, looking along the object's forward.
// Screen points are pixels of the current screen, origin top left, y down.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;     // vertical, in degrees
    float nearClipPlane = 0.3f;    // in metres
    float farClipPlane = 1000.0f;  // in metres
    Color backgroundColor{0.45f, 0.62f, 0.82f, 1.0f};
    // Depth keeps the scene's depth in a texture after the frame is drawn, for effects.
    DepthTextureMode depthTextureMode = DepthTextureMode::None;
    // Drawn over the UI into `viewport` only (where just the depth is cleared first): 3D models
    // shown on pages. Such a camera is never the main camera. It draws right after `uiAnchor`
    // (a UI object), so that the UI drawn later, a dialog or an ad over the page, covers it, and
    // not at all in a frame that does not draw its anchor; with no anchor, after all the UI.
    bool overUi = false;
    Ref<GameObject> uiAnchor;
    // The share of the screen an over-UI camera draws into: left, top, width, height in 0..1,
    // measured from the top left like screen points.
    float viewportX = 0, viewportY = 0, viewportWidth = 1, viewportHeight = 1;

    // The enabled camera tagged "MainCamera" in the current world, else the first enabled camera
    // that does not draw over the UI.
    static Camera* main();

    CameraView View() const;
    // The view into the over-UI viewport, in pixels of the current screen.
    CameraView OverUiView() const;
    int pixelWidth() const;
    int pixelHeight() const;
    Vec3 WorldToScreenPoint(const Vec3& world) const { return View().WorldToScreenPoint(world); }
    Ray ScreenPointToRay(const Vec2& screen) const { return View().ScreenPointToRay(screen); }
    Vec3 ScreenToWorldPoint(const Vec3& screen) const { return View().ScreenToWorldPoint(screen); }
};

}  // namespace engine
