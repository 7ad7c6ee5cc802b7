/*
 * Draws one fixed scene through GlRenderer and measures how long a frame takes until the GPU has
 * finished it, with the shadow pass and without. The scene is built once and the frame refers to
 * its meshes and materials by pointer, so it must outlive the rendering. Both variants are warmed
 * up untimed, then timed in turn, and the samples become counters on the benchmark state. A
 * screenshot can be saved afterwards, outside the timing.
 */
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <string>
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
        // Sized once, before any address is taken: the draw items point into this vector, and
        // growing it later would leave them dangling. Slots 0 to 99 belong to the meshes, slot 100
        // to the ground.
        materials.resize(101);
        materials[100].color = {0.55f, 0.6f, 0.5f, 1};
        view.items.push_back({&ground, Mat4::Identity(), &materials[100], false, true});
        const MeshShape shapes[] = {MeshShape::Box, MeshShape::Sphere, MeshShape::Capsule, MeshShape::Cylinder};
        for (int i = 0; i < 100; ++i) {
            // Ten columns by ten rows: i = 37 gives gx = 7, gz = 3 and, as 37 % 4 = 1, a sphere.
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
            // x runs from -7.2 to 7.2 and z from -3.2 to 11.2. y is half the height plus 0.05, so
            // 0.85 for a capsule and 0.5 for the other shapes.
            Vec3 position{(gx - 4.5f) * 1.6f, size.y * 0.5f + 0.05f, (gz - 2.0f) * 1.6f};
            view.items.push_back({m.mesh.get(), Mat4::TRS(position, Quat::Euler(0, i * 17.0f, 0), m.scale), &material,
                                  true, true, m.shadowMesh.get()});
            keep.push_back(m);
        }
    }
    // Keeps the meshes alive, since the draw items hold only raw pointers to them.
    std::vector<ShapeMesh> keep;
};

// Mean and 99th percentile of the samples, as the counters name_mean_ms and name_p99_ms.
void Report(benchmark::State& state, const char* name, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms) sum += v;
    state.counters[std::string(name) + "_mean_ms"] = sum / static_cast<double>(ms.size());
    // Relies on the sort above. For 300 samples the index is 297, which leaves two slower ones
    // beyond it.
    state.counters[std::string(name) + "_p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

// Each iteration draws the scene twice, with shadows and without, so that the cost of the shadow
// pass shows as a ratio against the plain frame measured in the same run, on the same load.
void BM_HundredLitMeshes720p(benchmark::State& state) {
    GlSurface surface;
    if (!surface.Open({"bench", kWidth, kHeight, false, false})) {
        state.SkipWithError("no GL context");
        return;
    }
    GlRenderer renderer(true);
    HundredMeshScene scene;
    FrameData frame{kWidth, kHeight, scene.view, nullptr};
    // Both variants are warmed, so neither pays for first-use work in its samples.
    for (bool shadows : {true, false}) {
        frame.scene->light->shadows = shadows;
        for (int i = 0; i < 5; ++i) renderer.Render(frame, nullptr);  // uploads and shader warm-up
    }
    glFinish();
    auto timed = [&](bool shadows) {
        frame.scene->light->shadows = shadows;
        auto start = std::chrono::steady_clock::now();
        renderer.Render(frame, nullptr);
        // GL calls may return before the GPU has done the work; without this wait the sample would
        // miss much of the drawing.
        glFinish();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    std::vector<double> shadowed, plain;
    double cpuStart = labbench::ProcessCpuMs();
    for (auto _ : state) {
        shadowed.push_back(timed(true));
        plain.push_back(timed(false));
    }
    state.counters["all_threads_cpu_ms_per_pair"] = (labbench::ProcessCpuMs() - cpuStart) / static_cast<double>(plain.size());
    Report(state, "shadows", shadowed);
    Report(state, "plain", plain);
    // Reads the counters that the two Report calls set, so it has to come after them.
    state.counters["shadows_ratio"] = state.counters["shadows_mean_ms"] / state.counters["plain_mean_ms"];
    if (const char* shot = std::getenv("KNOCKABOUT_BENCH_SCREENSHOT")) {
        frame.scene->light->shadows = true;
        Image image;
        renderer.Render(frame, &image);
        image.SavePng(shot);
    }
}
BENCHMARK(BM_HundredLitMeshes720p)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
