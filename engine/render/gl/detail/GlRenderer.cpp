/*
 * Draws a frame of 3D scene, UI and extra views over the UI with OpenGL, and can read the result
 * back into an image. Render drives the other methods in a fixed order: shadow map, scene,
 * stretching to full size, UI commands with the extra views in between, capture, copy to the
 * window. Meshes and images are copied to the GPU when first drawn and stamped with the frame
 * counter, by which EvictUnused later frees idle ones. The passes share GL's global state, so
 * moving one means checking which framebuffer, viewport, program and depth settings it finds and
 * leaves.
 */
#include "engine/render/gl/detail/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/gfx/Image.h"
#include "engine/render/gl/detail/Shaders.h"
#include "engine/ui/DrawList.h"

namespace engine {

namespace {

// A distance in the world; UseLit divides it by the shadow map's depth range to get map units, so
// a range of 30 gives a bias of 0.001.
constexpr float kShadowBiasMetres = 0.03f;
constexpr std::uint64_t kEvictAfterFrames = 600;  // GPU copies unused this long are freed

// The inverse transpose keeps normals at right angles to surfaces under uneven scale: with x
// scaled by 2, the normal (1, 1, 0) becomes (0.5, 1, 0), where the model matrix itself would give
// (2, 1, 0). The result is not unit length. It is written column by column, the order
// glUniformMatrix3fv expects when told not to transpose.
void NormalMatrix(const Mat4& model, float out[9]) {
    Mat4 n = model.Inverse().Transposed();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) out[c * 3 + r] = n.at(r, c);
}

// The clip volume of a view-projection as six planes, each kept where a x + b y + c z + d >= 0.
// Draws whose bounding sphere lies wholly outside cost a software rasteriser their set-up and
// vertex work for nothing, so they are skipped.
class ClipVolume {
public:
    // A point is inside when -w <= x, y, z <= w in clip space. Each of these bounds is a sum or
    // difference of the matrix's last row and one axis row, which gives the plane directly in
    // world space.
    explicit ClipVolume(const Mat4& viewProjection) {
        auto row = [&](int r) { return Vec4(viewProjection.at(r, 0), viewProjection.at(r, 1), viewProjection.at(r, 2), viewProjection.at(r, 3)); };
        Vec4 w = row(3);
        for (int axis = 0; axis < 3; ++axis) {
            Vec4 a = row(axis);
            planes_[axis * 2] = Normalised({w.x + a.x, w.y + a.y, w.z + a.z, w.w + a.w});
            planes_[axis * 2 + 1] = Normalised({w.x - a.x, w.y - a.y, w.z - a.z, w.w - a.w});
        }
    }
    // The item's mesh bounds, as a sphere, reach into the volume.
    bool Touches(const DrawItem& item, const Mesh& mesh) const {
        // Tested against one plane at a time, so a sphere near a corner of the volume can pass
        // while still being outside; that costs a needless draw but loses nothing visible. A
        // centre 2 behind a plane with radius 3 is kept, with radius 1 it is dropped.
        Vec3 centre = item.model.MultiplyPoint((mesh.boundsMin + mesh.boundsMax) * 0.5f);
        float radius = item.model.MultiplyVector((mesh.boundsMax - mesh.boundsMin) * 0.5f).Magnitude();
        for (const Vec4& p : planes_)
            if (p.x * centre.x + p.y * centre.y + p.z * centre.z + p.w < -radius) return false;
        return true;
    }

private:
    // Unit normals make the plane equation give a true distance, which Touches needs to compare it
    // with a radius. A plane without a direction is left as it is rather than divided by zero.
    static Vec4 Normalised(Vec4 p) {
        float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        return length > 0 ? Vec4(p.x / length, p.y / length, p.z / length, p.w / length) : p;
    }
    Vec4 planes_[6];
};

// The mesh an item is drawn with: a coarser stand-in where it is small on screen, measured by the
// radius its round shapes turn about their y axis with (a ball's, a limb's, a round floor's).
const Mesh& MeshOnScreen(const DrawItem& item, const Mat4& projection, const Mat4& viewProjection, float halfHeightPx) {
    constexpr float kMediumBelowPx = 40.0f, kCoarseBelowPx = 12.0f;
    // The medium mesh is the switch for all of this: an item without one keeps its full mesh at
    // every size, even if it has a shadow mesh.
    if (!item.mediumMesh) return *item.mesh;
    const Mesh& mesh = *item.mesh;
    Vec3 half = (mesh.boundsMax - mesh.boundsMin) * 0.5f;
    // Height is left out on purpose of the measure: a long thin limb is judged by its thickness,
    // not its length.
    float radius = std::max(item.model.MultiplyVector({half.x, 0, 0}).Magnitude(),
                            item.model.MultiplyVector({0, 0, half.z}).Magnitude());
    Vec3 c = item.model.MultiplyPoint((mesh.boundsMin + mesh.boundsMax) * 0.5f);
    // Clip-space w of the centre, which grows with distance under a perspective projection. At or
    // below zero the centre is not in front of the eye and the division below would mean nothing,
    // so the full mesh is used.
    float w = viewProjection.at(3, 0) * c.x + viewProjection.at(3, 1) * c.y + viewProjection.at(3, 2) * c.z + viewProjection.at(3, 3);
    if (w <= 0.0f) return mesh;
    // With radius 0.5, a projection scale of 1.73, w of 10 and half a height of 360 this gives
    // about 31 pixels, so the medium mesh; at w of 30 it gives about 10, so the coarse one, or
    // still the medium where there is no shadow mesh.
    float pixels = radius * std::fabs(projection.at(1, 1)) / w * halfHeightPx;
    if (pixels < kCoarseBelowPx && item.shadowMesh) return *item.shadowMesh;
    return pixels < kMediumBelowPx ? *item.mediumMesh : mesh;
}

void SetColor3(GLint location, const Color& c, float scale = 1.0f) {
    glUniform3f(location, c.r * scale, c.g * scale, c.b * scale);
}

}  // namespace

