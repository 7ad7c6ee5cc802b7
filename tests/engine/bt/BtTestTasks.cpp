/*
 * Supplies the leaf tasks that the behaviour tree tests name in their JSON. Scripted plays back a
 * fixed string of results and records its calls, while RaiseFlag and FlagIsUp write and read a
 * variable of the tree they belong to. KNOCKABOUT_TASK at the end registers each class under the
 * name used as "type".
 */
#include "BtTestTasks.h"

#include "engine/bt/BehaviourTree.h"
#include "engine/bt/TaskRegistry.h"

namespace testing_bt {

std::vector<std::string>& Calls() {
    // Built on first use and shared by all trees in the process, so tests have to clear it
    // themselves.
    static std::vector<std::string> calls;
    return calls;
}

void Scripted::Configure(engine::TaskSettings& settings) { settings.Read("script", script); }

engine::TaskStatus Scripted::OnTick() {
    Calls().push_back(name + ".tick");
    // next_ keeps counting while the index stops at the last letter: "SSF" reads 0, 1, 2, 2 and so
    // on. The check for an empty script comes first because size() - 1 would wrap around. A letter
    // other than R or F counts as success.
    const char c = script.empty() ? 'S' : script[std::min(next_++, script.size() - 1)];
    return c == 'R' ? engine::TaskStatus::Running : c == 'F' ? engine::TaskStatus::Failure : engine::TaskStatus::Success;
}

// Sets the tree variable "Flag" and succeeds.
class RaiseFlag : public engine::Task {
public:
    engine::TaskStatus OnTick() override {
        tree().variables().Set("Flag", true);
        return engine::TaskStatus::Success;
    }
};

// Succeeds while the tree variable "Flag" is set.
class FlagIsUp : public engine::Task {
public:
    engine::TaskStatus OnTick() override {
        return tree().variables().Get<bool>("Flag") ? engine::TaskStatus::Success : engine::TaskStatus::Failure;
    }
};

KNOCKABOUT_TASK(Scripted);
KNOCKABOUT_TASK(RaiseFlag);
KNOCKABOUT_TASK(FlagIsUp);

}  // namespace testing_bt
