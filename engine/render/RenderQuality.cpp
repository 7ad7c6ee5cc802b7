/*
 * Maps a quality to the scene scale and shadow map size a frame is drawn with, and to its name.
 */
#include "engine/render/RenderQuality.h"

#include <algorithm>

namespace engine {

QualityLevel LevelOf(RenderQuality quality, bool softwareRasteriser) {
    QualityLevel level{1.0f, 2048};
    if (quality == RenderQuality::Low) level = {0.5f, 1024};
    if (quality == RenderQuality::Medium) level = {0.75f, 2048};
    // High becomes 0.75 and Medium 0.5625; Low would be 0.375 and is held at 0.5.
    if (softwareRasteriser) level.sceneScale = std::max(level.sceneScale * kSoftwareSceneScale, kLowestSceneScale);
    return level;
}

const char* NameOf(RenderQuality quality) {
    switch (quality) {
        case RenderQuality::Low: return "Low";
        case RenderQuality::Medium: return "Medium";
        case RenderQuality::High: break;
    }
    return "High";
}

}  // namespace engine