// Needs the context to be current already, since it queries GL and builds programs at once. When a
// program fails it returns before making any other GL object; the names stay 0, which the
// destructor's delete calls ignore, and Render refuses to run, so the null shadow map is never
// reached.
GlRenderer::GlRenderer(bool offscreen) : offscreen_(offscreen) {
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string renderer = name ? name : "";
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader", "swrast", "Software Rasterizer"})
        software_ = software_ || renderer.find(software) != std::string::npos;
    ok_ = depth_.Build("depth", shaders::kDepthVertex, shaders::kDepthFragment) &&
          ui_.Build("ui", shaders::kUiVertex, shaders::kUiFragment);
    // The loop index is itself the set of feature bits: variant 2 is built with SHADOWS 0 and RIM
    // 1, variant 3 with both at 1. RenderScene forms the same index to choose a program.
    for (int variant = 0; variant < 4 && ok_; ++variant) {
        LitProgram& p = lit_[variant];
        std::string defines = std::string("#define SHADOWS ") + ((variant & kShadowVariant) ? "1" : "0") +
                              "\n#define RIM " + ((variant & kRimVariant) ? "1" : "0") + "\n";
        ok_ = p.shader.Build("lit", shaders::kLitVertex, shaders::kLitFragment, defines);
        GlShader& sh = p.shader;
        // Filled by position, so this list must keep the order in which LitUniforms declares its
        // fields; a swap would compile and send values to the wrong uniforms.
        p.u = {sh.Uniform("uModel"),          sh.Uniform("uNormalMatrix"),  sh.Uniform("uViewProjection"),
               sh.Uniform("uLightViewProjection"), sh.Uniform("uColor"),    sh.Uniform("uAlpha"),
               sh.Uniform("uToLight"),
               sh.Uniform("uLightColor"),     sh.Uniform("uAmbientSky"),    sh.Uniform("uAmbientGround"),
               sh.Uniform("uEyePosition"),    sh.Uniform("uRimColor"),      sh.Uniform("uRimMin"),
               sh.Uniform("uShadowStrength"), sh.Uniform("uShadowBias"),    sh.Uniform("uShadowMap")};
    }
    if (!ok_) return;
    depthMvp_ = depth_.Uniform("uModelLightViewProjection");
    uiScreenSize_ = ui_.Uniform("uScreenSize");
    uiTexture_ = ui_.Uniform("uTexture");

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter expects mipmaps, and a texture without them counts as
    // incomplete and does not sample properly, so the filter has to be set even for one pixel.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    shadowMap_ = std::make_unique<GlShadowMap>();

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glGenBuffers(1, &uiIbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    // The index buffer binding is stored in the vertex array, so it is made while uiVao_ is bound;
    // UploadUi then reaches uiIbo_ by binding the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    // Colour bytes are normalised, so 255 arrives in the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, rgba)));
    glBindVertexArray(0);
}

// The context must still be current here, and also for the shaders and shadow map, whose own
// destructors run after this body.
GlRenderer::~GlRenderer() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [image, t] : textures_) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &white_);
    for (Target* t : {&target_, &stretched_})
        if (t->fbo) {
            glDeleteFramebuffers(1, &t->fbo);
            glDeleteRenderbuffers(1, &t->color);
            glDeleteTextures(1, &t->depth);
        }
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteBuffers(1, &uiVbo_);
    glDeleteBuffers(1, &uiIbo_);
}

