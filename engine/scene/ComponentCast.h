#pragma once
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "engine/scene/Component.h"

namespace engine {

// dynamic_cast<T*>(component), with the answer remembered for each dynamic type. The cast walks
// the class tree comparing type names, and the GetComponent family asks it of every component it
// passes, every frame. A component is held through its one Component base, so whether a type is
// a T never depends on the object, and the static_cast from that base is the T the dynamic_cast
// finds. Kept per thread in a small table hashed by type: a type that finds its few slots taken
// is answered by the cast and takes its first slot over.
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (!requires(Component* base) { static_cast<T*>(base); }) {
        return dynamic_cast<T*>(c);
    } else {
        constexpr std::size_t kSlots = 32, kProbes = 4;
        struct Answers {
            const std::type_info* type[kSlots] = {};
            bool isT[kSlots] = {};
        };
        static thread_local Answers answers;
        const std::type_info* type = &typeid(*c);
        const std::size_t home = (reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 59;
        std::size_t slot = home;
        for (std::size_t probe = 0; probe < kProbes; ++probe) {
            const std::size_t at = (home + probe) % kSlots;
            if (answers.type[at] == type) return answers.isT[at] ? static_cast<T*>(c) : nullptr;
            if (!answers.type[at]) {
                slot = at;
                break;
            }
        }
        answers.type[slot] = type;
        answers.isT[slot] = dynamic_cast<T*>(c) != nullptr;
        return answers.isT[slot] ? static_cast<T*>(c) : nullptr;
    }
}

}  // namespace engine
