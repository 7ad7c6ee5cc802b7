/*
 * Checks which contact callbacks reach components, how often, in what order and with what data.
 * ContactLog turns each callback into a line of text in the shared g_events, which the tests
 * compare or count after running steps. Filtering by layer and by ignored pairs is checked through
 * the same log and through where balls come to rest; the last test looks into Bullet's own objects
 * for leftovers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsTestScene.h"
#include "engine/physics/detail/PhysicsWorld.h"

using namespace engine;
using testing_physics::PhysicsScene;

namespace {

// Outlives each test, so a test that reads it clears it first.
std::vector<std::string> g_events;

// Writes every callback it gets as "<own object> <event> <other object>".
struct ContactLog : Component {
    void OnCollisionEnter(const Collision& c) override {
        g_events.push_back(gameObject()->name + " enter " + c.gameObject->name);
        // Kept as seen by the receiving side, for comparing the two sides of one contact; with no
        // contact points the normal is zero.
        lastRelative = c.relativeVelocity;
        lastNormal = c.contacts.empty() ? Vec3{} : c.contacts.front().normal;
    }
    void OnCollisionStay(const Collision& c) override { g_events.push_back(gameObject()->name + " stay " + c.gameObject->name); }
    void OnCollisionExit(const Collision& c) override { g_events.push_back(gameObject()->name + " exit " + c.gameObject->name); }
    void OnTriggerEnter(Collider* other) override { g_events.push_back(gameObject()->name + " triggerEnter " + other->gameObject()->name); }
    void OnTriggerExit(Collider* other) override { g_events.push_back(gameObject()->name + " triggerExit " + other->gameObject()->name); }
    Vec3 lastRelative, lastNormal;
};

int Count(const std::string& event) {
    int n = 0;
    for (const auto& e : g_events) n += e == event;
    return n;
}

}  // namespace

TEST(PhysicsContacts, CollisionBeginCarriesRelativeVelocityToBothSides) {
    g_events.clear();
    PhysicsScene s;
    GameObject* floor = s.Floor();
    auto* floorLog = floor->AddComponent<ContactLog>();
    GameObject* ball = s.Ball("Ball", {0, 1.25f, 0});
    auto* ballLog = ball->AddComponent<ContactLog>();
    ball->GetComponent<Rigidbody>()->SetVelocity({0, -3, 0});
    s.Steps(30);
    ASSERT_EQ(Count("Ball enter Floor"), 1);
    ASSERT_EQ(Count("Floor enter Ball"), 1);
    // Falling 1 m from 3 m/s: about 5.6 m/s when it lands, seen downwards from the ball.
    EXPECT_NEAR(ballLog->lastRelative.y, -5.6f, 0.4f);
    // Each side gets its own velocity minus the other's: 0 - (-5.6) for the floor, -5.6 - 0 for
    // the ball. The normal points towards whoever receives it, so up for the ball and down for the
    // floor.
    EXPECT_NEAR(floorLog->lastRelative.y, 5.6f, 0.4f);
    EXPECT_NEAR(ballLog->lastNormal.y, 1, 0.01f);
    EXPECT_NEAR(floorLog->lastNormal.y, -1, 0.01f);
    EXPECT_EQ(Count("Ball stay Floor"), 0);  // stay only for components that ask for it
    ballLog->wantsCollisionStay = true;
    // Stay comes once per step while touching, so two steps give two.
    s.Steps(2);
    EXPECT_EQ(Count("Ball stay Floor"), 2);
    // Lifting the body clear ends the contact, which shows up as an exit in the next step.
    ball->GetComponent<Rigidbody>()->SetPosition({0, 3, 0});
    s.Steps(1);
    EXPECT_EQ(Count("Ball exit Floor"), 1);
}

TEST(PhysicsContacts, TriggersReportEnterAndExitAndNeverPush) {
    g_events.clear();
    PhysicsScene s;
    s.Floor();
    GameObject* zone = s.Box("Zone", {0, 1, 0}, {2, 2, 2}, false);
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    zone->AddComponent<ContactLog>();
    GameObject* ball = s.Ball("Ball", {-3, 1, 0});
    ball->AddComponent<ContactLog>();
    auto* body = ball->GetComponent<Rigidbody>();
    // Without gravity the ball crosses the zone in a line, so its speed can be compared at the
    // end: any push would change the 5 m/s.
    body->SetUseGravity(false);
    body->SetVelocity({5, 0, 0});
    s.Steps(60);
    EXPECT_EQ(Count("Zone triggerEnter Ball"), 1);
    EXPECT_EQ(Count("Ball triggerEnter Zone"), 1);
    EXPECT_EQ(Count("Zone triggerExit Ball"), 1);
    EXPECT_EQ(Count("Ball triggerExit Zone"), 1);
    EXPECT_NEAR(body->velocity().x, 5, 0.01f);
    // Two static colliders never report each other.
    EXPECT_EQ(Count("Zone triggerEnter Floor"), 0);
}

TEST(PhysicsContacts, AListenerAddedWhileABodyIsInsideATriggerHearsItEnterAndLeave) {
    g_events.clear();
    PhysicsScene s;
    GameObject* zone = s.Box("Zone", {0, 1, 0}, {2, 2, 2}, false);
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* ball = s.Ball("Ball", {-1.5f, 1, 0});
    auto* body = ball->GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity({1, 0, 0});
    s.Steps(50);  // well inside, with nobody listening
    // The overlap is already running, yet the new listener must still get one enter, so that its
    // later exit has a partner.
    zone->AddComponent<ContactLog>();
    s.Steps(2);
    EXPECT_EQ(Count("Zone triggerEnter Ball"), 1);
    body->SetPosition({5, 1, 0});
    s.Steps(2);
    EXPECT_EQ(Count("Zone triggerExit Ball"), 1);
}

TEST(PhysicsContacts, DeliveryOrderIsTheSameEveryRun) {
    auto run = [] {
        // Each run has its own scene and an emptied log, and returns a copy, so the second run
        // cannot overwrite the first.
        g_events.clear();
        PhysicsScene s;
        s.Floor()->AddComponent<ContactLog>();
        for (int i = 0; i < 5; ++i) s.Ball("Ball" + std::to_string(i), {i * 0.3f, 0.5f + i * 0.6f, 0}, 0.25f)->AddComponent<ContactLog>();
        s.Steps(80);
        return g_events;
    };
    std::vector<std::string> first = run();
    EXPECT_GT(first.size(), 10u);
    EXPECT_EQ(run(), first);
}

TEST(PhysicsContacts, LayerMatrixAndIgnorePairsFilterContacts) {
    g_events.clear();
    PhysicsScene s;
    s.Floor();
    // "Die" collides with nothing: a ball on it falls through the floor.
    GameObject* ghost = s.Ball("Ghost", {0, 0.5f, 0});
    ghost->layer = 16;
    GameObject* a = s.Ball("A", {2, 0.3f, 0});
    GameObject* b = s.Ball("B", {2, 1.0f, 0});
    b->AddComponent<ContactLog>();
    Physics::IgnoreCollision(a->GetComponent<Collider>(), b->GetComponent<Collider>());
    // Asked with the two colliders swapped: an ignored pair has no direction.
    EXPECT_TRUE(Physics::GetIgnoreCollision(b->GetComponent<Collider>(), a->GetComponent<Collider>()));
    s.Steps(50);
    EXPECT_LT(ghost->transform()->position().y, -1);
    EXPECT_EQ(Count("B enter A"), 0);
    EXPECT_EQ(Count("B enter Floor"), 1);  // B fell through A onto the floor
    EXPECT_NEAR(b->transform()->position().y, 0.25f, 0.02f);
    // A layer change takes effect at the next step.
    ghost->transform()->SetPosition({-3, 1, 0});
    // Moving the transform keeps the velocity, so the speed from the long fall is cleared before
    // the ball lands.
    ghost->GetComponent<Rigidbody>()->SetVelocity({});
    ghost->layer = 0;
    s.Steps(50);
    EXPECT_NEAR(ghost->transform()->position().y, 0.25f, 0.02f);
}

// Bullet keeps what an object does not collide with by address: an ignored object that goes must
// leave nothing behind, or the next object the heap puts at its address would pass through too.
TEST(PhysicsContacts, AnIgnoredObjectThatGoesLeavesNothingBehind) {
    PhysicsScene s;
    s.Floor();
    GameObject* a = s.Ball("A", {0, 0.3f, 0});
    GameObject* body = s.Ball("Body", {2, 0.3f, 0});
    GameObject* wall = s.Box("Wall", {-2, 0.5f, 0}, {0.2f, 1, 1}, false);
    GameObject* grown = s.Box("Grown", {0, 0.5f, 2}, {0.2f, 1, 1}, false);
    for (GameObject* o : {body, wall, grown}) Physics::IgnoreCollision(a->GetComponent<Collider>(), o->GetComponent<Collider>());
    s.Steps(1);
    const btCollisionObject* found = nullptr;
    const btCollisionObjectArray& objects = PhysicsWorld::Of(s.world).Bullet().world->getCollisionObjectArray();
    // Bullet's object for A carries its Rigidbody as user pointer, which is how it is found.
    for (int i = 0; i < objects.size(); ++i)
        if (objects[i]->getUserPointer() == a->GetComponent<Rigidbody>()) found = objects[i];
    ASSERT_NE(found, nullptr);
    // The reference holds only while A keeps its Bullet object; A is neither destroyed nor
    // rescaled below.
    const btCollisionObject& own = *found;
    EXPECT_EQ(own.getNumObjectsWithoutCollision(), 3);
    // A collider rebuilt at a new scale is listed as its new object only.
    grown->transform()->SetLocalScale({2, 1, 1});
    // The rebuilt object replaces its old entry: still 3, where a leftover would make 4.
    s.Steps(1);
    EXPECT_EQ(own.getNumObjectsWithoutCollision(), 3);
    s.world.Destroy(body);
    s.world.Destroy(wall);
    // Two of the three ignored objects are gone, one with a body and one static, leaving Grown.
    s.Steps(1);
    EXPECT_EQ(own.getNumObjectsWithoutCollision(), 1);
    s.world.Destroy(grown);
    s.Steps(1);
    EXPECT_EQ(own.getNumObjectsWithoutCollision(), 0);
}
