#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "tools/arena/SceneBuilder.h"

// What every fight scene carries besides its arena: water, camera, light, spawn points, the
// revive point and the match's managers; and the water edges fighters climb out at.
namespace arena {

inline constexpr float kSurfaceY = -1.4f;  // m: water surface of every arena
inline constexpr float kSeabedTop = kSurfaceY - 1.2f;  // m: swimmers stand on it

struct Look {
    std::string sky;      // camera background
    std::string water;
    std::string lightColor = "#FFF3E3";
    std::string ambientSky = "#6F7D8F";
    std::string ambientGround = "#463E36";
};

struct Spawn {
    V3 position;
    float yaw = 0;  // degrees
};

// Spawn i faces the arena's centre.
inline Spawn Facing(V3 p, V3 centre = {}) {
    return {p, std::atan2(centre.x - p.x, centre.z - p.z) * 57.29578f};
}

// The objects before the arena: the water surface must exist before the game-mode manager
// refers to it.
inline constexpr const char* kSeabedColour = "#123A5C";
inline constexpr const char* kWaterOpacity = "B8";  // hex alpha appended to the water's colour

inline constexpr float kSeabedSize = 90;     // m: the bed fighters stand on, a square
inline constexpr float kSeaWallHeight = 30;  // m above the bed: nothing thrown clears it

inline void AddWater(Arena& a, const Look& look, float extent = 220) {
    a.Add(Obj("WaterSurface").At({0, kSurfaceY, 0}));
    // Fighters in the water stand on the bed, their centre of mass below the surface. The water
    // lets some light through, so swimmers and the bed under them show; shadows fall on the
    // surface, and a second copy of them on the bed below would only blur them.
    a.Add(Obj("Seabed")
              .At({0, kSeabedTop - 0.5f, 0})
              .Box({kSeabedSize, 1, kSeabedSize})
              .Look("Box", {extent, 1, extent}, kSeabedColour, {}, false)
              .Unshadowed());
    // Unseen walls on the bed's edges: a swimmer who keeps going meets one instead of leaving the
    // bed and falling out of the world.
    const float edge = kSeabedSize / 2 + 0.5f, wallY = kSeabedTop + kSeaWallHeight / 2;
    const V3 alongX{kSeabedSize + 2, kSeaWallHeight, 1}, alongZ{1, kSeaWallHeight, kSeabedSize + 2};
    a.Add(Obj("SeaWall_North").At({0, wallY, edge}).Box(alongX));
    a.Add(Obj("SeaWall_South").At({0, wallY, -edge}).Box(alongX));
    a.Add(Obj("SeaWall_East").At({edge, wallY, 0}).Box(alongZ));
    a.Add(Obj("SeaWall_West").At({-edge, wallY, 0}).Box(alongZ));
    a.Add(Obj("Water")
              .OnLayer(Water)
              .At({0, kSurfaceY - 4, 0})
              .Look("Box", {extent, 8, extent}, look.water + kWaterOpacity)
              .Box({extent, 8, extent}, {}, true)
              .With({{"type", "WaterAreaTrigger"}}));
}

// The objects after the arena; `config` is the scene configuration component. The launcher
// spawns one fighter per round spawn point.
// Spawn points past the round's six (crowds of up to 16 for the benches) stand a step or two in
// front of the first six, towards the middle they face.
inline constexpr std::size_t kSpawnPoints = 16;
inline constexpr float kCrowdStep = 1.3f;  // m

inline std::vector<Spawn> WithCrowdSpawns(const std::vector<Spawn>& spawns) {
    std::vector<Spawn> all = spawns;
    for (std::size_t i = spawns.size(); i < kSpawnPoints; ++i) {
        const Spawn& s = spawns[i % spawns.size()];
        float step = kCrowdStep * static_cast<float>(i / spawns.size());
        float yaw = s.yaw * 0.0174533f;
        all.push_back({{s.position.x + std::sin(yaw) * step, s.position.y, s.position.z + std::cos(yaw) * step}, s.yaw});
    }
    return all;
}

inline void AddFightRig(Arena& a, const Look& look, const std::vector<Spawn>& roundSpawns, V3 revive, json config,
                        const char* mode = "Survive") {
    std::vector<Spawn> spawns = WithCrowdSpawns(roundSpawns);
    Obj born("born_points");
    for (std::size_t i = 0; i < spawns.size(); ++i)
        born.Child(Obj("Born_" + std::to_string(i)).At(spawns[i].position).Euler({0, spawns[i].yaw, 0}));
    a.Add(born);
    a.Add(Obj("RevivePoint").At(revive));

    V3 first = spawns.front().position;
    a.Add(Obj("Main Camera")
              .Tag("MainCamera")
              .At({first.x, 10, first.z - 8})
              .Euler({45, 0, 0})
              .With({{"type", "Camera"}, {"fieldOfView", 52}, {"farClipPlane", 300}, {"backgroundColor", look.sky}})
              .With({{"type", "CameraFollow"}})
              .With({{"type", "CameraDepthMode"}}));
    a.Add(Obj("Directional Light")
              .Euler({52, -35, 0})
              .With({{"type", "Light"},
                     {"color", look.lightColor},
                     {"intensity", 0.78},
                     {"shadows", true},
                     {"shadowStrength", 0.55},
                     {"ambientSky", look.ambientSky},
                     {"ambientGround", look.ambientGround}}));

    a.Add(Obj("PlayerManager").With({{"type", "PlayerManager"}}));
    json manager = {{"type", "GameModeManager"}, {"Mode", mode}, {"Surface", "/WaterSurface"}};
    if (std::string(mode) == "Guide") manager["CountOutDowned"] = true;
    a.Add(Obj("GameModeManager")
              .With(std::move(manager))
              .With(std::move(config)));
    json launcher = {{"type", "GameSceneLauncher"}};
    if (roundSpawns.size() != 6) launcher["_playerCount"] = roundSpawns.size();
    a.Add(Obj("GameSceneLauncher").With(std::move(launcher)));
    // The health bars over the fighters and the damage numbers of the player's hits.
    for (const char* overlay : {"PlayersHP", "PoppingTextManager"})
        a.scene["objects"].push_back({{"template", std::string("Assets/MyGame/Prefabs/UI/") + overlay}, {"name", overlay}});

    a.scene["physics"] = {{"gravity", {0, -9.81, 0}}};
    a.scene["navigation"] = {{"walkableLayers", {"Ground", "Push"}}, {"obstacleLayers", {"Default", "Push_Hammer"}}};
}

// A straight water edge of a floor whose top is at `top` (local to a parent at height 0): the
// grabbable rim fighters pull themselves up by, reaching down to the seabed so that a swimmer's
// climb check sees it; the climb points on its water face, so that a swimmer heading for one
// ends up pressing against the rim, facing it; and the throw points on the floor behind it. `a` and `b` are the edge's ends, `out` the unit direction
// towards the water. Returns the three objects; their names start with `name`.
struct EdgeParts {
    Obj rim, climb, throwPoints;
};

inline EdgeParts WaterEdge(const std::string& name, V3 a, V3 b, V3 out, float top, const std::string& rimColor) {
    float dx = b.x - a.x, dz = b.z - a.z;
    float length = std::sqrt(dx * dx + dz * dz);
    float yaw = std::atan2(dx, dz) * 57.29578f;  // local z runs along the edge
    V3 mid{(a.x + b.x) / 2, 0, (a.z + b.z) / 2};
    auto along = [&](float outward, float y) { return V3{mid.x + out.x * outward, y, mid.z + out.z * outward}; };

    const float rimThickness = 0.22f;
    const float rimDepth = top - kSeabedTop;
    Obj rim = Obj(name + "_Rim");
    rim.OnLayer(Ground)
        .Tag("CanBeGrabbed")
        .At(along(rimThickness / 2, top - rimDepth / 2 + 0.015f))
        .Euler({0, yaw, 0})
        .Block({rimThickness, rimDepth + 0.03f, length}, rimColor);

    Obj climb = Obj(name + "_Climb");
    climb.OnLayer(ClimbPoint)
        .At(along(rimThickness, kSurfaceY))
        .Euler({0, yaw, 0})
        .Scale({1, 1, length})
        .Box({1.2f, 1.2f, 1}, {}, true)
        .With({{"type", "ClimbPointConfig"}, {"IntervalX", 1.5}});

    Obj toss = Obj(name + "_Throw");
    toss.OnLayer(ThrowPoint)
        .At(along(-1.1f, top + 0.05f))
        .Euler({0, yaw, 0})
        .Scale({1, 1, std::fmax(length - 1.5f, 1.0f)})
        .Box({1.2f, 1.2f, 1}, {}, true)
        .With({{"type", "ThrowPointConfig"}, {"IntervalX", 1.5}});
    return {rim, climb, toss};
}

// Adds the edge's parts under `parent` (a path from the scene roots) and queues their authoring.
inline void AddWaterEdge(Arena& arena, Obj& parent, const std::string& parentPath, const std::string& name, V3 a, V3 b,
                         V3 out, float top, const std::string& rimColor) {
    EdgeParts e = WaterEdge(name, a, b, out, top, rimColor);
    parent.Child(e.rim).Child(e.climb).Child(e.throwPoints);
    arena.jobs.push_back({parentPath + "/" + name + "_Climb", AuthoringJob::Shape::Line, true});
    arena.jobs.push_back({parentPath + "/" + name + "_Throw", AuthoringJob::Shape::Line, false});
}

}  // namespace arena
