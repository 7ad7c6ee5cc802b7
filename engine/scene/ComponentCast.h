#pragma once
#include <cstdint>
#include <typeinfo>

#include "engine/scene/Component.h"

namespace engine {

// dynamic_cast<T*>(component), with the answer remembered for each dynamic type. The cast walks
// the class tree comparing type names, and the GetComponent family asks it of every component it
// passes, every frame. A component is held through its one Component base, so whether a type is
// a T never depends on the object, and the static_cast from that base is the T the dynamic_cast
// finds. Kept per thread, and a slot that two types share holds the latest.
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (!requires(Component* base) { static_cast<T*>(base); }) {
        return dynamic_cast<T*>(c);
    } else {
        struct Answer {
            const std::type_info* type = nullptr;
            bool isT = false;
        };
        static thread_local Answer answers[16];
        const std::type_info* type = &typeid(*c);
        Answer& answer = answers[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 15];
        if (answer.type != type) answer = {type, dynamic_cast<T*>(c) != nullptr};
        return answer.isT ? static_cast<T*>(c) : nullptr;
    }
}

}  // namespace engine
