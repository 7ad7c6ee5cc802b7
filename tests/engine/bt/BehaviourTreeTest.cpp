/*
 * Runs small behaviour trees, built from JSON in the code, and checks their results and the order
 * in which their tasks are called. TreeOf, Leaf and Node put a tree together, Results ticks it and
 * writes the root's status as a string, and CallsOf picks one task's calls out of the shared list.
 * A leaf's script fixes its result for each tick, so an expected string such as "RRS" can be
 * worked out by hand. Calls and the log are global, so SetUp clears them, and tests clear Calls
 * again where an earlier phase would get in the way.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "BtTestTasks.h"
#include "engine/bt/BehaviourTreeAsset.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

using namespace engine;
using testing_bt::Calls;
using json = nlohmann::json;

namespace {

// Gives null when the asset is refused, for example for want of a root, so callers can assert on
// it. The tree is made without an owner and is used after the local asset handle has gone.
std::unique_ptr<BehaviourTree> TreeOf(const json& root, json extra = json::object()) {
    extra["root"] = root;
    auto asset = BehaviourTreeAsset::FromJson(extra, "(test)");
    return asset ? asset->Instantiate(nullptr) : nullptr;
}

json Leaf(const char* name, const char* script) { return {{"type", "Scripted"}, {"name", name}, {"script", script}}; }

// Takes the settings by value and adds type and children to that copy, so a call can pass extra
// keys such as {"count", 3} in place.
json Node(const char* type, std::vector<json> children, json settings = json::object()) {
    settings["type"] = type;
    settings["children"] = children;
    return settings;
}

// The root's result after each tick, one letter a tick.
std::string Results(BehaviourTree& tree, int ticks, float dt) {
    std::string out;
    for (int i = 0; i < ticks; ++i) {
        tree.Tick(dt);
        const TaskStatus s = tree.status();
        // '-' stands for a status other than these three, such as Inactive after Stop.
        out += s == TaskStatus::Success ? 'S' : s == TaskStatus::Failure ? 'F' : s == TaskStatus::Running ? 'R' : '-';
    }
    return out;
}

std::vector<std::string> CallsOf(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& c : Calls())
        if (c.rfind(prefix + ".", 0) == 0) out.push_back(c.substr(prefix.size() + 1));
    return out;
}

using Calls_ = std::vector<std::string>;

class BehaviourTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Calls().clear();
        Log::Clear();
    }
};

}  // namespace

TEST_F(BehaviourTreeTest, CompositesAndDecoratorsGiveTheirResults) {
    // One table row: a tree and the root result expected at each tick. `dt` defaults to 0.1 s,
    // which the timed rows rely on.
    struct Case {
        const char* what;
        json root;
        std::string expected;  // root result per tick
        float dt = 0.1f;
    };
    // A string longer than one run also covers the restart: a wait of 0.3 s is at 0, 0.1 and 0.2 s
    // on its first three ticks and succeeds at 0.3 s, giving "RRRS", then does the same again. A
    // repeater runs its child once a tick, so a count of 3 gives "RRS".
    const Case cases[] = {
        {"sequence of successes", Node("Sequence", {Leaf("a", "S"), Leaf("b", "S")}), "S"},
        {"sequence stops at a failure", Node("Sequence", {Leaf("a", "S"), Leaf("b", "F"), Leaf("c", "S")}), "F"},
        {"sequence waits on a running child", Node("Sequence", {Leaf("a", "RRS"), Leaf("b", "S")}), "RRS"},
        {"selector takes the first success", Node("Selector", {Leaf("a", "F"), Leaf("b", "S"), Leaf("c", "F")}), "S"},
        {"selector of failures", Node("Selector", {Leaf("a", "F"), Leaf("b", "F")}), "F"},
        {"selector waits on a running child", Node("Selector", {Leaf("a", "RF"), Leaf("b", "S")}), "RS"},
        {"random selector of failures", Node("RandomSelector", {Leaf("a", "F"), Leaf("b", "F")}), "F"},
        {"parallel succeeds when all have", Node("Parallel", {Leaf("a", "S"), Leaf("b", "RRS")}), "RRS"},
        {"parallel fails at the first failure", Node("Parallel", {Leaf("a", "R"), Leaf("b", "RF")}), "RF"},
        {"inverter of a success", Node("Inverter", {Leaf("a", "S")}), "F"},
        {"inverter of a failure", Node("Inverter", {Leaf("a", "F")}), "S"},
        {"inverter keeps running", Node("Inverter", {Leaf("a", "RS")}), "RF"},
        {"repeater counts runs", Node("Repeater", {Leaf("a", "S")}, {{"count", 3}}), "RRS"},
        {"repeater ends with the last result", Node("Repeater", {Leaf("a", "SF")}, {{"count", 2}}), "RF"},
        {"repeater forever ignores failures", Node("Repeater", {Leaf("a", "F")}), "RRRRR"},
        {"repeater can end on a failure", Node("Repeater", {Leaf("a", "SSF")}, {{"endOnFailure", true}}), "RRF"},
        {"until failure", Node("UntilFailure", {Leaf("a", "SSF")}), "RRF"},
        // Child succeeds at t = 0.1, so the decorator fails until t = 0.35 and runs it again at 0.4.
        {"cooldown after a run", Node("Cooldown", {Leaf("a", "S")}, {{"duration", 0.25}}), "SFFS"},
        // A wait counts from the tick it starts on.
        {"wait", {{"type", "Wait"}, {"waitTime", 0.3}}, "RRRSRRRS"},
        {"wait of a random length in a range", {{"type", "Wait"}, {"randomWait", true}, {"randomWaitMin", 0.2}, {"randomWaitMax", 0.2}}, "RRSRRS"},
    };
    for (const Case& c : cases) {
        Calls().clear();
        auto tree = TreeOf(c.root);
        ASSERT_TRUE(tree) << c.what;
        // The length of the expected string sets the number of ticks, so adding a letter to a row
        // also runs the tree one tick longer.
        EXPECT_EQ(Results(*tree, static_cast<int>(c.expected.size()), c.dt), c.expected) << c.what;
    }
}

TEST_F(BehaviourTreeTest, ARunningChildIsResumedNotStartedAgain) {
    auto tree = TreeOf(Node("Sequence", {Leaf("a", "S"), Leaf("b", "RRS"), Leaf("c", "S")}));
    // Tick 1 finishes `a` and leaves `b` running. Tick 2 goes straight to `b`, and tick 3 finishes
    // `b` and runs `c`, so `a` is ticked just once.
    EXPECT_EQ(Results(*tree, 3, 0.1f), "RRS");
    EXPECT_EQ(CallsOf("a"), (Calls_{"awake", "start", "tick", "end"}));
    EXPECT_EQ(CallsOf("b"), (Calls_{"awake", "start", "tick", "tick", "tick", "end"}));
    EXPECT_EQ(CallsOf("c"), (Calls_{"awake", "start", "tick", "end"}));
}

TEST_F(BehaviourTreeTest, ChildrenStillRunningAreEndedWhenTheirParentFinishes) {
    // `slow` would run for good and comes first, so it gets its second tick before `quick` fails
    // on that same tick. Its "end" can only come from the parent finishing.
    auto tree = TreeOf(Node("Parallel", {Leaf("slow", "R"), Leaf("quick", "RF")}));
    EXPECT_EQ(Results(*tree, 2, 0.1f), "RF");
    EXPECT_EQ(CallsOf("slow"), (Calls_{"awake", "start", "tick", "tick", "end"}));
    EXPECT_FALSE(tree->FindTask("slow")->running());
}

TEST_F(BehaviourTreeTest, AFinishedTreeRestartsFromTheRootAfterTellingEveryTask) {
    auto tree = TreeOf(Node("Sequence", {Leaf("a", "S"), Leaf("b", "S")}));
    Results(*tree, 1, 0.1f);
    // Drops the calls of the first run, so that the list below holds only the restart and the
    // second run.
    Calls().clear();
    Results(*tree, 1, 0.1f);
    // Both tasks hear of the restart before either starts, so a task can reset itself before a
    // sibling runs.
    EXPECT_EQ(Calls(), (Calls_{"a.restart", "b.restart", "a.start", "a.tick", "a.end", "b.start", "b.tick", "b.end"}));

    // The next tree also names its leaf "a", and CallsOf can't tell the two apart.
    Calls().clear();
    auto once = TreeOf(Leaf("a", "S"), {{"restartWhenComplete", false}});
    // Without a restart the finished tree keeps its result: three ticks read "SSS", but the leaf
    // ran only on the first.
    EXPECT_EQ(Results(*once, 3, 0.1f), "SSS");
    EXPECT_EQ(CallsOf("a"), (Calls_{"awake", "start", "tick", "end"}));
}

TEST_F(BehaviourTreeTest, StopEndsRunningTasksAndRestartTellsThem) {
    auto tree = TreeOf(Node("Sequence", {Leaf("a", "R")}));
    Results(*tree, 1, 0.1f);
    tree->Stop();
    // The task was still running, so Stop has to end it; the status then goes to Inactive and not
    // to a success or failure.
    EXPECT_EQ(CallsOf("a").back(), "end");
    EXPECT_EQ(tree->status(), TaskStatus::Inactive);
    Calls().clear();
    tree->Restart();
    Results(*tree, 1, 0.1f);
    // One "restart" covers the call and the tick after it, and there is no second "awake", since a
    // task wakes once in the life of its tree.
    EXPECT_EQ(CallsOf("a"), (Calls_{"restart", "start", "tick"}));
}

TEST_F(BehaviourTreeTest, ReactiveCompositesCutARunningChildShortWhenAnEarlierOneChanges) {
    auto sequence = TreeOf(Node("ReactiveSequence", {Leaf("cond", "SSF"), Leaf("act", "R")}));
    // `cond` succeeds on ticks 1 and 2, so `act` runs; on tick 3 it fails, and `act` is ended
    // without a third tick.
    EXPECT_EQ(Results(*sequence, 3, 0.1f), "RRF");
    EXPECT_EQ(CallsOf("act"), (Calls_{"awake", "start", "tick", "tick", "end"}));
    // One awake, then start, tick and end on each of three ticks: 1 + 9 = 10 calls.
    EXPECT_EQ(CallsOf("cond").size(), 1u + 3 * 3) << "checked afresh every tick";

    Calls().clear();
    auto selector = TreeOf(Node("ReactiveSelector", {Leaf("cond", "FFS"), Leaf("act", "R")}));
    // The mirror case: while `cond` fails the selector falls through to `act`, and its success on
    // tick 3 cuts `act` off.
    EXPECT_EQ(Results(*selector, 3, 0.1f), "RRS");
    EXPECT_EQ(CallsOf("act"), (Calls_{"awake", "start", "tick", "tick", "end"}));
}

TEST_F(BehaviourTreeTest, RandomSelectorTriesEveryOrder) {
    // A fixed seed makes the 30 draws the same on every run, so the check below can't fail by
    // chance.
    Random::Seed(7);
    auto tree = TreeOf(Node("RandomSelector", {Leaf("a", "S"), Leaf("b", "S"), Leaf("c", "S")}));
    std::set<std::string> firsts;
    for (int i = 0; i < 30; ++i) {
        Calls().clear();
        tree->Tick(0.1f);
        ASSERT_EQ(tree->status(), TaskStatus::Success);
        // Every leaf succeeds, so only the first one picked runs and adds start, tick and end. If
        // the list has just those 3 calls the pick is at index 0; otherwise three calls to all the
        // tasks come before it, and it is at index 3.
        firsts.insert(Calls()[Calls().size() == 3 ? 0 : 3].substr(0, 1));
    }
    EXPECT_EQ(firsts, (std::set<std::string>{"a", "b", "c"}));
}

TEST_F(BehaviourTreeTest, SharedVariablesAreTheTreesOwn) {
    const json root = Node("Sequence", {{{"type", "FlagIsUp"}}});
    auto asset = BehaviourTreeAsset::FromJson(
        {{"variables", {{"Flag", false}, {"Speed", 2}, {"Home", {1, 2, 3}}, {"Label", "x"}}},
         {"root", Node("Selector", {root, {{"type", "RaiseFlag"}}})}},
        "(test)");
    ASSERT_TRUE(asset);
    // Two trees from one asset: raising the flag in the first must leave the second's copy down.
    auto first = asset->Instantiate(nullptr);
    auto second = asset->Instantiate(nullptr);
    SharedVariables& v = first->variables();
    EXPECT_FLOAT_EQ(v.Get<float>("Speed"), 2.0f) << "ints read as floats";
    EXPECT_EQ(v.Get<Vec3>("Home"), Vec3(1, 2, 3));
    EXPECT_EQ(v.Get<std::string>("Label"), "x");
    // The -1 is the fallback, returned because "Label" holds text and not a number.
    EXPECT_EQ(v.Get<int>("Label", -1), -1) << "another kind of value gives the fallback";
    EXPECT_FALSE(v.Has("Missing"));

    first->Tick(0.1f);  // the flag is down: RaiseFlag runs
    EXPECT_TRUE(v.Get<bool>("Flag"));
    EXPECT_FALSE(second->variables().Get<bool>("Flag"));
    second->variables().Set("Flag", true);  // set from outside, as the climb state does
    Calls().clear();
    second->Tick(0.1f);
    EXPECT_EQ(second->status(), TaskStatus::Success);
}

TEST_F(BehaviourTreeTest, AssetMistakesAreLoggedOnceAndTheBadNodesFail) {
    // One mistake of each kind: an unknown type, too many children, no type, a bad value with an
    // unknown setting, and a variable that is an object. The asset still loads, and the messages
    // place a node by its child indexes from the root, counted from 0.
    const json definition = {
        {"variables", {{"Odd", {{"a", 1}}}}},
        {"root", Node("Selector", {
                                      {{"type", "NoSuchTask"}},
                                      Node("Inverter", {Leaf("x", "S"), Leaf("y", "S")}),
                                      {{"name", "typeless"}},
                                      {{"type", "Wait"}, {"waitTime", "long"}, {"colour", "red"}},
                                  })}};
    auto asset = BehaviourTreeAsset::FromJson(definition, "AI/Broken");
    ASSERT_TRUE(asset);
    EXPECT_TRUE(Log::Contains("Behaviour tree AI/Broken: unknown task type \"NoSuchTask\" at root/0"));
    EXPECT_TRUE(Log::Contains("Inverter at root/1 has 2 children but takes 1"));
    EXPECT_TRUE(Log::Contains("the node at root/2 has no \"type\""));
    EXPECT_TRUE(Log::Contains("setting \"waitTime\" of root/3 (Wait) has a bad value"));
    EXPECT_TRUE(Log::Contains("Wait at root/3 has no setting \"colour\""));
    EXPECT_TRUE(Log::Contains("variable \"Odd\""));

    const std::size_t lines = Log::Count();
    // On each tick the selector passes the three broken nodes and waits on the fourth. With steps
    // of 0.1 s, ten ticks run and the eleventh reaches 1 s.
    auto tree = asset->Instantiate(nullptr);
    EXPECT_EQ(Log::Count(), lines) << "told once per asset, not once per fighter";
    // The three broken nodes fail and the wait keeps its default of 1 s.
    EXPECT_EQ(Results(*tree, 11, 0.1f), "RRRRRRRRRRS");

    // A missing root is the one mistake here that yields no asset at all.
    EXPECT_FALSE(BehaviourTreeAsset::FromJson({{"variables", json::object()}}, "AI/Rootless"));
    EXPECT_TRUE(Log::Contains("Behaviour tree AI/Rootless has no \"root\""));
}
