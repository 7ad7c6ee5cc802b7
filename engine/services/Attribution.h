#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Stand-in for the install-attribution service: every event becomes one JSON line,
// {"event": name, "values": {key: text, ...}}, appended to <data folder>/attribution.jsonl.
class Attribution {
public:
    using Values = std::vector<std::pair<std::string, std::string>>;  // in the caller's order

    static void SendEvent(std::string_view name, const Values& values = {});
    static std::string FileName() { return "attribution.jsonl"; }
};

}  // namespace engine
