#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/RoutineScheduler.h"

namespace engine {

// The frame loop and the objects of the loaded scene (plus the persistent ones). Each frame, in
// this order: input stage, zero or more fixed steps (FixedUpdate, physics step with its callbacks,
// routines waiting for the step), Start of new components, Update, routines, LateUpdate, the
// after-late-update stage (tweens, UI layout), render, end-of-frame routines, the end-of-frame
// stage (input reset), deferred destruction, then a requested scene load.
class World {
public:
    enum class Stage { Input, Physics, AfterLateUpdate, Render, EndOfFrame };
    using Hook = std::function<void()>;
    using SceneHook = std::function<void(const std::string& scene, const nlohmann::json& definition)>;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world game code talks to; the most recently constructed one that is still alive.
    static World& Current();
    static bool HasCurrent();

    void Frame(float unscaledDelta);

    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Deferred to the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);

    const std::vector<GameObject*>& Roots() const { return roots_; }
    // Every live object in creation order.
    std::vector<GameObject*> Objects() const;
    // "A/B/C" from the roots; the first match at each step.
    GameObject* FindByPath(std::string_view path) const;
    // Depth-first from the roots, inactive objects included.
    GameObject* FindByName(std::string_view name) const;
    std::vector<GameObject*> FindWithTag(std::string_view tag) const;
    template <class T> std::vector<T*> FindComponents(bool includeInactive = false) const;

    // Stage hooks run in the order they were added; the id removes one.
    std::uint64_t AddHook(Stage stage, Hook hook);
    void RemoveHook(std::uint64_t id);
    // Loaded: the old scene is gone and the new one is about to be built (per-scene systems such as
    // physics set up here). Unloading: before the old scene's objects are destroyed.
    std::uint64_t AddSceneLoadedHook(SceneHook hook);
    std::uint64_t AddSceneUnloadingHook(SceneHook hook);

    // Single-mode load at the end of this frame: every object not marked persistent goes, then
    // the scene's objects are built. Scenes live in <asset root>/Scenes/<name>.json or at an
    // asset address ("Assets/MyGame/Scenes/Level1").
    void LoadScene(std::string nameOrAddress);
    // Loads now (tests and the boot sequence use it between frames).
    bool LoadSceneNow(const std::string& nameOrAddress);
    const std::string& ActiveSceneName() const { return activeScene_; }
    bool SceneLoadPending() const { return !pendingScene_.empty(); }

    void SetApplicationFocus(bool focused);

    RoutineScheduler& Routines() { return routines_; }

    // Runs a component hook, logging an exception with the object and hook instead of passing it on.
    template <class F> void Invoke(Component* c, const char* hook, F&& f);

    // Engine internals used by GameObject and Transform.
    void ActivateTree(GameObject* object);
    void DeactivateComponent(Component* c);
    void ActivateComponent(Component* c);
    void AddRoot(GameObject* object);
    void RemoveRoot(GameObject* object);
    int RootIndex(const GameObject* object) const;
    void SetRootIndex(GameObject* object, int index);

private:
    struct HookEntry {
        std::uint64_t id;
        Stage stage;
        Hook hook;
    };
    struct SceneHookEntry {
        std::uint64_t id;
        bool loaded;
        SceneHook hook;
    };

    void RunHooks(Stage stage);
    void RunStarts();
    // Every started, enabled component of an active object that overrides `hook` (0: all of them).
    template <class F> void ForEachActive(std::uint8_t hook, F&& f);
    // The first index from `from` on of an object with a component overriding `hook` (a frame
    // hook), or past the end: a frame pass visits those objects alone.
    std::size_t NextObjectWith(std::uint8_t hook, std::size_t from);
    void CollectSubtree(GameObject* object, std::vector<GameObject*>& out);
    void TearDown(GameObject* object);
    void ReleaseDestroyed();
    void LogException(Component* c, const char* hook, const char* what);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::uint64_t objectsVersion_ = 0;  // grows whenever an object is added to or taken from objects_
    // Indices into objects_ of the objects with a component overriding each frame hook, as of
    // the versions they were gathered at.
    struct HookObjects {
        std::uint64_t objectsVersion = ~0ull, componentsVersion = ~0ull;
        std::vector<std::size_t> update, fixedUpdate, lateUpdate;
    } hookObjects_;
    std::vector<GameObject*> roots_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<HookEntry> hooks_;
    std::vector<SceneHookEntry> sceneHooks_;
    std::uint64_t nextHookId_ = 1;
    RoutineScheduler routines_;
    std::string activeScene_;
    std::string pendingScene_;
    bool destroyPending_ = false;
    World* previous_ = nullptr;
};

template <class F>
void World::Invoke(Component* c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogException(c, hook, e.what());
    } catch (...) {
        LogException(c, hook, "unknown exception");
    }
}

template <class T>
std::vector<T*> World::FindComponents(bool includeInactive) const {
    std::vector<T*> out;
    for (GameObject* root : roots_) {
        auto found = root->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

}  // namespace engine
