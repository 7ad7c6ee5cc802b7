#pragma once
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/math/MathJson.h"

namespace engine {

// The settings of one node of a tree asset, as a task reads them in Configure. A setting the
// asset leaves out keeps the task's default; one of the wrong type is logged (with the asset and
// the node's path) and keeps it too. Settings no task read are reported by the loader.
class TaskSettings {
public:
    TaskSettings(const nlohmann::json& node, std::string source, std::string path, bool report)
        : node_(node), source_(std::move(source)), path_(std::move(path)), report_(report) {}

    template <class V>
    void Read(std::string_view key, V& value) {
        read_.insert(std::string(key));
        auto it = node_.find(key);
        if (it == node_.end()) return;
        try {
            value = it->template get<V>();
        } catch (const std::exception& e) {
            if (report_)
                Log::Error("Behaviour tree ", source_, ": setting \"", key, "\" of ", path_, " has a bad value ",
                           it->dump(), " (", e.what(), "); keeping the default");
        }
    }

    bool WasRead(const std::string& key) const { return read_.count(key) > 0; }

private:
    const nlohmann::json& node_;
    std::string source_;
    std::string path_;
    bool report_;
    std::set<std::string> read_;
};

}  // namespace engine
