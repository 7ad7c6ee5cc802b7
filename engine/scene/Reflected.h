#pragma once

namespace engine {
template <class T>
class TypeBuilder;
}

// Inside a component's class: its registration (KNOCKABOUT_COMPONENT, in the same namespace) may
// read and write the private members it lists, so fields kept from other code stay reachable by
// templates, scenes and the automation driver under their registered names.
#define KNOCKABOUT_REFLECTED(Type) friend void ReflectComponent_##Type(::engine::TypeBuilder<Type>& r)
