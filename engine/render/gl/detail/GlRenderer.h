#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Renderer.h"
#include "engine/render/gl/detail/GlShadowMap.h"
#include "engine/render/gl/detail/GlShader.h"

namespace engine {

// The OpenGL renderer. Needs a current GL 3.3 core or GLES 3.0 context for its whole life.
// With `offscreen` it draws into its own framebuffer (nothing on screen); otherwise into the
// window's, going through its own framebuffer only when the camera asks for a depth texture.
class GlRenderer final : public Renderer {
public:
    explicit GlRenderer(bool offscreen);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False when the shaders did not build (the log says why); such a renderer draws nothing.
    bool Ok() const { return ok_; }
    // The context draws on the CPU (no GPU under it).
    bool SoftwareRasteriser() const { return software_; }
    void Render(const FrameData& frame, Image* capture) override;
    // The scene's depth of the last frame drawn through the renderer's own framebuffer (at the
    // scene's resolution), or 0.
    GLuint SceneDepthTexture() const { return target_.depth; }

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        std::uint64_t lastFrame = 0;
    };
    struct GpuTexture {
        GLuint id = 0;
        std::uint64_t version = 0;
        const std::uint8_t* pixels = nullptr;  // tells a new image at a freed one's address apart
        int width = 0, height = 0;
        std::uint64_t lastFrame = 0;
    };
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    struct LitUniforms {
        GLint model, normalMatrix, viewProjection, lightViewProjection, color, alpha, toLight, lightColor, ambientSky,
            ambientGround, eye, rimColor, rimMin, shadowStrength, shadowBias, shadowMap;
    };
    // One lit program per feature set: bit 0 shadows, bit 1 rim.
    struct LitProgram {
        GlShader shader;
        LitUniforms u{};
        std::uint64_t frameSet = 0;  // the frame whose view and light it was last given
    };
    static constexpr int kShadowVariant = 1, kRimVariant = 2;

    GpuMesh& Upload(const Mesh& mesh);
    GLuint TextureFor(const Image* image);
    void EnsureTarget(Target& target, int width, int height);
    void RenderShadowMap(const SceneView& scene, int size);
    void RenderScene(const SceneView& scene, const Mat4& lightViewProjection, bool shadows);
    const LitUniforms& UseLit(int variant, const SceneView& scene, const Mat4& lightViewProjection);
    void RenderOverUi(const SceneView& view, int width, int height);
    void UploadUi(const UiDrawList& ui);
    // Draws the uploaded list's commands from `begin` up to `end`; answers where it stopped.
    std::size_t RenderUi(const UiDrawList& ui, int width, int height, std::size_t begin, std::size_t end);
    void EvictUnused();

    bool ok_ = false;
    bool software_ = false;
    bool offscreen_;
    std::uint64_t frame_ = 0;
    LitProgram lit_[4];
    GlShader depth_, ui_;
    GLint depthMvp_ = -1, uiScreenSize_ = -1, uiTexture_ = -1;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<const Image*, GpuTexture> textures_;
    GLuint white_ = 0;
    std::unique_ptr<GlShadowMap> shadowMap_;
    Target target_;      // the scene, when not drawn straight into the window
    Target stretched_;   // offscreen: the full-size frame a scene drawn smaller is stretched over
    GLuint uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
};

}  // namespace engine
