#include "engine/render/gl/detail/GlShadowMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

constexpr int kResettleFrames = 1800;  // frames in place before a caster that moved again counts as still
constexpr float kShadowDepthMargin = 25.0f;      // metres towards and away from the light for tall casters
constexpr float kFocusSlack = 3.0f;              // metres the camera's area may move before a refit when nothing frames it
constexpr float kLargestFittedCaster = 40.0f;    // radius above which a still caster (the sea) does not widen the area
constexpr float kLargestFittedHalf = 35.0f;      // half side above which the area shrinks to the camera's

struct Sphere {
    Vec3 centre;
    float radius;
};

Sphere BoundsOf(const DrawItem& item, const Mesh& mesh) {
    return {item.model.MultiplyPoint((mesh.boundsMin + mesh.boundsMax) * 0.5f),
            item.model.MultiplyVector((mesh.boundsMax - mesh.boundsMin) * 0.5f).Magnitude()};
}

std::uint64_t Mix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
}

void MakeMap(GLuint& fbo, GLuint& texture) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo);
}

}  // namespace

GlShadowMap::GlShadowMap() {
    MakeMap(still_.fbo, still_.texture);
    MakeMap(frame_.fbo, frame_.texture);
}

GlShadowMap::~GlShadowMap() {
    for (Map* m : {&still_, &frame_}) {
        glDeleteTextures(1, &m->texture);
        glDeleteFramebuffers(1, &m->fbo);
    }
}

void GlShadowMap::Resize(int size) {
    if (size == size_) return;
    // 16 bits are some 1.5 mm steps over the map's depth, well under the bias, and half the
    // bytes a software rasteriser's lookups fetch and convert.
    for (Map* m : {&still_, &frame_}) {
        glBindTexture(GL_TEXTURE_2D, m->texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
        glBindFramebuffer(GL_FRAMEBUFFER, m->fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m->texture, 0);
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    size_ = size;
    stillDrawn_ = false;
}

// A caster keeps still when its renderer drew the same mesh at the same place for a while; one
// without a renderer of its own to follow always moves.
bool GlShadowMap::KeptStill(const DrawItem& item, const Mesh& mesh) {
    if (!item.source) return false;
    Track& t = tracks_[item.source];
    if (t.seen == frameCount_) return false;  // one renderer giving two items: not followed
    bool same = t.seen + 1 == frameCount_ && t.mesh == mesh.id && std::memcmp(t.model.m, item.model.m, sizeof t.model.m) == 0;
    if (!same && t.stillFrames >= t.settleFrames) t.settleFrames = kResettleFrames;
    t.stillFrames = same ? t.stillFrames + 1 : 0;
    t.model = item.model;
    t.mesh = mesh.id;
    t.seen = frameCount_;
    return t.stillFrames >= t.settleFrames;
}

// The area around the still casters and the camera's part of the view, square in the light's
// view; when the casters spread too far, only the camera's part with some slack.
void GlShadowMap::Fit(const Vec3& focus, float focusRadius) {
    Vec3 f = lightView_.MultiplyPoint(focus);
    float reach = focusRadius + kFocusSlack, depth = focusRadius + kShadowDepthMargin;
    Box around{f.x - reach, f.x + reach, f.y - reach, f.y + reach, f.z - depth, f.z + depth};
    box_ = around;
    for (const auto& [item, mesh] : stillItems_) {
        Sphere s = BoundsOf(*item, *mesh);
        if (s.radius > kLargestFittedCaster) continue;
        Vec3 c = lightView_.MultiplyPoint(s.centre);
        box_ = {std::min(box_.minX, c.x - s.radius), std::max(box_.maxX, c.x + s.radius),
                std::min(box_.minY, c.y - s.radius), std::max(box_.maxY, c.y + s.radius),
                std::min(box_.minZ, c.z - s.radius - kShadowDepthMargin), std::max(box_.maxZ, c.z + s.radius + kShadowDepthMargin)};
    }
    float half = std::max(box_.maxX - box_.minX, box_.maxY - box_.minY) * 0.5f;
    if (half > kLargestFittedHalf) {
        box_ = around;
        half = reach;
    }
    float cx = (box_.minX + box_.maxX) * 0.5f, cy = (box_.minY + box_.maxY) * 0.5f;
    box_.minX = cx - half;
    box_.maxX = cx + half;
    box_.minY = cy - half;
    box_.maxY = cy + half;
    lightViewProjection_ = Mat4::Orthographic(box_.minX, box_.maxX, box_.minY, box_.maxY, box_.minZ, box_.maxZ) * lightView_;
    depthRange_ = box_.maxZ - box_.minZ;
}

bool GlShadowMap::Covers(const Vec3& focus, float focusRadius) const {
    Vec3 f = lightView_.MultiplyPoint(focus);
    return f.x - focusRadius >= box_.minX && f.x + focusRadius <= box_.maxX && f.y - focusRadius >= box_.minY &&
           f.y + focusRadius <= box_.maxY;
}

// The casters leave the outermost texels at the far plane, which the lit shader's lookups outside
// the map are clamped to.
void GlShadowMap::DrawStill(const DrawCaster& draw) {
    glBindFramebuffer(GL_FRAMEBUFFER, still_.fbo);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    for (const auto& [item, mesh] : stillItems_) draw(*mesh, lightViewProjection_ * item->model);
    glDisable(GL_SCISSOR_TEST);
}

// The still casters' depth back over the frame's map: all of it, or the cells movers drew into.
void GlShadowMap::Restore(bool whole) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, still_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame_.fbo);
    auto copy = [&](int x0, int y0, int x1, int y1) {
        glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    };
    if (whole) {
        copy(0, 0, size_, size_);
    } else {
        int cell = size_ / kCells;
        for (int row = 0; row < kCells; ++row)
            for (int col = 0; col < kCells;) {
                if (!dirty_[row * kCells + col]) {
                    ++col;
                    continue;
                }
                int end = col;
                while (end < kCells && dirty_[row * kCells + end]) ++end;
                copy(col * cell, row * cell, end == kCells ? size_ : end * cell, row == kCells - 1 ? size_ : (row + 1) * cell);
                col = end;
            }
    }
    dirty_.reset();
    glBindFramebuffer(GL_FRAMEBUFFER, frame_.fbo);
}

