/*
 * Keeps one navigation mesh per World and builds it lazily. The scene hooks only record the new
 * scene's name and overrides and set rebuildPending_; the mesh itself is built by Rescan, reached
 * from the end-of-frame hook or from Mesh, whichever comes first. Rescan and Build both clear the
 * flag and meet in BuildWith, which replaces the mesh and bumps version_.
 */
#include "engine/nav/NavSystem.h"

#include <memory>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/nav/SceneGeometry.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// The world owns its navigation through the captures of its hooks, so the navigation goes with
// the world; this table only finds it again.
std::unordered_map<World*, std::weak_ptr<NavSystem>>& Systems() {
    static std::unordered_map<World*, std::weak_ptr<NavSystem>> systems;
    return systems;
}

}  // namespace

NavSystem& NavSystem::Of(World& world) {
    auto& systems = Systems();
    // operator[] adds an empty entry for a new world, and lock() gives null both for that and for
    // an entry whose system has died with an earlier world at the same address. Either way a new
    // system is made and the entry overwritten.
    if (auto found = systems[&world].lock()) return *found;
    auto created = std::make_shared<NavSystem>(world);
    NavSystem* raw = created.get();
    systems[&world] = created;
    // This capture is the owning reference. The scene hooks below hold only a raw pointer, so they
    // rely on this hook staying in the world.
    world.AddHook(World::Stage::EndOfFrame, [created] {
        if (created->rebuildPending_) created->Rescan();
    });
    world.AddSceneUnloadingHook([raw](const std::string&, const nlohmann::json&) { raw->OnSceneUnloading(); });
    world.AddSceneLoadedHook(
        [raw](const std::string& scene, const nlohmann::json& definition) { raw->OnSceneLoaded(scene, definition); });
    return *raw;
}

NavSystem& NavSystem::Current() { return Of(World::Current()); }

// Made after its scene has loaded, it builds from that scene at once (without the scene's own
// settings, which only a system made before the load sees).
NavSystem::NavSystem(World& world) : world_(world), sceneName_(world.ActiveSceneName()) {
    rebuildPending_ = !sceneName_.empty();
}

const NavMesh& NavSystem::Mesh() {
    if (rebuildPending_) Rescan();
    return mesh_;
}

void NavSystem::OnSceneUnloading() {
    mesh_.Clear();
    // Without this, a query between unloading and loading would build from the scene being torn
    // down.
    rebuildPending_ = false;
    ++version_;
}

void NavSystem::OnSceneLoaded(const std::string& scene, const nlohmann::json& definition) {
    sceneName_ = scene;
    sceneOverrides_ = definition.is_object() && definition.contains("navigation") ? definition["navigation"]
                                                                                  : nlohmann::json::object();
    rebuildPending_ = true;
}

NavMeshSettings NavSystem::EffectiveSettings() const {
    // Works on a copy, so one scene's overrides do not carry over into the next.
    NavMeshSettings effective = settings;
    if (!sceneOverrides_.empty()) ReadNavMeshSettings(sceneOverrides_, effective, "scene \"" + sceneName_ + "\"");
    return effective;
}

void NavSystem::Rescan() {
    rebuildPending_ = false;
    const NavMeshSettings effective = EffectiveSettings();
    BuildWith(CollectSceneGeometry(world_, effective), effective);
}

void NavSystem::Build(const NavGeometry& geometry) {
    rebuildPending_ = false;
    BuildWith(geometry, EffectiveSettings());
}

void NavSystem::BuildWith(const NavGeometry& geometry, const NavMeshSettings& effective) {
    // Moves on even when no walkable surface results, so path holders notice that outcome too.
    ++version_;
    if (mesh_.Build(geometry, effective))
        Log::Info("Navigation mesh of \"", sceneName_, "\": ", mesh_.PolygonCount(), " polygons from ",
                  geometry.TriangleCount(), " triangles");
    else
        Log::Info("Navigation mesh of \"", sceneName_, "\": no walkable surface");
}

}  // namespace engine
