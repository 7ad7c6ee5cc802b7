/*
 * Owns the game objects and carries them through their life: creation, activation, the calls of
 * each frame, and destruction. objects_ holds ownership, while roots_ and the trees gathered by
 * CollectSubtree hold plain pointers into it. Activation queues components in pendingStart_,
 * RunStarts empties that queue, and the frame passes call only components that have started.
 * Destroy merely sets flags; ReleaseDestroyed acts on them near the end of Frame, just before a
 * requested scene load, so that nothing is freed by Destroy in the middle of a pass. Callbacks can
 * change the object and component lists, hence the many copies, swaps and index loops.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"

namespace engine {
namespace {
World* g_current = nullptr;
}

// Worlds nest through previous_: build A, then B, and B is current; destroy B and the destructor
// makes A current again.
World::World() : previous_(g_current) { g_current = this; }

World::~World() {
    // Routines go first, while the components they belong to still exist.
    routines_.Clear();
    // Tear down without callbacks into half-destroyed game state: mark everything dead first.
    for (auto& o : objects_)
        for (auto& c : o->components_) c->MarkDead();
    objects_.clear();
    if (g_current == this) g_current = previous_;
}

World& World::Current() {
    if (!g_current) throw std::logic_error("no World exists");
    return *g_current;
}

bool World::HasCurrent() { return g_current != nullptr; }

// Returns an object that the world owns. Its Transform is the first component and is marked awoken
// and started here, so it gets no Awake and never enters pendingStart_.
GameObject* World::CreateObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject* o = owned.get();
    o->name = std::move(name);
    o->world_ = this;
    objects_.push_back(std::move(owned));
    // Makes NextObjectWith gather its index again, since its lists hold positions in objects_.
    ++objectsVersion_;
    auto t = std::make_unique<Transform>();
    o->transform_ = t.get();
    t->gameObject_ = o;
    t->awoken_ = t->started_ = true;
    t->hooks_ = Component::HooksOf<Transform>();
    o->components_.push_back(std::move(t));
    roots_.push_back(o);
    if (parent) {
        o->transform_->SetParent(parent, false);
        // A child added to a tree still under construction waits with it: ActivateComponent does
        // nothing until ActivateTree clears the flag.
        o->constructing_ = parent->gameObject()->constructing_;
    }
    // Set directly, without callbacks, because the Transform is the only component so far.
    o->activeInHierarchy_ = o->activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
    return o;
}

void World::AddRoot(GameObject* object) {
    if (std::find(roots_.begin(), roots_.end(), object) == roots_.end()) roots_.push_back(object);
}

// An object that is not a root is left alone without error; DestroyImmediate relies on this when
// it passes every node of a tree.
void World::RemoveRoot(GameObject* object) {
    auto it = std::find(roots_.begin(), roots_.end(), object);
    if (it != roots_.end()) roots_.erase(it);
}

int World::RootIndex(const GameObject* object) const {
    auto it = std::find(roots_.begin(), roots_.end(), object);
    return it == roots_.end() ? -1 : static_cast<int>(it - roots_.begin());
}

// The index counts positions after the object has been taken out. With roots A, B, C, moving A to
// 2 first leaves B, C and then gives B, C, A. An index of 9 is clamped to 2 with the same result,
// and a negative one puts the object in front.
void World::SetRootIndex(GameObject* object, int index) {
    RemoveRoot(object);
    index = std::clamp(index, 0, static_cast<int>(roots_.size()));
    roots_.insert(roots_.begin() + index, object);
}

std::vector<GameObject*> World::Objects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (const auto& o : objects_)
        if (!o->destroyPending_) out.push_back(o.get());
    return out;
}

// For "A/B/C" the head is "A" and Transform::Find receives "B/C". When several roots share the
// name, a root without the rest of the path does not end the search; the next one is tried.
GameObject* World::FindByPath(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (GameObject* root : roots_) {
        if (root->name != head || root->destroyPending_) continue;
        if (slash == std::string_view::npos) return root;
        if (Transform* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

GameObject* World::FindByName(std::string_view name) const {
    for (GameObject* root : roots_) {
        if (root->destroyPending_) continue;
        if (root->name == name) return root;
        if (Transform* t = root->transform()->FindDeep(name)) return t->gameObject();
    }
    return nullptr;
}

std::vector<GameObject*> World::FindWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o->tag == tag && !o->destroyPending_ && o->activeInHierarchy_) out.push_back(o.get());
    return out;
}

// Stage hooks and scene hooks draw ids from one counter, so an id is found in at most one of the
// two lists and RemoveHook can search both.
std::uint64_t World::AddHook(Stage stage, Hook hook) {
    hooks_.push_back({nextHookId_, stage, std::move(hook)});
    return nextHookId_++;
}

void World::RemoveHook(std::uint64_t id) {
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [&](const HookEntry& h) { return h.id == id; }),
                 hooks_.end());
    sceneHooks_.erase(std::remove_if(sceneHooks_.begin(), sceneHooks_.end(),
                                     [&](const SceneHookEntry& h) { return h.id == id; }),
                      sceneHooks_.end());
}

std::uint64_t World::AddSceneLoadedHook(SceneHook hook) {
    sceneHooks_.push_back({nextHookId_, true, std::move(hook)});
    return nextHookId_++;
}

std::uint64_t World::AddSceneUnloadingHook(SceneHook hook) {
    sceneHooks_.push_back({nextHookId_, false, std::move(hook)});
    return nextHookId_++;
}

// Because the pass works on a copy, a hook removed during it still runs this once, and a hook
// added during it first runs the next time the stage comes round.
void World::RunHooks(Stage stage) {
    // Copy: a hook may add or remove hooks.
    std::vector<Hook> run;
    for (const HookEntry& h : hooks_)
        if (h.stage == stage) run.push_back(h.hook);
    for (const Hook& h : run) {
        try {
            h();
        } catch (const std::exception& e) {
            Log::Error("Exception in an engine stage hook: ", e.what());
        }
    }
}

void World::LogException(Component* c, const char* hook, const char* what) {
    std::string where = c && c->gameObject() ? c->gameObject()->Path() : std::string("?");
    Log::Error("Exception in ", where, " ", c ? c->TypeName() : std::string("?"), ".", hook, ": ", what);
}

// Safe to call repeatedly: awoken_ and enableCalled_ are set before the callbacks they stand for,
// so a callback that leads back here does not run a second time. Awake does not depend on
// enabled_, but OnEnable does.
void World::ActivateComponent(Component* c) {
    if (c->destroyPending_ || c->gameObject_->constructing_) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        Invoke(c, "Awake", [&] { c->Awake(); });
    }
    // Awake may have disabled the component or deactivated the object.
    if (c->enabled_ && !c->enableCalled_ && c->gameObject_->activeInHierarchy_ && !c->destroyPending_) {
        c->enableCalled_ = true;
        Invoke(c, "OnEnable", [&] { c->OnEnable(); });
        // A component switched off and on again before its Start is queued twice; RunStarts skips
        // the second entry because started_ is set by then.
        if (!c->started_) pendingStart_.push_back(Ref<Component>(c));
    }
}

// OnDisable runs only if OnEnable was called before, which keeps the two in pairs. The component's
// routines stop in either case.
void World::DeactivateComponent(Component* c) {
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        Invoke(c, "OnDisable", [&] { c->OnDisable(); });
    }
    routines_.StopAllOf(c);
}

// Works in three passes so that the first Awake already sees the whole tree with its final flags.
// CollectSubtree lists parents before children, so each object reads a parent flag that is up to
// date: under an inactive child, a grandchild with activeSelf_ set still comes out inactive.
void World::ActivateTree(GameObject* object) {
    std::vector<GameObject*> tree;
    CollectSubtree(object, tree);
    for (GameObject* o : tree) o->constructing_ = false;
    for (GameObject* o : tree) {
        Transform* parent = o->transform_->parent();
        o->activeInHierarchy_ = o->activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
    }
    for (GameObject* o : tree) {
        if (!o->activeInHierarchy_) continue;
        // Indexed, with the size read each time, because Awake or OnEnable may add components and
        // move the vector's storage.
        for (std::size_t i = 0; i < o->components_.size(); ++i) ActivateComponent(o->components_[i].get());
    }
}

void World::CollectSubtree(GameObject* object, std::vector<GameObject*>& out) {
    out.push_back(object);
    for (int i = 0; i < object->transform_->childCount(); ++i)
        CollectSubtree(object->transform_->GetChild(i)->gameObject(), out);
}

// Flags the whole subtree at once, so searches that test destroyPending_ and the frame passes skip
// it from now on, although the memory stays until ReleaseDestroyed.
void World::Destroy(GameObject* object) {
    if (!object || object->destroyPending_) return;
    std::vector<GameObject*> tree;
    CollectSubtree(object, tree);
    for (GameObject* o : tree) o->destroyPending_ = true;
    destroyPending_ = true;
}

void World::Destroy(Component* component) {
    if (!component || component->destroyPending_) return;
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("A Transform cannot be destroyed; destroy its object instead: ", component->gameObject()->Path());
        return;
    }
    component->destroyPending_ = true;
    destroyPending_ = true;
}

// Every enabled component gets OnDisable before the first OnDestroy runs. OnDestroy is kept for
// components that had their Awake; the Transform is excluded by type, as CreateObject marks it
// awoken.
void World::TearDown(GameObject* object) {
    for (auto& c : object->components_) {
        if (c->enableCalled_) {
            c->enableCalled_ = false;
            Invoke(c.get(), "OnDisable", [&] { c->OnDisable(); });
        }
    }
    for (auto& c : object->components_) {
        routines_.StopAllOf(c.get());
        if (c->awoken_ && !dynamic_cast<Transform*>(c.get())) Invoke(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
        c->MarkDead();
    }
    object->MarkDead();
}

void World::DestroyImmediate(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    std::vector<GameObject*> tree;
    CollectSubtree(object, tree);
    // Reverse order tears down children before parents: a tree listed as A, B, C, D goes D, C, B,
    // A.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) TearDown(*it);
    Transform* t = object->transform_;
    // Only the top object has to be unlinked, since the links inside the subtree vanish along with
    // it.
    if (t->parent_) {
        auto& s = t->parent_->children_;
        s.erase(std::find(s.begin(), s.end(), t));
        t->parent_ = nullptr;
    } else {
        RemoveRoot(object);
    }
    for (GameObject* o : tree) RemoveRoot(o);
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return !o->IsAlive(); }),
                   objects_.end());
    ++objectsVersion_;
}

void World::DestroyImmediate(Component* component) {
    if (!component || !component->IsAlive() || dynamic_cast<Transform*>(component)) return;
    GameObject* o = component->gameObject_;
    if (component->enableCalled_) {
        component->enableCalled_ = false;
        Invoke(component, "OnDisable", [&] { component->OnDisable(); });
    }
    routines_.StopAllOf(component);
    if (component->awoken_) Invoke(component, "OnDestroy", [&] { component->OnDestroy(); });
    auto& cs = o->components_;
    cs.erase(std::remove_if(cs.begin(), cs.end(), [&](const auto& c) { return c.get() == component; }), cs.end());
    // No object came or went, so objectsVersion_ stays as it is; this counter is what tells
    // NextObjectWith that the hooks of an object may have changed.
    ++GameObject::componentSetVersion_;
}

void World::ReleaseDestroyed() {
    if (!destroyPending_) return;
    // Cleared before any callback runs, so a Destroy called from OnDisable or OnDestroy raises it
    // again and is not lost.
    destroyPending_ = false;
    // Objects whose own flag is set go with their whole subtree.
    std::vector<GameObject*> tops;
    for (const auto& o : objects_) {
        if (!o->destroyPending_) continue;
        Transform* p = o->transform_->parent();
        // Only the topmost flagged objects are collected. DestroyImmediate frees the children too,
        // so listing a flagged child beside its flagged parent would leave a dangling pointer in
        // tops.
        if (!p || !p->gameObject()->destroyPending_) tops.push_back(o.get());
    }
    for (GameObject* top : tops) DestroyImmediate(top);
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        auto& cs = objects_[i]->components_;
        for (std::size_t k = 0; k < cs.size(); ++k)
            if (cs[k]->destroyPending_) {
                DestroyImmediate(cs[k].get());
                // The erase moved the next component into slot k, so k must be visited again. At k
                // = 0 the unsigned value wraps round and the loop's increment brings it back to 0.
                --k;
            }
    }
}

std::size_t World::NextObjectWith(std::uint8_t hook, std::size_t from) {
    HookObjects& index = hookObjects_;
    // The stored versions begin at the largest value, so the first call finds a mismatch and
    // builds the lists.
    if (index.objectsVersion != objectsVersion_ || index.componentsVersion != GameObject::ComponentSetVersion()) {
        index.objectsVersion = objectsVersion_;
        index.componentsVersion = GameObject::ComponentSetVersion();
        index.update.clear();
        index.fixedUpdate.clear();
        index.lateUpdate.clear();
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            std::uint8_t hooks = 0;
            for (const auto& c : objects_[i]->components_) hooks |= c->hooks_;
            if (hooks & Component::kUpdateHook) index.update.push_back(i);
            if (hooks & Component::kFixedUpdateHook) index.fixedUpdate.push_back(i);
            if (hooks & Component::kLateUpdateHook) index.lateUpdate.push_back(i);
        }
    }
    const std::vector<std::size_t>& with = hook == Component::kUpdateHook        ? index.update
                                           : hook == Component::kFixedUpdateHook ? index.fixedUpdate
                                                                                 : index.lateUpdate;
    // The lists are filled in ascending order, as the binary search requires. With {2, 5, 9}, from
    // = 3 gives 5, while from = 10 gives objects_.size(), which ends the caller's loop.
    auto next = std::lower_bound(with.begin(), with.end(), from);
    return next == with.end() ? objects_.size() : *next;
}

// An object none of whose components overrides the hook has nothing to run, so the pass skips
// straight to the next one that has; the index is gathered again whenever objects or components
// come or go, mid-pass too, so the pass visits what walking every object would have.
template <class F>
void World::ForEachActive(std::uint8_t hook, F&& f) {
    // The count is taken once: with 10 objects, one created by a callback lands at index 10 and
    // waits for the next pass. The second test in the loop covers callbacks that shrink the list.
    std::size_t n = objects_.size();
    for (std::size_t i = hook ? NextObjectWith(hook, 0) : 0; i < n && i < objects_.size();
         i = hook ? NextObjectWith(hook, i + 1) : i + 1) {
        GameObject* o = objects_[i].get();
        if (!o->activeInHierarchy_ || o->destroyPending_ || o->constructing_) continue;
        for (std::size_t k = 0; k < o->components_.size(); ++k) {
            Component* c = o->components_[k].get();
            if ((hook && !(c->hooks_ & hook)) || !c->enabled_ || !c->started_ || c->destroyPending_) continue;
            f(c);
            // A callback may deactivate its own object, and the remaining components must then not
            // be called.
            if (!o->activeInHierarchy_) break;
        }
    }
}

// Repeats until the queue is empty, so components created or enabled inside a Start get theirs in
// the same call.
void World::RunStarts() {
    while (!pendingStart_.empty()) {
        std::vector<Ref<Component>> batch;
        // The swap lets Start push new entries into pendingStart_ without disturbing the batch
        // being walked.
        batch.swap(pendingStart_);
        std::vector<Ref<Component>> waiting;
        for (Ref<Component>& ref : batch) {
            Component* c = ref.Get();
            if (!c || c->started_) continue;
            if (!c->isActiveAndEnabled() || c->destroyPending_) {
                waiting.push_back(ref);
                continue;
            }
            c->started_ = true;
            Invoke(c, "Start", [&] { c->Start(); });
        }
        // Components disabled before their Start get it when enabled again.
        for (auto& w : waiting)
            if (w && w->enableCalled_) pendingStart_.push_back(w);
        // Without this exit, an entry that stays queued but cannot start, such as an enabled
        // component already flagged for destruction, would keep the loop turning forever.
        if (!waiting.empty() && pendingStart_.size() == waiting.size()) {
            pendingStart_.clear();
            break;
        }
    }
}

void World::Frame(float unscaledDelta) {
    Time::BeginFrame(unscaledDelta);
    RunHooks(Stage::Input);
    RunStarts();
    int steps = 0;
    // The limit of 50 keeps one very long frame from running an unbounded number of steps.
    while (Time::FixedStepDue() && steps < 50) {
        ++steps;
        Time::BeginFixedStep();
        ForEachActive(Component::kFixedUpdateHook, [&](Component* c) { Invoke(c, "FixedUpdate", [&] { c->FixedUpdate(); }); });
        RunHooks(Stage::Physics);
        routines_.Tick(RoutineScheduler::Stage::FixedStep);
        Time::EndFixedStep();
        // Components enabled during this step get their Start before the next step calls
        // FixedUpdate.
        RunStarts();
    }
    RunStarts();
    ForEachActive(Component::kUpdateHook, [&](Component* c) { Invoke(c, "Update", [&] { c->Update(); }); });
    routines_.Tick(RoutineScheduler::Stage::Update);
    ForEachActive(Component::kLateUpdateHook, [&](Component* c) { Invoke(c, "LateUpdate", [&] { c->LateUpdate(); }); });
    RunHooks(Stage::AfterLateUpdate);
    RunHooks(Stage::Render);
    routines_.Tick(RoutineScheduler::Stage::EndOfFrame);
    RunHooks(Stage::EndOfFrame);
    ReleaseDestroyed();
    if (!pendingScene_.empty()) {
        std::string scene;
        // Emptied before loading, so a LoadScene call made while the new scene is being set up
        // counts as a fresh request for the following frame.
        scene.swap(pendingScene_);
        LoadSceneNow(scene);
    }
}

// Only the name is stored, so the last request in a frame wins.
void World::LoadScene(std::string nameOrAddress) { pendingScene_ = std::move(nameOrAddress); }

bool World::LoadSceneNow(const std::string& nameOrAddress) {
    // The definition is fetched before anything is destroyed; on failure the current scene stays
    // untouched.
    auto definition = Templates::LoadScene(nameOrAddress);
    if (!definition) {
        Log::Error("Scene \"", nameOrAddress, "\" cannot be loaded; staying in \"", activeScene_, "\"");
        return false;
    }
    // Unloading hooks receive the old scene's name together with the new scene's definition. The
    // list is copied because a hook may change it.
    for (const SceneHookEntry& h : std::vector<SceneHookEntry>(sceneHooks_))
        if (!h.loaded) h.hook(activeScene_, *definition);
    // Collected first because DestroyImmediate removes entries from roots_. Only a root's own
    // persistent_ flag counts; its children share its fate.
    std::vector<GameObject*> doomed;
    for (GameObject* root : roots_)
        if (!root->persistent_) doomed.push_back(root);
    for (GameObject* root : doomed) DestroyImmediate(root);
    activeScene_ = Templates::SceneName(nameOrAddress);
    for (const SceneHookEntry& h : std::vector<SceneHookEntry>(sceneHooks_))
        if (h.loaded) h.hook(activeScene_, *definition);
    Templates::BuildScene(*definition, nameOrAddress);
    Log::Info("Scene loaded: ", activeScene_);
    return true;
}

void World::SetApplicationFocus(bool focused) {
    // Hook 0 turns off the filter by overridden hook, but components that are disabled or not yet
    // started are still passed over.
    ForEachActive(0, [&](Component* c) { Invoke(c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); }); });
}

}  // namespace engine
