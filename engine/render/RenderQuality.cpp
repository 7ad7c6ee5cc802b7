#include "engine/render/RenderQuality.h"

namespace engine {

QualityLevel LevelOf(RenderQuality quality) {
    switch (quality) {
        case RenderQuality::Low: return {0.5f, 1024};
        case RenderQuality::Medium: return {0.75f, 2048};
        case RenderQuality::High: break;
    }
    return {1.0f, 2048};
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
