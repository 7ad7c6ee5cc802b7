#pragma once
namespace engine {

// How much of the GPU a frame may take. Lower levels draw the 3D scene at a share of the screen's
// resolution (stretched to fill it, the UI staying sharp) and with a coarser shadow map.
enum class RenderQuality { Low = 0, Medium = 1, High = 2 };

struct QualityLevel {
    float sceneScale;   // of the screen's width and height the 3D scene is drawn at
    int shadowMapSize;  // texels per side
};

QualityLevel LevelOf(RenderQuality quality);
const char* NameOf(RenderQuality quality);

}  // namespace engine
