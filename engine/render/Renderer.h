#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/CameraView.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

struct Image;
struct UiDrawList;

struct DrawItem {
    const Mesh* mesh = nullptr;
    Mat4 model;
    const Material* material = nullptr;
    bool castShadows = true;
    bool receiveShadows = true;
    const Mesh* shadowMesh = nullptr;  // drawn into the shadow map instead of `mesh` when set
    // Coarser stand-ins for a round `mesh` where it is small on screen: `mediumMesh` below some
    // 40 pixels of radius, `shadowMesh` below 12. Triangles of a pixel or two cost a software
    // rasteriser as much as big ones, and at that size the outline is as round.
    const Mesh* mediumMesh = nullptr;
    // What gives the item, the same from frame to frame (its renderer), so that casters keeping
    // still can be told apart; null: a caster drawn as if it moved every frame.
    const void* source = nullptr;
};

struct DirectionalLight {
    Vec3 direction = Vec3{0.3f, -1.0f, 0.5f}.Normalized();  // the way the light travels
    Color color = Color::White();
    float intensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 0.6f;  // 0 = no darkening in shadow, 1 = only ambient light left
};

// One camera's view of the scene.
struct SceneView {
    CameraView camera;
    Color background{0.45f, 0.62f, 0.82f, 1.0f};
    bool depthTexture = false;  // keep the scene's depth in a texture for effects
    std::optional<DirectionalLight> light;
    Color ambientSky{0.42f, 0.45f, 0.52f, 1.0f};
    Color ambientGround{0.22f, 0.2f, 0.18f, 1.0f};
    float shadowDistance = 30.0f;  // metres in front of the camera that the shadow map covers
    std::vector<DrawItem> items;
    // Over-UI views: drawn after this many of the UI's commands.
    std::size_t uiCommandsBefore = SIZE_MAX;
};

struct FrameData {
    int width = 1280, height = 720;    // pixels of the target
    std::optional<SceneView> scene;    // none: the frame shows only the UI over black
    const UiDrawList* ui = nullptr;
    float sceneScale = 1.0f;           // of width and height the 3D scene is drawn at, then stretched
    int shadowMapSize = 1024;          // texels per side
    std::vector<SceneView> overUi{};   // drawn over the UI, each into its own viewport, without shadows; by uiCommandsBefore
};

// Draws frames. The GL renderer is the real one; the null renderer stands in for headless runs.
class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws the 3D scene, then the UI on top; fills `capture` (when given) with the finished frame.
    virtual void Render(const FrameData& frame, Image* capture) = 0;
};

class NullRenderer final : public Renderer {
public:
    void Render(const FrameData&, Image*) override {}
};

}  // namespace engine
