#include "engine/nav/NavMeshSettings.h"

#include <utility>

#include "engine/core/Log.h"

namespace engine {

void ReadNavMeshSettings(const nlohmann::json& j, NavMeshSettings& settings, std::string_view source) {
    static const std::pair<const char*, float NavMeshSettings::*> kFloats[] = {
        {"cellSize", &NavMeshSettings::cellSize},
        {"cellHeight", &NavMeshSettings::cellHeight},
        {"agentHeight", &NavMeshSettings::agentHeight},
        {"agentRadius", &NavMeshSettings::agentRadius},
        {"agentMaxClimb", &NavMeshSettings::agentMaxClimb},
        {"agentMaxSlope", &NavMeshSettings::agentMaxSlope},
        {"regionMinArea", &NavMeshSettings::regionMinArea},
        {"regionMergeArea", &NavMeshSettings::regionMergeArea},
        {"edgeMaxLength", &NavMeshSettings::edgeMaxLength},
        {"edgeMaxError", &NavMeshSettings::edgeMaxError},
        {"detailSampleDistance", &NavMeshSettings::detailSampleDistance},
        {"detailSampleMaxError", &NavMeshSettings::detailSampleMaxError},
        {"searchHorizontal", &NavMeshSettings::searchHorizontal},
        {"searchUp", &NavMeshSettings::searchUp},
        {"searchDown", &NavMeshSettings::searchDown},
    };
    static const std::pair<const char*, std::uint32_t NavMeshSettings::*> kMasks[] = {
        {"walkableLayers", &NavMeshSettings::walkableLayers},
        {"obstacleLayers", &NavMeshSettings::obstacleLayers},
    };
    if (!j.is_object()) {
        Log::Error("Navigation settings in ", source, " are not an object; using the defaults");
        return;
    }
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (const auto& [name, member] : kFloats) {
            if (key != name) continue;
            known = true;
            if (value.is_number() && value.get<float>() >= 0.0f)
                settings.*member = value.get<float>();
            else
                Log::Error("Navigation setting \"", key, "\" in ", source, " must be a number of at least 0; got ", value.dump());
        }
        for (const auto& [name, member] : kMasks) {
            if (key != name) continue;
            known = true;
            if (value.is_number_integer() && value.get<long long>() >= 0 && value.get<long long>() <= 0xffffffffLL)
                settings.*member = static_cast<std::uint32_t>(value.get<long long>());
            else
                Log::Error("Navigation setting \"", key, "\" in ", source, " must be a layer mask; got ", value.dump());
        }
        if (!known) Log::Warning("Unknown navigation setting \"", key, "\" in ", source);
    }
}

}  // namespace engine
