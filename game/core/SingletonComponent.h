#pragma once
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace knockabout {

// A component singleton on its own persistent object, named after the type ("GM"). The first
// access destroys any copies placed in a scene by hand and creates the one instance, so the
// defaults of T's constructor are the values in force. A destroyed instance counts as none.
template <class T>
class SingletonComponent : public engine::Component {
public:
    static T* Instance() {
        if (!instance_) {
            std::lock_guard lock(syncRoot_);
            if (!instance_) {
                engine::World& world = engine::World::Current();
                for (T* stray : world.FindComponents<T>(true)) world.DestroyImmediate(stray->gameObject());
                const engine::TypeInfo* type = engine::Registry::TypeOf<T>();
                engine::GameObject* holder = engine::GameObject::Create(type ? type->name : typeid(T).name());
                holder->DontDestroyOnLoad();
                instance_ = holder->AddComponent<T>();
            }
        }
        return instance_.Get();
    }
    static bool HasInstance() { return static_cast<bool>(instance_); }

private:
    static inline engine::Ref<T> instance_;
    static inline std::mutex syncRoot_;
};

// The persistent host of timed routines for code that is not itself a component.
class RoutineRunner : public SingletonComponent<RoutineRunner> {};

}  // namespace knockabout
