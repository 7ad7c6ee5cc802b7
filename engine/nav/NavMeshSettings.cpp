/*
 * Lays navigation settings from a JSON object over an existing NavMeshSettings. Each key is looked
 * up in two tables of member pointers, one for floats and one for layer masks, and its value is
 * written if it passes the check. A bad or unknown entry is logged and skipped, so the member
 * keeps what the caller passed in and the remaining keys are still read.
 */
#include "engine/nav/NavMeshSettings.h"

#include <optional>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsLayers.h"

namespace engine {
namespace {

// A bit mask, or a list of layer names ("Ground", "Platform"); an unknown name is logged and
// left out.
std::optional<std::uint32_t> ReadMask(const nlohmann::json& value, const std::string& key, std::string_view source) {
    // The range is checked before the cast, so -1 or 4294967296 is refused instead of wrapping to
    // some other mask.
    if (value.is_number_integer() && value.get<long long>() >= 0 && value.get<long long>() <= 0xffffffffLL)
        return static_cast<std::uint32_t>(value.get<long long>());
    if (!value.is_array()) return std::nullopt;
    std::uint32_t mask = 0;
    // Layers 3 and 5 give 8 | 32 = 40, and a repeated name changes nothing. An empty list is valid
    // and gives 0, while one entry that is not a string rejects the whole list.
    for (const nlohmann::json& name : value) {
        if (!name.is_string()) return std::nullopt;
        const int layer = PhysicsLayers::NameToLayer(name.get<std::string>());
        if (layer < 0)
            Log::Error("Navigation setting \"", key, "\" in ", source, " names an unknown layer \"",
                       name.get<std::string>(), "\"");
        else
            mask |= 1u << layer;
    }
    return mask;
}

}  // namespace

void ReadNavMeshSettings(const nlohmann::json& j, NavMeshSettings& settings, std::string_view source) {
    // A new float setting needs just a row here; the loop below does the checking and logging.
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
        // Set as soon as the name matches, even if the value is bad, so a wrong value logs its
        // error without the unknown-setting warning as well.
        bool known = false;
        for (const auto& [name, member] : kFloats) {
            if (key != name) continue;
            known = true;
            // Zero is accepted for all floats here; NavMesh::Build is what refuses a cell size or
            // cell height of 0.
            if (value.is_number() && value.get<float>() >= 0.0f)
                settings.*member = value.get<float>();
            else
                Log::Error("Navigation setting \"", key, "\" in ", source, " must be a number of at least 0; got ", value.dump());
        }
        for (const auto& [name, member] : kMasks) {
            if (key != name) continue;
            known = true;
            if (auto mask = ReadMask(value, key, source))
                settings.*member = *mask;
            else
                Log::Error("Navigation setting \"", key, "\" in ", source,
                           " must be a layer mask or a list of layer names; got ", value.dump());
        }
        if (!known) Log::Warning("Unknown navigation setting \"", key, "\" in ", source);
    }
}

}  // namespace engine
