#pragma once
namespace engine {

// How much of the GPU a frame may take. Lower levels draw the 3D scene at a share of the screen's
// resolution (stretched to fill it, the UI staying sharp) and with a coarser shadow map.
enum class RenderQuality { Low = 0, Medium = 1, High = 2 };

struct QualityLevel {
    float sceneScale;   // of the screen's width and height the 3D scene is drawn at
    int shadowMapSize;  // texels per side
};

// On a software rasteriser (no GPU: every pixel is the CPU's work) each level draws the scene at
// this share of its own resolution, but never below half the screen's: the high level at three
// quarters saves almost half its pixels and looks the same stretched.
inline constexpr float kSoftwareSceneScale = 0.75f;
inline constexpr float kLowestSceneScale = 0.5f;

QualityLevel LevelOf(RenderQuality quality, bool softwareRasteriser = false);
const char* NameOf(RenderQuality quality);

}  // namespace engine
