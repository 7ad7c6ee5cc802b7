#include "engine/render/Camera.h"

#include "engine/render/Screen.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

Camera* FindMain(World& world) {
    for (GameObject* o : world.FindWithTag("MainCamera"))
        if (o->activeInHierarchy())
            if (Camera* c = o->GetComponent<Camera>(); c && c->enabled()) return c;
    for (Camera* c : world.FindComponents<Camera>())
        if (c->enabled()) return c;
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

KNOCKABOUT_COMPONENT(Camera) {
    r.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depthTextureMode", &Camera::depthTextureMode);
}

}  // namespace engine
