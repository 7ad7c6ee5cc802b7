#pragma once
namespace engine {

// How much of the GPU a frame may take. Lower levels draw the 3D scene at a share of the screen's
// resolution (stretched to fill it, the UI staying sharp) and with a coarser shadow map.
enum class RenderQuality { Low = 0, Medium = 1, High = 2 };

struct QualityLevel {
    float sceneScale;   // of the screen's width and height the 3D scene is drawn at
    int shadowMapSize;  // texels per side
};

// On a software rasteriser (no GPU: every pixel is the CPU's work) the scene is drawn at no more
// than this share of the screen, which saves a third of its pixels and looks the same stretched.
inline constexpr float kSoftwareSceneScale = 0.75f;

QualityLevel LevelOf(RenderQuality quality, bool softwareRasteriser = false);
const char* NameOf(RenderQuality quality);

}  // namespace engine