// Finds the GPU copy by the mesh's id and fills it only when new. The contents are not compared,
// so changed vertices under an id already uploaded would not reach the GPU. Stamping the frame on
// every call, from the shadow pass too, keeps a mesh alive that casts shadows from outside the
// view.
GlRenderer::GpuMesh& GlRenderer::Upload(const Mesh& mesh) {
    GpuMesh& gpu = meshes_[mesh.id];
    gpu.lastFrame = frame_;
    if (gpu.vao) return gpu;
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    // Unbinding keeps later buffer calls from altering this vertex array. It also means that
    // callers must bind gpu.vao after calling Upload, not before.
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    return gpu;
}

// Gives the GL texture for an image, uploading it when it is new or has changed. A null or empty
// image, or one with fewer bytes than its size calls for (64 by 64 needs 16384), gets the white
// pixel, because glTexImage2D would otherwise read past the end of the array.
GLuint GlRenderer::TextureFor(const Image* image) {
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->rgba.size() < static_cast<std::size_t>(image->width) * image->height * 4)
        return white_;
    GpuTexture& t = textures_[image];
    t.lastFrame = frame_;
    // The key is an address, which a later image may reuse, so version, pixel pointer and size
    // must all match before the old upload is trusted. On a mismatch the same GL name is filled
    // again, so no second texture is made.
    if (t.id && t.version == image->version && t.pixels == image->rgba.data() && t.width == image->width &&
        t.height == image->height)
        return t.id;
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image->rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.version = image->version;
    t.pixels = image->rgba.data();
    t.width = image->width;
    t.height = image->height;
    return t.id;
}