// Each mover's bounds in the light's view mark the cells it may draw into.
void GlShadowMap::DrawMovers(const DrawCaster& draw) {
    float toTexels = static_cast<float>(size_) / (box_.maxX - box_.minX);
    float cell = static_cast<float>(size_ / kCells);
    auto cellOf = [&](float texel) { return std::clamp(static_cast<int>(std::floor(texel / cell)), 0, kCells - 1); };
    glEnable(GL_SCISSOR_TEST);
    for (const auto& [item, mesh] : movers_) {
        Sphere s = BoundsOf(*item, *mesh);
        Vec3 c = lightView_.MultiplyPoint(s.centre);
        if (c.x + s.radius < box_.minX || c.x - s.radius > box_.maxX || c.y + s.radius < box_.minY ||
            c.y - s.radius > box_.maxY)
            continue;
        float u = (c.x - box_.minX) * toTexels, v = (c.y - box_.minY) * toTexels, r = s.radius * toTexels + 1.0f;
        for (int row = cellOf(v - r); row <= cellOf(v + r); ++row)
            for (int col = cellOf(u - r); col <= cellOf(u + r); ++col) dirty_.set(row * kCells + col);
        draw(*mesh, lightViewProjection_ * item->model);
    }
    glDisable(GL_SCISSOR_TEST);
}

void GlShadowMap::Update(const SceneView& scene, int size, const DrawCaster& draw) {
    ++frameCount_;
    Resize(size);
    Vec3 dir = scene.light->direction.Normalized();
    if (dir.SqrMagnitude() == 0.0f) dir = Vec3::Down();
    stillItems_.clear();
    movers_.clear();
    std::uint64_t signature = 0;
    for (const DrawItem& item : scene.items) {
        const Mesh* mesh = item.shadowMesh ? item.shadowMesh : item.mesh;
        if (!item.castShadows || !mesh || mesh->indices.empty()) continue;
        if (KeptStill(item, *mesh)) {
            stillItems_.emplace_back(&item, mesh);
            signature += Mix(reinterpret_cast<std::uintptr_t>(item.source) ^ Mix(mesh->id));
        } else {
            movers_.emplace_back(&item, mesh);
        }
    }
    for (auto it = tracks_.begin(); it != tracks_.end();) it = it->second.seen == frameCount_ ? std::next(it) : tracks_.erase(it);

    float focusRadius = scene.shadowDistance * 0.5f;
    Vec3 focus = scene.camera.position + scene.camera.rotation * Vec3::Forward() * focusRadius;
    bool redraw = !stillDrawn_ || signature != stillSignature_ || !(dir == lightDirection_) || !Covers(focus, focusRadius);
    glViewport(0, 0, size_, size_);
    glScissor(1, 1, size_ - 2, size_ - 2);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    if (redraw) {
        lightDirection_ = dir;
        lightView_ = Mat4::View(Vec3::Zero(), Quat::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Vec3::Forward() : Vec3::Up()));
        Fit(focus, focusRadius);
        DrawStill(draw);
        stillSignature_ = signature;
        stillDrawn_ = true;
    }
    Restore(redraw);
    DrawMovers(draw);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace engine
