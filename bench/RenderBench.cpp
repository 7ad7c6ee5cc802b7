#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <vector>

#include "LabBench.h"
#include "engine/gfx/Image.h"
#include "engine/render/gl/detail/GlRenderer.h"
#include "engine/render/gl/GlSurface.h"

using namespace engine;

namespace {

constexpr int kWidth = 1280, kHeight = 720;


// A fight-sized arena: a ground plane and 100 lit, shadow-casting meshes of every shape under the
// 45-degree follow camera.
struct HundredMeshScene {
    Mesh ground = Mesh::Plane(60, 60);
    std::vector<Material> materials;
    SceneView view;

    HundredMeshScene() {
        view.camera.position = {0, 10, -7};
        view.camera.rotation = Quat::Euler(45, 0, 0);
        view.camera.pixelWidth = kWidth;
        view.camera.pixelHeight = kHeight;
        view.light = DirectionalLight{};
        view.light->direction = Vec3{0.6f, -0.75f, 0.45f}.Normalized();  // a low sun: long shadows
        materials.resize(101);
        materials[100].color = {0.55f, 0.6f, 0.5f, 1};
        view.items.push_back({&ground, Mat4::Identity(), &materials[100], false, true});
        const MeshShape shapes[] = {MeshShape::Box, MeshShape::Sphere, MeshShape::Capsule, MeshShape::Cylinder};
        for (int i = 0; i < 100; ++i) {
            int gx = i % 10, gz = i / 10;
            MeshShape shape = shapes[i % 4];
            Vec3 size = shape == MeshShape::Capsule ? Vec3{0.6f, 1.6f, 0.6f} : Vec3{0.9f, 0.9f, 0.9f};
            ShapeMesh m = MeshForShape(shape, size);
            Material& material = materials[i];
            material.color = Color{0.3f + 0.07f * gx, 0.25f + 0.06f * gz, 0.9f - 0.07f * gx, 1};
            if (i % 7 == 0) {
                material.SetColor(Material::kRimColor, Color::Yellow());
                material.SetFloat(Material::kRimMin, 0.3f);
            }
            Vec3 position{(gx - 4.5f) * 1.6f, size.y * 0.5f + 0.05f, (gz - 2.0f) * 1.6f};
            view.items.push_back({m.mesh.get(), Mat4::TRS(position, Quat::Euler(0, i * 17.0f, 0), m.scale), &material,
                                  true, true, m.shadowMesh.get()});
            keep.push_back(m);
        }
    }
    std::vector<ShapeMesh> keep;
};

void BM_HundredLitMeshes720p(benchmark::State& state) {
    GlSurface surface;
    if (!surface.Open({"bench", kWidth, kHeight, false, false})) {
        state.SkipWithError("no GL context");
        return;
    }
    GlRenderer renderer(true);
    HundredMeshScene scene;
    scene.view.light->shadows = state.range(0) != 0;
    FrameData frame{kWidth, kHeight, scene.view, nullptr};
    for (int i = 0; i < 5; ++i) renderer.Render(frame, nullptr);  // uploads and shader warm-up
    glFinish();
    std::vector<double> ms;
    double cpuStart = labbench::ProcessCpuMs();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        renderer.Render(frame, nullptr);
        glFinish();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    double cpuPerFrame = (labbench::ProcessCpuMs() - cpuStart) / static_cast<double>(ms.size());
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms) sum += v;
    state.counters["mean_ms"] = sum / static_cast<double>(ms.size());
    state.counters["all_threads_cpu_ms"] = cpuPerFrame;
    auto p99 = static_cast<std::size_t>(static_cast<double>(ms.size()) * 0.99);
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, p99)];
    const char* shot = std::getenv("KNOCKABOUT_BENCH_SCREENSHOT");
    if (shot && scene.view.light->shadows) {
        Image image;
        renderer.Render(frame, &image);
        image.SavePng(shot);
    }
}
// Argument: shadows on (1) or off (0).
BENCHMARK(BM_HundredLitMeshes720p)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
