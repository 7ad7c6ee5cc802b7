/*
 * Ties a scene node to its Transform and the components it owns, and searches them by type on the
 * object, down its subtree or up its parents. Typed adds build the component, record its hooks and
 * pass it to the untyped overload, which takes ownership. Searches skip components marked for
 * destruction, so callers see them as already gone. The template bodies come after the class
 * because they need the complete Transform.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class World;

// A named node of the scene: one Transform, any number of components. Created through
// GameObject::Create or a template; destroyed through World::Destroy (deferred to the end of the
// frame) or DestroyImmediate.
class GameObject : public Object {
public:
    ~GameObject() override;

    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // The first object so named, depth-first from the scene roots (active or not).
    static GameObject* Find(std::string_view name);

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform* transform() const { return transform_; }
    World* world() const { return world_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    // Survives single-mode scene loads (applies to the object's root).
    void DontDestroyOnLoad();
    bool persistent() const;
    bool destroyPending() const { return destroyPending_; }

    template <class T, class... Args> T* AddComponent(Args&&... args);
    Component* AddComponent(std::unique_ptr<Component> component);
    // By registered type name; null (and logged) when the type is unknown.
    Component* AddComponentByName(std::string_view typeName);

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // Grows whenever a component is added to or removed from any object.
    static std::uint64_t ComponentSetVersion() { return componentSetVersion_; }

    // "Root/Child/Grandchild".
    std::string Path() const;

private:
    friend class World;
    friend class Transform;
    friend struct TemplateBuilder;
    // Private because a bare object has no transform_, which SetActive, Path and the subtree
    // searches dereference unchecked; whoever constructs one must fill it in first.
    GameObject() = default;

    void AttachComponent(Component* c);
    void RefreshActiveInHierarchy();
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    // One counter for all objects: a change says that some object's set differs, not which one.
    inline static std::uint64_t componentSetVersion_ = 0;
    World* world_ = nullptr;
    Transform* transform_ = nullptr;
    // Owns the components. AddComponent appends and lookups return the first match, so order
    // decides between several of one type.
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    // Cached activeSelf_ combined with the parent's own cached value. It starts true, so the first
    // refresh of an active object sees no change and activates nothing; components added later are
    // handled by AttachComponent.
    bool activeInHierarchy_ = true;
    // Only the root's copy is read by persistent().
    bool persistent_ = false;
    bool destroyPending_ = false;
    bool constructing_ = false;  // built from a template: Awake waits until the whole tree exists
};

}  // namespace engine

#include "engine/scene/ComponentCast.h"
#include "engine/scene/Transform.h"

namespace engine {

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    // Must precede the add, which may activate the component at once, and T is no longer known
    // after the conversion to Component.
    raw->hooks_ = Component::HooksOf<T>();
    // T cannot be deduced from this argument, so the call picks the non-template overload.
    AddComponent(std::unique_ptr<Component>(std::move(owned)));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (!c->destroyPending_)
            if (T* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->destroyPending_)
            if (T* t = ComponentCast<T>(c.get())) out.push_back(t);
    return out;
}

// Depth-first: this object's components, then each child's subtree in order. With firstOnly, out
// must start empty, since any entry in it ends the walk after the first child.
template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    // Pruning the whole subtree loses nothing, as descendants of an inactive object are inactive
    // too. The starting object is tested as well, so an inactive one yields no result by default.
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
        if (c->destroyPending_) continue;
        if (T* t = ComponentCast<T>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (int i = 0; i < transform_->childCount(); ++i) {
        transform_->GetChild(i)->gameObject()->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

// Begins with this object itself and ignores active state, so a match on an inactive ancestor
// counts.
template <class T>
T* GameObject::GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

// AddComponent sets gameObject_ after the component is constructed, so these forwarders cannot be
// used in its constructor.
template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
// Searches only when the slot reads null, which also happens once the cached component has died. A
// miss leaves the slot null, so the next call searches again.
template <class T> T* Component::GetComponentCached(Ref<T>& slot) const {
    if (T* t = slot.Get()) return t;
    slot = GetComponent<T>();
    return slot.Get();
}

}  // namespace engine
