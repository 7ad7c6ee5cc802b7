/*
 * Finds the main camera of the current world and turns a camera's settings into a CameraView, the
 * plain value that does the projection maths. The search result sits in a static cache that is
 * checked on every call against the world, the frame number and the component version. OverUiView
 * starts from View and replaces the target rectangle with the camera's share of the screen. The
 * block at the end registers the camera's settings by name.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/render/Screen.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// The tagged objects are tried first, and only active ones count; the second search is the
// fallback when none of them carries an enabled camera. Null means that both came up empty.
Camera* FindMain(World& world) {
    for (GameObject* o : world.FindWithTag("MainCamera"))
        if (o->activeInHierarchy())
            if (Camera* c = o->GetComponent<Camera>(); c && c->enabled()) return c;
    for (Camera* c : world.FindComponents<Camera>())
        if (c->enabled() && !c->overUi) return c;
    return nullptr;
}

// The last answer, good for the rest of its frame while no component comes or goes and the
// camera stays enabled and active: health bars and widgets ask for it every frame.
struct MainCache {
    World* world = nullptr;
    std::int64_t frame = -1;
    std::uint64_t components = 0;
    Ref<Camera> camera;
};

}  // namespace

Camera* Camera::main() {
    if (!World::HasCurrent()) return nullptr;
    World& world = World::Current();
    static MainCache cache;
    Camera* cached = cache.camera.Get();
    // Enabled, active and pending destruction are asked of the camera itself on every hit, since
    // they may change within the frame. A null answer is never served from the cache, so a world
    // without a camera is searched on each call.
    if (cache.world == &world && cache.frame == Time::FrameCount() && cache.components == GameObject::ComponentSetVersion() &&
        cached && cached->enabled() && cached->gameObject()->activeInHierarchy() && !cached->gameObject()->destroyPending())
        return cached;
    Camera* found = FindMain(world);
    cache = {&world, Time::FrameCount(), GameObject::ComponentSetVersion(), Ref<Camera>(found)};
    return found;
}

int Camera::pixelWidth() const { return Screen::Width(); }
int Camera::pixelHeight() const { return Screen::Height(); }

CameraView Camera::View() const {
    CameraView view;
    view.position = transform()->position();
    view.rotation = transform()->rotation();
    view.fieldOfView = fieldOfView;
    view.nearClipPlane = nearClipPlane;
    view.farClipPlane = farClipPlane;
    view.pixelWidth = Screen::Width();
    view.pixelHeight = Screen::Height();
    return view;
}

CameraView Camera::OverUiView() const {
    CameraView view = View();
    // On a 1280 pixel wide screen, viewportX 0.25 and viewportWidth 0.5 give a left edge at 320
    // and a width of 640; the casts drop any fraction.
    view.viewportX = static_cast<int>(viewportX * Screen::Width());
    view.viewportY = static_cast<int>(viewportY * Screen::Height());
    // At least one pixel each way, because the projection maths divides by these sizes. They also
    // feed Aspect(), so the picture is shaped for the viewport and not for the screen.
    view.pixelWidth = std::max(1, static_cast<int>(viewportWidth * Screen::Width()));
    view.pixelHeight = std::max(1, static_cast<int>(viewportHeight * Screen::Height()));
    return view;
}

KNOCKABOUT_COMPONENT(Camera) {
    r.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depthTextureMode", &Camera::depthTextureMode)
        .Field("overUi", &Camera::overUi)
        .Field("viewportX", &Camera::viewportX)
        .Field("viewportY", &Camera::viewportY)
        .Field("viewportWidth", &Camera::viewportWidth)
        .Field("viewportHeight", &Camera::viewportHeight);
}

}  // namespace engine
