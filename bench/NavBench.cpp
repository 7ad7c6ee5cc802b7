/*
 * Times three navigation mesh operations on one made-up arena: building the mesh, finding a path
 * and finding the nearest point. Arena30 reseeds the shared random generator before placing its
 * crates, so each benchmark gets the same geometry. The two query benchmarks build their mesh
 * first, then reseed and draw 256 inputs. Their timed loops cycle through those inputs, which
 * keeps the drawing of random numbers off the clock.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"

using namespace engine;

namespace {

// A 30 x 30 m walled arena with crates, a raised platform with a ramp and a low wall across it:
// about what a fight scene holds.
NavGeometry Arena30() {
    NavGeometry g;
    // Sizes are full extents around a centre: the floor's top lies at -0.5 + 1/2 = 0, and the
    // walls' inner faces at 15.5 - 1/2 = 15 m.
    g.AddBox({0, -0.5f, 0}, {30, 1, 30}, Quat::Identity());
    for (float side : {-15.5f, 15.5f}) {
        g.AddBox({side, 1.5f, 0}, {1, 3, 32}, Quat::Identity());
        g.AddBox({0, 1.5f, side}, {32, 3, 1}, Quat::Identity());
    }
    Random::Seed(3);
    for (int i = 0; i < 12; ++i) {
        const Vec3 at{Random::Range(-12.0f, 12.0f), 0.6f, Random::Range(-12.0f, 12.0f)};
        g.AddBox(at, {1.2f, 1.2f, 1.2f}, Quat::Euler(0, Random::Range(0.0f, 90.0f), 0));
    }
    g.AddBox({8, 1, 8}, {6, 2, 6}, Quat::Identity());                      // platform, top at 2 m
    g.AddBox({8, 1, 2.5f}, {2, 0.3f, 6}, Quat::Euler(-20, 0, 0));          // ramp onto it
    g.AddBox({-6, 0.75f, 0}, {0.5f, 1.5f, 14}, Quat::Identity());           // low wall
    return g;
}

void NavMeshBuild30m(benchmark::State& state) {
    const NavGeometry arena = Arena30();
    int polygons = 0;
    for (auto _ : state) {
        // A fresh mesh each time, so its construction and destruction are timed along with Build.
        NavMesh mesh;
        benchmark::DoNotOptimize(mesh.Build(arena, {}));
        polygons = mesh.PolygonCount();
    }
    state.counters["polygons"] = polygons;
}
BENCHMARK(NavMeshBuild30m)->Unit(benchmark::kMillisecond);

// Paths between random floor points, as the AI's searches ask for them.
void NavMeshPath30m(benchmark::State& state) {
    NavMesh mesh;
    mesh.Build(Arena30(), {});
    Random::Seed(5);
    std::vector<std::pair<Vec3, Vec3>> queries;
    for (int i = 0; i < 256; ++i)
        queries.push_back({{Random::Range(-14.0f, 14.0f), 1, Random::Range(-14.0f, 14.0f)},
                           {Random::Range(-14.0f, 14.0f), 1, Random::Range(-14.0f, 14.0f)}});
    std::vector<Vec3> corners;
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        const auto& [a, b] = queries[i++ % queries.size()];
        // Any status but None counts, so the counter below is the share of queries, 0 to 1, that
        // gave some path.
        found += mesh.FindPath(a, b, corners) != PathStatus::None;
    }
    state.counters["found"] = benchmark::Counter(static_cast<double>(found) / state.iterations());
}
BENCHMARK(NavMeshPath30m)->Unit(benchmark::kMicrosecond);

void NavMeshNearest30m(benchmark::State& state) {
    NavMesh mesh;
    mesh.Build(Arena30(), {});
    Random::Seed(6);
    std::vector<Vec3> points;
    for (int i = 0; i < 256; ++i) points.push_back({Random::Range(-15.0f, 15.0f), 1, Random::Range(-15.0f, 15.0f)});
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(mesh.NearestPoint(points[i++ % points.size()]));
}
BENCHMARK(NavMeshNearest30m)->Unit(benchmark::kMicrosecond);

}  // namespace
