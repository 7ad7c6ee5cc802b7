/*
 * Keeps each object's cached active flag in step with its own switch and its ancestors', and tells
 * the world to activate or deactivate components when that flag flips. Creation and lookup by name
 * go to the current World. A new component is stored with its owner set before it is attached,
 * because attaching may activate it at once.
 */
#include "engine/scene/GameObject.h"

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace engine {

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::Current().CreateObject(std::move(name), parent);
}

GameObject* GameObject::Find(std::string_view name) { return World::Current().FindByName(name); }

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

// The flag is stored on the root, so calling this on a child marks the whole tree.
void GameObject::DontDestroyOnLoad() { transform_->root()->gameObject()->persistent_ = true; }

bool GameObject::persistent() const { return transform_->root()->gameObject()->persistent_; }

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    ++componentSetVersion_;
    AttachComponent(raw);
    return raw;
}

Component* GameObject::AddComponentByName(std::string_view typeName) {
    // An object has one Transform, so asking for it by name returns the existing one.
    if (typeName == "Transform") return transform_;
    const TypeInfo* type = Registry::FindType(typeName);
    if (!type || !type->addTo) {
        Log::Error("Unknown component type \"", typeName, "\" on ", Path());
        return nullptr;
    }
    return type->addTo(*this);
}

void GameObject::AttachComponent(Component* c) {
    if (constructing_ || !world_) return;
    if (activeInHierarchy_) world_->ActivateComponent(c);
}

void GameObject::RefreshActiveInHierarchy() {
    Transform* parent = transform_->parent();
    // Reads the parent's cached flag, so the parent must be refreshed first; the recursion below
    // runs top-down for that reason.
    bool now = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        if (world_ && !constructing_) {
            // Indexing with a fresh size check keeps the loop valid if activation adds a component
            // here and the vector reallocates.
            for (std::size_t i = 0; i < components_.size(); ++i) {
                Component* c = components_[i].get();
                if (now)
                    world_->ActivateComponent(c);
                else
                    world_->DeactivateComponent(c);
            }
        }
    }
    for (int i = 0; i < transform_->childCount(); ++i) transform_->GetChild(i)->gameObject()->RefreshActiveInHierarchy();
}

std::string GameObject::Path() const {
    std::string path = name;
    // Prepends each ancestor: "C", then "B/C", then "A/B/C".
    for (Transform* t = transform_->parent(); t; t = t->parent()) path = t->gameObject()->name + "/" + path;
    return path;
}

}  // namespace engine