// Creates the framebuffer on first use and reallocates its storage when the size changes, which
// discards its contents. The framebuffer is left bound after a rebuild but not after the early
// return, so callers bind what they need themselves.
void GlRenderer::EnsureTarget(Target& target, int width, int height) {
    if (target.fbo && target.width == width && target.height == height) return;
    if (!target.fbo) {
        glGenFramebuffers(1, &target.fbo);
        glGenRenderbuffers(1, &target.color);
        glGenTextures(1, &target.depth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, target.color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    // Depth is a texture rather than a renderbuffer so that SceneDepthTexture can hand it out for
    // sampling; colour is only blitted or read back. Nearest filtering is needed because GLES 3.0
    // does not filter plain depth values linearly.
    glBindTexture(GL_TEXTURE_2D, target.depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target.color);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, target.depth, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("Renderer: the offscreen framebuffer of ", width, "x", height, " is incomplete");
    target.width = width;
    target.height = height;
}

void GlRenderer::RenderShadowMap(const SceneView& scene, int size) {
    // A map still bound for sampling while drawn into makes the driver flush at every draw.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The callback below writes its matrix to whichever program is in use, so the depth program
    // must be chosen before Update starts drawing.
    depth_.Use();
    shadowMap_->Update(scene, size, [this](const Mesh& mesh, const Mat4& mvp) {
        GpuMesh& gpu = Upload(mesh);
        glUniformMatrix4fv(depthMvp_, 1, GL_FALSE, mvp.m);
        glBindVertexArray(gpu.vao);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    });
}

// The view and light go to each variant once per frame, when it is first used.
const GlRenderer::LitUniforms& GlRenderer::UseLit(int variant, const SceneView& scene, const Mat4& lightViewProjection) {
    LitProgram& p = lit_[variant];
    p.shader.Use();
    const LitUniforms& u = p.u;
    if (p.frameSet == frame_) return u;
    p.frameSet = frame_;
    Mat4 viewProjection = scene.camera.ProjectionMatrix() * scene.camera.ViewMatrix();
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, viewProjection.m);
    glUniformMatrix4fv(u.lightViewProjection, 1, GL_FALSE, lightViewProjection.m);
    // Points from the surface towards the light, hence the minus sign. Without a light the upward
    // direction only keeps the value valid, as the light colour is then black.
    Vec3 toLight = scene.light ? -scene.light->direction.Normalized() : Vec3::Up();
    glUniform3f(u.toLight, toLight.x, toLight.y, toLight.z);
    if (scene.light)
        SetColor3(u.lightColor, scene.light->color, scene.light->intensity);
    else
        glUniform3f(u.lightColor, 0, 0, 0);
    SetColor3(u.ambientSky, scene.ambientSky);
    SetColor3(u.ambientGround, scene.ambientGround);
    glUniform3f(u.eye, scene.camera.position.x, scene.camera.position.y, scene.camera.position.z);
    glUniform1f(u.shadowBias, kShadowBiasMetres / shadowMap_->DepthRange());
    glUniform1f(u.shadowStrength, scene.light ? scene.light->shadowStrength : 0.0f);
    // Texture unit 0, where RenderScene binds the map.
    glUniform1i(u.shadowMap, 0);
    return u;
}

void GlRenderer::RenderScene(const SceneView& scene, const Mat4& lightViewProjection, bool shadows) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowMap_->Texture());
    // No variant is assumed to be in use at the start of a call, because the shadow and UI passes
    // switch programs in between; the first item therefore goes through UseLit.
    int current = -1;
    const LitUniforms* u = nullptr;
    auto draw = [&](const DrawItem& item, const Mesh& mesh) {
        const Material& m = *item.material;
        Color rim = m.GetColor(Material::kRimColor);
        float rimMin = m.GetFloat(Material::kRimMin);
        // A rim that could not show, being fully transparent, black or starting at the very edge,
        // falls back to the cheaper variant without the rim code.
        bool hasRim = rimMin < 0.999f && rim.a > 0.0f && (rim.r > 0.0f || rim.g > 0.0f || rim.b > 0.0f);
        // An item that receives shadows and has a rim gets 1 | 2 = 3; with shadows off for the
        // pass it gets 2.
        int variant = (shadows && item.receiveShadows ? kShadowVariant : 0) | (hasRim ? kRimVariant : 0);
        if (variant != current) {
            u = &UseLit(variant, scene, lightViewProjection);
            current = variant;
        }
        GpuMesh& gpu = Upload(mesh);
        float normalMatrix[9];
        NormalMatrix(item.model, normalMatrix);
        glUniformMatrix4fv(u->model, 1, GL_FALSE, item.model.m);
        glUniformMatrix3fv(u->normalMatrix, 1, GL_FALSE, normalMatrix);
        glUniform4f(u->color, m.color.r, m.color.g, m.color.b, m.color.a);
        glUniform1f(u->alpha, m.color.a);
        if (hasRim) {
            glUniform4f(u->rimColor, rim.r, rim.g, rim.b, rim.a);
            glUniform1f(u->rimMin, rimMin);
        }
        glBindVertexArray(gpu.vao);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    };
    // Opaque items near to far by the far side of their bounds, so that the depth test spares
    // shading hidden pixels and big pieces such as the ground come last; then see-through ones
    // from far to near over them.
    struct Sorted {
        const DrawItem* item;
        const Mesh* mesh;
        float key;
    };
    std::vector<Sorted> opaque, transparent;
    Vec3 eye = scene.camera.position;
    Mat4 projection = scene.camera.ProjectionMatrix();
    Mat4 viewProjection = projection * scene.camera.ViewMatrix();
    float halfHeightPx = static_cast<float>(scene.camera.pixelHeight) * 0.5f;
    ClipVolume view(viewProjection);
    for (const DrawItem& item : scene.items) {
        // Culling uses the full mesh's bounds, and so do the sort keys below, so changing to a
        // coarser mesh does not move an item in the order.
        if (!item.mesh || !item.material || item.mesh->indices.empty() || !view.Touches(item, *item.mesh)) continue;
        const Mesh* mesh = &MeshOnScreen(item, projection, viewProjection, halfHeightPx);
        Vec3 center = item.model.MultiplyPoint((item.mesh->boundsMin + item.mesh->boundsMax) * 0.5f);
        float distance = Vec3::Distance(center, eye);
        if (item.material->color.a < 0.999f) {
            transparent.push_back({&item, mesh, distance});
        } else {
            Vec3 half = (item.mesh->boundsMax - item.mesh->boundsMin) * 0.5f;
            // A ground whose centre is 5 away with a radius of 50 gets key 55 and is drawn after a
            // ball at 10 with radius 0.5, key 10.5, though its centre is nearer.
            opaque.push_back({&item, mesh, distance + item.model.MultiplyVector(half).Magnitude()});
        }
    }
    std::sort(opaque.begin(), opaque.end(), [](const Sorted& a, const Sorted& b) { return a.key < b.key; });
    for (const Sorted& s : opaque) draw(*s.item, *s.mesh);
    if (transparent.empty()) return;
    std::sort(transparent.begin(), transparent.end(), [](const Sorted& a, const Sorted& b) { return a.key > b.key; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // See-through surfaces are still tested against the opaque depth but do not write their own,
    // so they cannot hide one another. Writing is switched on again afterwards because glClear
    // leaves the depth buffer alone while the mask is off.
    glDepthMask(GL_FALSE);
    for (const Sorted& s : transparent) draw(*s.item, *s.mesh);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// A view drawn over the finished UI: only its own rectangle, whose depth is cleared first.
void GlRenderer::RenderOverUi(const SceneView& view, int width, int height) {
    const CameraView& c = view.camera;
    // The viewport's y counts from the top, GL's from the bottom: y 100 and height 200 in a 720
    // high target give 720 - 300 = 420.
    int bottom = height - (c.viewportY + c.pixelHeight);
    glViewport(c.viewportX, bottom, c.pixelWidth, c.pixelHeight);
    // glClear ignores the viewport but obeys the scissor, so the scissor is what confines the
    // clear to this rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(c.viewportX, bottom, c.pixelWidth, c.pixelHeight);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    // With shadows off no item picks a shadow variant, so the light matrix passed here has no
    // effect on the picture.
    RenderScene(view, Mat4{}, false);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // RenderUi sets no viewport of its own, so the full one must be back before the next run of
    // commands.
    glViewport(0, 0, width, height);
}

// Sends the whole list once per frame, before the first RenderUi call, which may then draw it in
// several runs. The empty cases skipped here draw nothing in RenderUi either, so last frame's
// buffers are not used by mistake.
void GlRenderer::UploadUi(const UiDrawList& ui) {
    if (ui.commands.empty() || ui.vertices.empty()) return;
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.vertices.size() * sizeof(UiVertex)), ui.vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.indices.size() * sizeof(std::uint32_t)),
                 ui.indices.data(), GL_STREAM_DRAW);
    glBindVertexArray(0);
}

