/*
 * Drives a world by hand, one Frame call at a time with chosen delta times, and checks which
 * component callbacks run and in what order. Small components append their calls to one global
 * list, which the fixture empties before each test and which tests also clear midway to look at a
 * single frame. Further tests cover deferred destruction, coroutines and their hosts, and the
 * registry through which templates, clones and calls by name reach fields and methods.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

std::vector<std::string> g_calls;

// Awake and OnEnable run inside AddComponent, before a caller can set id, so these two are
// recorded as "r" even when the component is renamed right after.
struct Recorder : Component {
    std::string id = "r";
    void Awake() override { g_calls.push_back(id + ".Awake"); }
    void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
    void Start() override { g_calls.push_back(id + ".Start"); }
    void FixedUpdate() override { g_calls.push_back(id + ".FixedUpdate"); }
    void Update() override { g_calls.push_back(id + ".Update"); }
    void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
};

// Counts before it throws, so updates shows how often it was called although no call returns
// normally.
struct Thrower : Component {
    int updates = 0;
    void Update() override {
        ++updates;
        throw std::runtime_error("boom");
    }
};

// Overrides the frame hooks in a base class only: the loop must still find them.
struct LateOnly : Component {
    void LateUpdate() override { g_calls.push_back("late"); }
};
struct BaseUpdater : Component {
    void Update() override { g_calls.push_back("update"); }
};
struct DerivedUpdater : BaseUpdater {};

// On its first Update, gives a hookless object a recorder and makes a new object with one.
struct Spawner : Component {
    // Has to be set before the first frame, since the first Update uses it without a check.
    GameObject* plain = nullptr;
    bool done = false;
    void Update() override {
        g_calls.push_back("spawner.Update");
        // Without this guard each further frame would add another recorder and another object.
        if (done) return;
        done = true;
        // Both additions happen while the Update pass is walking the objects, which is the case
        // under test.
        plain->AddComponent<Recorder>()->id = "late";
        GameObject::Create("New")->AddComponent<Recorder>()->id = "new";
    }
};

// Time is global and some tests change its scale and step, so it is reset before each one.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        g_calls.clear();
    }
    World world;
};

}  // namespace

TEST_F(WorldTest, HooksRunInFrameOrder) {
    world.AddHook(World::Stage::Input, [] { g_calls.push_back("input"); });
    world.AddHook(World::Stage::Physics, [] { g_calls.push_back("physics"); });
    world.AddHook(World::Stage::Render, [] { g_calls.push_back("render"); });
    world.AddHook(World::Stage::EndOfFrame, [] { g_calls.push_back("endOfFrame"); });
    GameObject* o = GameObject::Create("A");
    o->AddComponent<Recorder>();
    // Start is not in the list yet: it waits for the first frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g_calls.clear();
    // 0.02 s is exactly one fixed step, so FixedUpdate and the physics stage each run once, after
    // Start and before Update.
    world.Frame(0.02f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"input", "r.Start", "r.FixedUpdate", "physics", "r.Update",
                                                 "r.LateUpdate", "render", "endOfFrame"}));
    g_calls.clear();
    world.Frame(0.01f);  // half a fixed step: no physics this frame
    // Start is gone as well, since it runs once in a component's life.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"input", "r.Update", "r.LateUpdate", "render", "endOfFrame"}));
}

TEST_F(WorldTest, EachHookReachesTheComponentsThatOverrideIt) {
    GameObject* o = GameObject::Create("A");
    o->AddComponent<LateOnly>();
    o->AddComponent<DerivedUpdater>();
    world.Frame(0.02f);
    // LateOnly was added first but comes last: the frame finishes its updates before the late
    // updates.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"update", "late"}));
}

// Asked of each type twice, since the answer for a type is remembered after the first time.
TEST_F(WorldTest, GetComponentFindsAComponentByItsOwnTypeOrABase) {
    GameObject* o = GameObject::Create("A");
    auto* late = o->AddComponent<LateOnly>();
    auto* derived = o->AddComponent<DerivedUpdater>();
    GameObject* child = GameObject::Create("B", o->transform());
    auto* base = child->AddComponent<BaseUpdater>();
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(o->GetComponent<BaseUpdater>(), derived);
        EXPECT_EQ(o->GetComponent<DerivedUpdater>(), derived);
        EXPECT_EQ(o->GetComponent<LateOnly>(), late);
        // The match goes only from a type to its bases, so a plain BaseUpdater is no
        // DerivedUpdater.
        EXPECT_EQ(child->GetComponent<DerivedUpdater>(), nullptr);
        // The object's own components come before those of its children.
        EXPECT_EQ(o->GetComponentsInChildren<BaseUpdater>(), (std::vector<BaseUpdater*>{derived, base}));
        EXPECT_EQ(o->GetComponentsInChildren<Component>().size(), 5u);  // with the two Transforms
    }
}

TEST_F(WorldTest, APassSkipsHooklessObjectsAndSeesThoseThatGainAHookMidPass) {
    GameObject::Create("A")->AddComponent<Recorder>()->id = "a";
    // Created second, so once it gains a recorder its Update belongs between those of "a" and the
    // spawner, although that recorder is younger than both.
    GameObject* plain = GameObject::Create("Plain");
    GameObject::Create("S")->AddComponent<Spawner>()->plain = plain;
    GameObject::Create("C")->AddComponent<Recorder>()->id = "c";
    // The spawner acts in this frame; the list is then cleared and the order judged on the next
    // one, when all components have settled.
    world.Frame(0.02f);
    g_calls.clear();
    world.Frame(0.02f);
    std::vector<std::string> updates;
    for (const std::string& call : g_calls)
        if (call.ends_with(".Update")) updates.push_back(call);
    // In creation order; the newcomers start before their first Update, in the next frame.
    EXPECT_EQ(updates, (std::vector<std::string>{"a.Update", "late.Update", "spawner.Update", "c.Update", "new.Update"}));
}

TEST_F(WorldTest, DeactivationAndDeferredDestruction) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent->transform());
    auto* rec = child->AddComponent<Recorder>();
    // A Ref turns false once its target is destroyed, while the raw pointers rec and child must
    // not be used after that.
    Ref<Recorder> weak(rec);
    Ref<GameObject> weakChild(child);
    // The child's own flag is untouched; it becomes inactive through its parent, and its OnDisable
    // has already run when SetActive returns.
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(g_calls.back(), "r.OnDisable");
    parent->SetActive(true);
    EXPECT_EQ(g_calls.back(), "r.OnEnable");
    world.Frame(0.02f);
    g_calls.clear();
    // Only marks the tree for destruction. The children go with the parent when the next frame
    // ends.
    world.Destroy(parent);
    EXPECT_TRUE(weak);  // still there until the end of the frame
    world.Frame(0.02f);
    EXPECT_FALSE(weak);
    EXPECT_FALSE(weakChild);
    EXPECT_EQ(g_calls.back(), "r.OnDestroy");
    EXPECT_EQ(world.FindByPath("P/C"), nullptr);
}

TEST_F(WorldTest, ExceptionInCallbackIsLoggedAndFrameGoesOn) {
    GameObject* o = GameObject::Create("Bad");
    auto* t = o->AddComponent<Thrower>();
    // Created after the thrower, so its Update can only run if the pass carries on past the
    // exception.
    auto* r = GameObject::Create("Good")->AddComponent<Recorder>();
    (void)r;
    world.Frame(0.02f);
    // A second frame shows that a component which threw is not switched off but called again.
    world.Frame(0.02f);
    EXPECT_EQ(t->updates, 2);
    EXPECT_TRUE(Log::Contains("Exception in Bad "));
    EXPECT_TRUE(Log::Contains(".Update: boom"));
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "r.Update"), g_calls.end());
}

TEST_F(WorldTest, TimeScaleAndFixedStepChanges) {
    int steps = 0;
    world.AddHook(World::Stage::Physics, [&] { ++steps; });
    // One step of 0.02 s per frame gives 50 steps.
    for (int i = 0; i < 50; ++i) world.Frame(0.02f);
    EXPECT_EQ(steps, 50);
    steps = 0;
    // A frame of 0.02 s now counts as 0.002 s of game time, again one fixed step. The tolerance of
    // one step allows for rounding in the accumulated time.
    Time::SetTimeScale(0.1f);
    Time::SetFixedDeltaTime(0.002f);
    for (int i = 0; i < 50; ++i) world.Frame(0.02f);  // 0.1 s of game time at 0.002 s steps
    EXPECT_NEAR(steps, 50, 1);
    EXPECT_NEAR(Time::DeltaTime(), 0.002f, 1e-6f);
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 0.02f, 1e-6f);
    Time::SetTimeScale(1.0f);
    Time::SetFixedDeltaTime(0.02f);
    steps = 0;
    // Ten frames last about 0.167 s, which holds 8 full steps of 0.02 s with a remainder carried
    // over.
    for (int i = 0; i < 10; ++i) world.Frame(1.0f / 60.0f);
    EXPECT_NEAR(steps, 8, 1);
}

namespace {

// Writes a line after each wait, so the last line in log shows which wait a stuck routine is held
// by.
struct Waiter : Component {
    std::vector<std::string> log;
    Routine Child() {
        log.push_back("child start");
        co_await NextFrame{};
        log.push_back("child end");
    }
    Routine Run() {
        log.push_back("start");
        co_await NextFrame{};
        log.push_back("next frame");
        co_await WaitForSeconds{0.1f};
        log.push_back("seconds");
        co_await WaitForSecondsRealtime{0.1f};
        log.push_back("realtime");
        co_await WaitForFixedUpdate{};
        log.push_back("fixed");
        co_await WaitForEndOfFrame{};
        log.push_back("end of frame");
        // The lambda captures flag by reference, which works across the wait because a coroutine's
        // locals live in its frame while it is suspended. The condition holds at its first check.
        bool flag = false;
        co_await WaitUntil{[&] { return flag = true; }};
        log.push_back("until");
        // Run goes on only when Child has finished, including the frame Child waits for itself.
        co_await Child();
        log.push_back("after child");
    }
};

}  // namespace

TEST_F(WorldTest, RoutinesOfEveryWaitKind) {
    auto* w = GameObject::Create("W")->AddComponent<Waiter>();
    w->StartRoutine(w->Run());
    EXPECT_EQ(w->log, (std::vector<std::string>{"start"}));  // runs at once up to its first wait
    // 40 frames make 0.8 s, ample for two waits of 0.1 s and the remaining waits of about a frame
    // each.
    for (int i = 0; i < 40; ++i) world.Frame(0.02f);
    EXPECT_EQ(w->log, (std::vector<std::string>{"start", "next frame", "seconds", "realtime", "fixed", "end of frame",
                                                "until", "child start", "child end", "after child"}));
}

TEST_F(WorldTest, RoutinesDieWithTheirHost) {
    auto* a = GameObject::Create("A")->AddComponent<Waiter>();
    auto* b = GameObject::Create("B")->AddComponent<Waiter>();
    a->StartRoutine(a->Run());
    b->StartRoutine(b->Run());
    // Disabling the component ends its routine for good, and destroying the object does the same.
    // Only the log of a is read afterwards, because b no longer exists once a frame has run.
    a->SetEnabled(false);
    world.Destroy(b->gameObject());
    for (int i = 0; i < 40; ++i) world.Frame(0.02f);
    EXPECT_EQ(a->log, (std::vector<std::string>{"start"}));
    EXPECT_EQ(world.Routines().Count(), 0u);
}

namespace {

// Holds one field of each kind the registry has to convert: numbers, a list, and references to a
// Transform and a GameObject, which a template writes as paths.
struct Linked : Component {
    int power = 0;
    float speed = 1.5f;
    std::vector<int> ids;
    Ref<Transform> target;
    Ref<GameObject> self;
    int Twice(int x) const { return x * 2; }
};

// Links the JSON keys to members and makes Twice callable by name.
KNOCKABOUT_COMPONENT(Linked) {
    r.Field("power", &Linked::power);
    r.Field("speed", &Linked::speed);
    r.Field("ids", &Linked::ids);
    r.Field("target", &Linked::target);
    r.Field("self", &Linked::self);
    r.Method("Twice", &Linked::Twice);
}

// A component with a plain record as its second base (at an offset), which is not registered
// itself: the component's registration names the record's members.
struct Scored {
    int score = 0;
    void Add(int n) { score += n; }
    int Score() const { return score; }
};
struct ScoredLinked : Linked, Scored {};

KNOCKABOUT_COMPONENT(ScoredLinked) {
    // In C++ &ScoredLinked::score has the type int Scored::*, not a member pointer of
    // ScoredLinked. The registration must convert it, or the offset of the second base would be
    // lost.
    r.Field("score", &ScoredLinked::score);
    r.Method("Add", &ScoredLinked::Add);
    r.Method("Score", &ScoredLinked::Score);
}

}  // namespace

TEST_F(WorldTest, TemplatesBuildTreesWithFieldsAndReferences) {
    json def = json::parse(R"({
      "name": "Root", "layer": 10, "position": [1, 2, 3], "euler": [0, 90, 0],
      "components": [{"type": "Linked", "power": 7, "ids": [1, 2], "target": "Arm/Hand", "self": "."},
                     {"type": "NoSuchThing"}],
      "children": [{"name": "Arm", "position": [0, 0, 1], "children": [{"name": "Hand", "active": false}]}]
    })");
    GameObject* root = Templates::Instantiate(def, nullptr, "test");
    ASSERT_NE(root, nullptr);
    auto* linked = root->GetComponent<Linked>();
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(linked->power, 7);
    EXPECT_EQ(linked->ids, (std::vector<int>{1, 2}));
    // "Arm/Hand" is a path from the component's own object. It resolves although Hand is inactive
    // and is listed after the components.
    ASSERT_TRUE(linked->target);
    EXPECT_EQ(linked->target->gameObject()->name, "Hand");
    EXPECT_EQ(linked->self.Get(), root);
    EXPECT_FALSE(linked->target->gameObject()->activeInHierarchy());
    Vec3 arm = root->transform()->Find("Arm")->position();
    EXPECT_NEAR(arm.x, 2.0f, 1e-4f);  // (0,0,1) turned 90 degrees about y, from (1,2,3)
    // An unknown component type is logged and left out, and the rest of the tree is still built.
    EXPECT_TRUE(Log::Contains("NoSuchThing"));

    json fields = Registry::FieldsOf(linked);
    EXPECT_EQ(fields["power"], 7);
    // When read back, a reference is written as a full path from the root, not as the relative
    // path the template used.
    EXPECT_EQ(fields["target"], "/Root/Arm/Hand");
    const TypeInfo* type = Registry::FindType("Linked");
    // Methods are called on an untyped pointer, so it must come from fromComponent of the same
    // type entry.
    void* self = type->fromComponent(linked);
    // The lookup takes the name and the number of arguments; the arguments travel as a JSON array,
    // here 21 in and 42 out.
    EXPECT_EQ(type->FindMethod("Twice", 1, self)->call(self, json::array({21})), 42);

    GameObject* copy = Templates::Clone(root);
    auto* copied = copy->GetComponent<Linked>();
    // References into the copied tree must point to the copy's own objects. If they still led to
    // the original, changing the clone through them would alter its source.
    ASSERT_TRUE(copied->target);
    EXPECT_TRUE(copied->target->IsChildOf(copy->transform()));
    EXPECT_EQ(copied->self.Get(), copy);
}

TEST_F(WorldTest, ARegistrationReachesTheFieldsAndMethodsOfAnUnregisteredBase) {
    auto* c = world.CreateObject("Scored")->AddComponent<ScoredLinked>();
    Registry::SetField(c, "score", 5, {});
    const TypeInfo* type = Registry::FindType("ScoredLinked");
    void* self = type->fromComponent(c);
    type->FindMethod("Add", 1, self)->call(self, json::array({3}));
    // Reads the member directly: 5 was set by name and 3 added through the method, so both must
    // have reached the same Scored part of the object.
    EXPECT_EQ(c->score, 8);
    EXPECT_EQ(type->FindMethod("Score", 0, self)->call(self, json::array()), 8);
    EXPECT_EQ(Registry::GetField(c, "score"), 8);
}
