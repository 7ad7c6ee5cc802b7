#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace knockabout {

// The built-in "GameSetting" resource: provider ids and endpoints. Every value defaults to empty.
struct GameSetting {
    std::string anaid;            // application id for the HTTP event log
    std::string tarvo_videoAdId;  // host platform's rewarded-video id
    std::string tarvo_interAdId;  // host platform's interstitial id
    nlohmann::json values = nlohmann::json::object();  // every key of the file, for the providers' own ids

    // Loads the resource; a missing or broken file is logged and leaves the defaults.
    static GameSetting Load();
    std::string Get(const std::string& key) const;
};

}  // namespace knockabout
