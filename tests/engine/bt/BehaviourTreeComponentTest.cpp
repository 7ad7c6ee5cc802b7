/*
 * Checks how a BehaviourTreeComponent ties a tree to its game object: it loads the tree named by
 * treeAsset during a frame, ticks it once a frame and stops while disabled. The tree comes from a
 * JSON file in a scratch folder that is registered as a template search root for the length of
 * each test. The scripted tasks write their life-cycle calls to the shared Calls list, which the
 * tests compare and clear between steps.
 */
#include <gtest/gtest.h>

#include "BtTestTasks.h"
#include "engine/bt/BehaviourTreeComponent.h"
#include "engine/core/Log.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/core/ScratchFolder.h"

using namespace engine;
using testing_bt::Calls;
using Calls_ = std::vector<std::string>;

namespace {

class BehaviourTreeComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Calls().clear();
        Log::Clear();
        // The script "R" keeps the task running for good, so an "end" in the list can only come
        // from the component stopping the tree.
        folder.Write("MyGame/AI/ComponentTest.json", R"({
            "variables": {"JustClimb": false},
            "root": {"type": "Sequence", "children": [{"type": "Scripted", "name": "a", "script": "R"}]}})");
        Templates::AddSearchRoot(folder.path());
    }
    // Search roots outlive the fixture, so without this later tests would still look in the
    // scratch folder.
    void TearDown() override { Templates::ClearSearchRoots(); }

    ScratchFolder folder;
    World world;
};

}  // namespace

TEST_F(BehaviourTreeComponentTest, TicksEachFrameAndStopsWhileDisabled) {
    auto* runner = GameObject::Create("Fighter")->AddComponent<BehaviourTreeComponent>();
    runner->treeAsset = "Assets/MyGame/AI/ComponentTest";
    world.Frame(0.1f);
    world.Frame(0.1f);
    // The first frame wakes, starts and ticks the task; the second only ticks it, because it is
    // still running.
    EXPECT_EQ(Calls(), (Calls_{"a.awake", "a.start", "a.tick", "a.tick"}));
    ASSERT_TRUE(runner->tree());
    EXPECT_EQ(runner->tree()->owner(), runner->gameObject());
    EXPECT_TRUE(runner->tree()->variables().Has("JustClimb"));

    Calls().clear();
    runner->SetEnabled(false);
    world.Frame(0.1f);
    EXPECT_EQ(Calls(), (Calls_{"a.end"})) << "disabling ends the running task and ticks no more";

    Calls().clear();
    runner->SetEnabled(true);
    world.Frame(0.1f);
    EXPECT_EQ(Calls(), (Calls_{"a.start", "a.tick"})) << "enabling starts from the root, without waking again";
}

TEST_F(BehaviourTreeComponentTest, AMissingAssetIsLoggedOnceAndRunsNothing) {
    auto* runner = GameObject::Create("Fighter")->AddComponent<BehaviourTreeComponent>();
    runner->treeAsset = "Assets/MyGame/AI/Nowhere";
    // Counting from here leaves out lines logged while the component was set up. Two frames but
    // one new line show that a failed address isn't reported every frame.
    std::size_t logged = Log::Count();
    world.Frame(0.1f);
    world.Frame(0.1f);
    EXPECT_EQ(runner->tree(), nullptr);
    EXPECT_TRUE(Log::Contains("Asset \"Assets/MyGame/AI/Nowhere\" not found"));
    EXPECT_EQ(Log::Count() - logged, 1u);

    runner->treeAsset = "Assets/MyGame/AI/ComponentTest";
    world.Frame(0.1f);
    EXPECT_EQ(Calls(), (Calls_{"a.awake", "a.start", "a.tick"})) << "a new address is loaded";
}
