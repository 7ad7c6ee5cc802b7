#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace knockabout::app {

// Answers automation commands, one JSON object per line, each with one JSON line. The driver runs
// between frames; `frames` and `seconds` advance the game through the callback it is given.
class AutomationDriver {
public:
    using AdvanceFrames = std::function<void(long long frames)>;
    explicit AutomationDriver(AdvanceFrames advance) : advance_(std::move(advance)) {}

    // Never throws: faults answer {"ok": false, "error": ...}.
    std::string Handle(const std::string& line);
    bool quitRequested() const { return quit_; }

private:
    nlohmann::json Dispatch(const nlohmann::json& request);

    AdvanceFrames advance_;
    bool quit_ = false;
};

}  // namespace knockabout::app
