/*
 * Turns a tree asset's variables into typed entries, picking the variant's alternative from the
 * JSON value's own type. A variable already set under the same name is overwritten.
 */
#include "engine/bt/SharedVariables.h"

#include "engine/core/Log.h"
#include "engine/math/MathJson.h"
#include "engine/scene/GameObject.h"

namespace engine {

void SharedVariables::Read(const nlohmann::json& j, std::string_view source) {
    if (!j.is_object()) {
        Log::Error("Behaviour tree ", source, ": \"variables\" is not an object");
        return;
    }
    for (const auto& [name, value] : j.items()) {
        if (value.is_boolean()) Set(name, value.get<bool>());
        else if (value.is_number_integer()) Set(name, value.get<int>());
        else if (value.is_number()) Set(name, value.get<float>());
        else if (value.is_string()) Set(name, value.get<std::string>());
        else if (value.is_null()) Set(name, Ref<GameObject>());
        else if (value.is_array() && value.size() == 3 && value[0].is_number() && value[1].is_number() && value[2].is_number())
            Set(name, value.get<Vec3>());
        else
            Log::Error("Behaviour tree ", source, ": variable \"", name, "\" has a value of no known kind: ", value.dump());
    }
}

}  // namespace engine
