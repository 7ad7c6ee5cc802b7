#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSettings.h"

namespace engine {

class World;

// The navigation of one engine World. At every scene load the mesh is marked for a rebuild from
// the scene's static colliders, which runs at the end of the scene's first frame or at the first
// query before that. The scene's "navigation" object overrides `settings` for that scene; make
// the system before the first scene loads so that it sees every scene's settings.
class NavSystem {
public:
    // The navigation of `world`, created (and hooked into its frame loop) on first use; it lives
    // as long as the world.
    static NavSystem& Of(World& world);
    static NavSystem& Current();

    explicit NavSystem(World& world);
    NavSystem(const NavSystem&) = delete;
    NavSystem& operator=(const NavSystem&) = delete;

    // Settings for every scene; set them before the scene loads (the game passes its ground layers).
    NavMeshSettings settings;

    // The current mesh, built first when a rebuild is pending.
    const NavMesh& Mesh();
    // Rebuilds now from the static colliders of the loaded scene (call when the arena changes).
    void Rescan();
    // Rebuilds now from the given triangles instead of the scene's colliders.
    void Build(const NavGeometry& geometry);
    // Bumped whenever the mesh is rebuilt or dropped: paths found before are void.
    std::uint64_t version() const { return version_; }

private:
    void OnSceneLoaded(const std::string& scene, const nlohmann::json& definition);
    void OnSceneUnloading();
    NavMeshSettings EffectiveSettings() const;
    void BuildWith(const NavGeometry& geometry, const NavMeshSettings& effective);

    World& world_;
    NavMesh mesh_;
    nlohmann::json sceneOverrides_ = nlohmann::json::object();
    std::string sceneName_;
    std::uint64_t version_ = 0;
    bool rebuildPending_ = false;
};

}  // namespace engine
