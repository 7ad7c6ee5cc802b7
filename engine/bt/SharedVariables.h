#pragma once
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/math/Vec.h"
#include "engine/scene/Object.h"

namespace engine {

class GameObject;

using SharedValue = std::variant<bool, int, float, std::string, Vec3, Ref<GameObject>>;

// A tree's variables by name, shared by all its tasks and reachable from outside the tree.
class SharedVariables {
public:
    void Set(const std::string& name, SharedValue value) { values_[name] = std::move(value); }
    bool Has(std::string_view name) const { return values_.find(name) != values_.end(); }

    // The value as a T (ints and floats convert into each other); `fallback` when the variable is
    // missing or holds another kind of value.
    template <class T>
    T Get(std::string_view name, T fallback = T{}) const {
        auto it = values_.find(name);
        if (it == values_.end()) return fallback;
        if (const T* v = std::get_if<T>(&it->second)) return *v;
        if constexpr (std::is_same_v<T, float>)
            if (const int* i = std::get_if<int>(&it->second)) return static_cast<float>(*i);
        if constexpr (std::is_same_v<T, int>)
            if (const float* f = std::get_if<float>(&it->second)) return static_cast<int>(*f);
        return fallback;
    }

    // From a tree asset's "variables": {"JustClimb": false, "Speed": 2.5, "Home": [0, 0, 3],
    // "Label": "x", "Target": null}; a value of another kind is logged with `source` and skipped.
    void Read(const nlohmann::json& j, std::string_view source);

private:
    std::map<std::string, SharedValue, std::less<>> values_;
};

}  // namespace engine
