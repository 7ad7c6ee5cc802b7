#pragma once
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

// Behaviour attached to a GameObject. The hooks are called by the World's frame loop; the owner
// is set before Awake. Exceptions thrown from a hook are logged with the object and hook name, and
// the frame carries on.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    // GetComponent, remembered in `slot` for as long as that component lives (per-frame callers).
    template <class T> T* GetComponentCached(Ref<T>& slot) const;

    // The registered type name ("Rigidbody", "GM"), or the C++ type name when unregistered.
    std::string TypeName() const;

    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Set before the first physics step to receive OnCollisionStay every step of a contact.
    bool wantsCollisionStay = false;

    // The hooks a component type overrides, so that the frame loop and the physics skip the
    // others. Worked out from the type the component was added as; all of them when unknown.
    enum Hook : std::uint8_t {
        kUpdateHook = 1,
        kFixedUpdateHook = 2,
        kLateUpdateHook = 4,
        kTriggerHooks = 8,  // OnTriggerEnter or OnTriggerExit
        kAllHooks = 0xFF,
    };
    template <class T> static constexpr std::uint8_t HooksOf();
    bool Overrides(Hook hook) const { return (hooks_ & hook) != 0; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnApplicationFocus(bool) {}

private:
    friend class GameObject;
    friend class World;

    GameObject* gameObject_ = nullptr;
    std::uint8_t hooks_ = kAllHooks;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool destroyPending_ = false;
};

// A hook counts as overridden unless `T` still has Component's own (a type that declares it
// more than once counts as overriding it).
namespace hooks {
template <class T> concept InheritsUpdate = std::is_same_v<decltype(&T::Update), void (Component::*)()>;
template <class T> concept InheritsFixedUpdate = std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
template <class T> concept InheritsLateUpdate = std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
template <class T> concept InheritsTriggers =
    std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider*)> &&
    std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider*)>;
}  // namespace hooks

template <class T>
constexpr std::uint8_t Component::HooksOf() {
    std::uint8_t mask = 0;
    if (!hooks::InheritsUpdate<T>) mask |= kUpdateHook;
    if (!hooks::InheritsFixedUpdate<T>) mask |= kFixedUpdateHook;
    if (!hooks::InheritsLateUpdate<T>) mask |= kLateUpdateHook;
    if (!hooks::InheritsTriggers<T>) mask |= kTriggerHooks;
    return mask;
}

}  // namespace engine
