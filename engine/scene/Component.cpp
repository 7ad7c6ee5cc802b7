/*
 * Keeps a component's enabled flag in step with its world and ties its routines to it, passing
 * itself as their owner so that they can be stopped together.
 */
#include "engine/scene/Component.h"

#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace engine {

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without a world or an active hierarchy only the flag changes, and no activation call is
    // made.
    if (!gameObject_ || !gameObject_->world() || !gameObject_->activeInHierarchy()) return;
    if (enabled)
        gameObject_->world()->ActivateComponent(this);
    else
        gameObject_->world()->DeactivateComponent(this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

std::string Component::TypeName() const {
    if (const TypeInfo* type = Registry::TypeOf(this)) return type->name;
    // Component is polymorphic, so typeid gives the derived type, in the compiler's own spelling.
    return typeid(*this).name();
}

RoutineId Component::StartRoutine(Routine routine) {
    // An inactive component gets a warning and an empty id instead of a running routine.
    if (!isActiveAndEnabled()) {
        Log::Warning("Routine not started: ", TypeName(), " on ", gameObject_ ? gameObject_->Path() : "?",
                     " is inactive");
        return {};
    }
    return World::Current().Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineId id) {
    if (id) World::Current().Routines().Stop(id);
}

void Component::StopAllRoutines() { World::Current().Routines().StopAllOf(this); }

}  // namespace engine
