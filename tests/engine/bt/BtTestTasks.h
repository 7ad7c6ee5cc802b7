#pragma once
#include <string>
#include <vector>

#include "engine/bt/Task.h"

namespace testing_bt {

// Every life-cycle call of the scripted tasks, as "name.call".
std::vector<std::string>& Calls();

// Returns the results of its script, one letter a tick (S, F, R), the last one over and over.
// The script goes on across runs, so "SSF" succeeds twice, then fails.
class Scripted : public engine::Task {
public:
    std::string script = "S";

    void Configure(engine::TaskSettings& settings) override;
    void OnAwake() override { Calls().push_back(name + ".awake"); }
    void OnStart() override { Calls().push_back(name + ".start"); }
    engine::TaskStatus OnTick() override;
    void OnEnd() override { Calls().push_back(name + ".end"); }
    void OnRestart() override { Calls().push_back(name + ".restart"); }

private:
    std::size_t next_ = 0;
};

}  // namespace testing_bt