// The list was laid out for its own width and height; it is stretched over the target.
std::size_t GlRenderer::RenderUi(const UiDrawList& ui, int width, int height, std::size_t begin, std::size_t end) {
    end = std::min(end, ui.commands.size());
    // Never answers less than `begin`: asked for 40 up to 25 it returns 40, so the next run does
    // not draw commands 25 to 39 again.
    if (begin >= end || ui.vertices.empty()) return std::max(begin, end);
    float listW = ui.width > 0 ? static_cast<float>(ui.width) : static_cast<float>(width);
    float listH = ui.height > 0 ? static_cast<float>(ui.height) : static_cast<float>(height);
    float sx = static_cast<float>(width) / listW, sy = static_cast<float>(height) / listH;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has a source factor of one so that an opaque target stays opaque: half-transparent
    // over 1.0 gives 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ui_.Use();
    // The shader gets the list's own size and the viewport does the stretching. Scissor boxes are
    // in target pixels, so they are scaled by hand below: a 1280 wide list on a 1920 wide target
    // has sx = 1.5.
    glUniform2f(uiScreenSize_, listW, listH);
    glUniform1i(uiTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao_);
    for (std::size_t i = begin; i < end; ++i) {
        const UiDrawCmd& cmd = ui.commands[i];
        if (cmd.indexCount == 0 || cmd.firstIndex + cmd.indexCount > ui.indices.size()) continue;
        // A negative width means no clipping; zero is a real, empty box that hides the command.
        if (cmd.clipW >= 0) {
            glEnable(GL_SCISSOR_TEST);
            int x = static_cast<int>(std::floor(cmd.clipX * sx));
            int w = static_cast<int>(std::ceil(cmd.clipW * sx));
            int h = static_cast<int>(std::ceil(cmd.clipH * sy));
            int yTop = static_cast<int>(std::floor(cmd.clipY * sy));
            // Flipped to GL's bottom-up rows: top 100 and height 50 in 720 give 570. Negative
            // sizes are raised to zero because glScissor rejects them with an error and would keep
            // the previous command's box.
            glScissor(x, height - (yTop + h), std::max(w, 0), std::max(h, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, TextureFor(cmd.texture));
        // With an index buffer bound the last argument is a byte offset, so first index 30 becomes
        // 120.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(cmd.firstIndex) * sizeof(std::uint32_t)));
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    return end;
}

// Runs every 600 frames and frees what has been idle for more than 600, so a copy goes after 601
// to 1200 unused frames. Image keys are not dereferenced, since the image itself may be gone by
// now. A freed mesh or image that is drawn again is simply uploaded anew.
void GlRenderer::EvictUnused() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame_ - it->second.lastFrame > kEvictAfterFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastFrame > kEvictAfterFrames) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderer::Render(const FrameData& frame, Image* capture) {
    // Nothing is drawn on this path and `capture` keeps its old pixels and version.
    if (!ok_ || frame.width <= 0 || frame.height <= 0) return;
    ++frame_;
    const SceneView* scene = frame.scene ? &*frame.scene : nullptr;
    // A scene drawn below the screen's resolution goes into the renderer's own framebuffer, which
    // is then stretched over the full-size one the UI is drawn into.
    float scale = std::clamp(frame.sceneScale, 0.25f, 1.0f);
    bool stretched = scene && scale < 1.0f;
    // At scale 0.5 a 1280 by 720 frame draws its scene at 640 by 360; the lower bound of one pixel
    // keeps a tiny frame from asking for an empty framebuffer.
    int sceneWidth = stretched ? std::max(1, static_cast<int>(std::lround(frame.width * scale))) : frame.width;
    int sceneHeight = stretched ? std::max(1, static_cast<int>(std::lround(frame.height * scale))) : frame.height;
    bool ownTarget = offscreen_ || stretched || (scene && scene->depthTexture);
    bool shadows = scene && scene->light && scene->light->shadows && scene->light->shadowStrength > 0.0f;
    Mat4 lightViewProjection;
    if (shadows) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // Only the faces turned away from the light go into the map: half the triangles, and
        // the acne that depth precision leaves falls on sides the light does not reach anyway.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        glFrontFace(GL_CW);
        RenderShadowMap(*scene, std::clamp(frame.shadowMapSize, 128, 4096));
        lightViewProjection = shadowMap_->LightViewProjection();
    }
    // Target and viewport are set after the shadow pass, which draws at the map's size instead of
    // the scene's.
    if (ownTarget) EnsureTarget(target_, sceneWidth, sceneHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, ownTarget ? target_.fbo : 0);
    glViewport(0, 0, sceneWidth, sceneHeight);
    Color clear = scene ? scene->background : Color::Black();
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (scene) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);  // our meshes wind clockwise seen from outside (see Mesh.h)
        RenderScene(*scene, lightViewProjection, shadows);
    }
    // Where the UI goes on top: the window, or the renderer's own full-size framebuffer.
    GLuint finished = ownTarget && !stretched ? target_.fbo : 0;
    if (stretched) {
        if (offscreen_) {
            EnsureTarget(stretched_, frame.width, frame.height);
            finished = stretched_.fbo;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, finished);
        // Colour alone is stretched, as GL does not allow linear filtering when blitting depth.
        // Each view over the UI clears the depth it needs.
        glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, frame.width, frame.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, finished);
        glViewport(0, 0, frame.width, frame.height);
    }
    // The page models go in between the UI's commands, where their pages are drawn.
    std::size_t uiDrawn = 0;
    if (frame.ui) UploadUi(*frame.ui);
    for (const SceneView& over : frame.overUi) {
        // A view with uiCommandsBefore of 40 is drawn after commands 0 to 39. Views should come in
        // rising order: one with a lower number than its predecessor adds no commands and lands
        // right on top of it.
        if (frame.ui) uiDrawn = RenderUi(*frame.ui, frame.width, frame.height, uiDrawn, over.uiCommandsBefore);
        RenderOverUi(over, frame.width, frame.height);
    }
    if (frame.ui) RenderUi(*frame.ui, frame.width, frame.height, uiDrawn, SIZE_MAX);
    // Read while `finished` is still bound, so the image holds the scene, the UI and the views
    // over it.
    if (capture) {
        capture->width = frame.width;
        capture->height = frame.height;
        capture->rgba.resize(static_cast<std::size_t>(frame.width) * frame.height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, capture->rgba.data());
        // GL reads bottom row first; images run top to bottom.
        std::size_t row = static_cast<std::size_t>(frame.width) * 4;
        // Swapping up to half the height is enough: with 5 rows, 0 and 4 then 1 and 3 trade places
        // and row 2 stays.
        for (int y = 0; y < frame.height / 2; ++y)
            std::swap_ranges(capture->rgba.begin() + y * row, capture->rgba.begin() + (y + 1) * row,
                             capture->rgba.begin() + (frame.height - 1 - y) * row);
        // Blending see-through items in RenderScene can leave alpha below one in the framebuffer,
        // which would make the saved image partly transparent.
        for (std::size_t i = 3; i < capture->rgba.size(); i += 4) capture->rgba[i] = 255;
        // The new version makes TextureFor upload the image again if it is also drawn in the UI.
        ++capture->version;
    }
    // Reached on a window whose scene was drawn unstretched into target_ for its depth texture.
    // The sizes are equal, so nearest filtering copies pixel for pixel.
    if (finished && !offscreen_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, finished);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, frame.width, frame.height, 0, 0, frame.width, frame.height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    if (frame_ % kEvictAfterFrames == 0) EvictUnused();
}

}  // namespace engine
