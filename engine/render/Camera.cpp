#include "engine/render/Camera.h"

#include "engine/render/Screen.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace engine {

Camera* Camera::main() {
    if (!World::HasCurrent()) return nullptr;
    World& world = World::Current();
    for (GameObject* o : world.FindWithTag("MainCamera"))
        if (o->activeInHierarchy())
            if (Camera* c = o->GetComponent<Camera>(); c && c->enabled()) return c;
    for (Camera* c : world.FindComponents<Camera>())
        if (c->enabled()) return c;
    return nullptr;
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
