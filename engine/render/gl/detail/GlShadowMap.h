#pragma once
#include <epoxy/gl.h>

#include <bitset>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

// The light's depth map of a scene, drawn mostly once. Casters that keep their place for a while
// (the arena) go into a map of their own, drawn again only when that set changes or the camera
// leaves the area it covers; each frame that map is copied back over the cells of the frame's map
// the movers (fighters, props in flight) covered last frame, and the movers are drawn over it.
// The covered area is fitted around the still casters, so it does not follow the camera and the
// shadow edges stay put. Needs a current GL context for its whole life.
class GlShadowMap {
public:
    // Draws one caster's shadow mesh with the given model-light-view-projection into the bound
    // framebuffer, the depth program in use.
    using DrawCaster = std::function<void(const Mesh& mesh, const Mat4& modelLightViewProjection)>;

    GlShadowMap();
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    // Brings the map up to date for the scene (which has a light) at `size` texels a side; leaves
    // the shadow framebuffer bound.
    void Update(const SceneView& scene, int size, const DrawCaster& draw);
    // The frame's map, sampled with a depth comparison.
    GLuint Texture() const { return frame_.texture; }
    const Mat4& LightViewProjection() const { return lightViewProjection_; }
    // Metres from the map's near plane to its far one.
    float DepthRange() const { return depthRange_; }

private:
    struct Map {
        GLuint fbo = 0, texture = 0;
    };
    static constexpr int kSettleFrames = 90;  // frames a caster keeps its place before it counts as still
    struct Track {
        Mat4 model;
        std::uint64_t mesh = 0;
        int stillFrames = 0;
        int settleFrames = kSettleFrames;  // frames in place before it counts as still
        std::uint64_t seen = 0;
    };
    struct Box {
        float minX, maxX, minY, maxY, minZ, maxZ;
    };
    static constexpr int kCells = 16;  // a side: the grid the movers' cells are restored by
    using Cells = std::bitset<kCells * kCells>;

    void Resize(int size);
    bool KeptStill(const DrawItem& item, const Mesh& mesh);
    void Fit(const Vec3& focus, float focusRadius);
    bool Covers(const Vec3& focus, float focusRadius) const;
    void DrawStill(const DrawCaster& draw);
    void Restore(bool whole);
    void DrawMovers(const DrawCaster& draw);

    Map still_, frame_;
    int size_ = 0;
    std::uint64_t frameCount_ = 0;
    std::unordered_map<const void*, Track> tracks_;
    std::vector<std::pair<const DrawItem*, const Mesh*>> stillItems_, movers_;
    std::uint64_t stillSignature_ = 0;
    bool stillDrawn_ = false;
    Mat4 lightView_;
    Vec3 lightDirection_;
    Box box_{};
    Mat4 lightViewProjection_;
    float depthRange_ = 1.0f;
    Cells dirty_;  // cells last frame's movers drew into
};

}  // namespace engine
