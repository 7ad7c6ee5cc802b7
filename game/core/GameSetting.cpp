/*
 * Reads the provider ids from a built-in JSON resource. A missing or malformed resource is logged
 * and never stops the start-up, because the exceptions are caught here.
 */
#include "game/core/GameSetting.h"

#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"

namespace knockabout {

GameSetting GameSetting::Load() {
    GameSetting s;
    auto text = engine::Resources::LoadText("GameSetting");
    if (!text) {
        engine::Log::Error("GameSetting is missing; provider ids stay empty");
        return s;
    }
    try {
        nlohmann::json j = nlohmann::json::parse(*text);
        if (!j.is_object()) throw std::runtime_error("not a JSON object");
        // The values have to be stored first, since Get looks them up there.
        s.values = j;
        s.anaid = s.Get("anaid");
        s.tarvo_videoAdId = s.Get("tarvo_videoAdId");
        s.tarvo_interAdId = s.Get("tarvo_interAdId");
    } catch (const std::exception& e) {
        engine::Log::Error("GameSetting cannot be read; provider ids stay empty: ", e.what());
    }
    return s;
}

std::string GameSetting::Get(const std::string& key) const {
    auto it = values.find(key);
    // A key that is absent or holds something other than a string, such as 12, gives an empty
    // string.
    return it != values.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace knockabout
