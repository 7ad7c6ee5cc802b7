#include "engine/services/Attribution.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"

namespace engine {

void Attribution::SendEvent(std::string_view name, const Values& values) {
    nlohmann::ordered_json line;
    line["event"] = name;
    line["values"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values) line["values"][key] = value;
    const auto path = AssetPaths::DataDir() / FileName();
    std::ofstream out(path, std::ios::app | std::ios::binary);
    // Replacement of invalid UTF-8 keeps a bad byte in a tag from dropping the whole event.
    if (out) out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    if (!out) Log::Warning("Attribution event \"", name, "\" not written to ", path.string());
}

}  // namespace engine
