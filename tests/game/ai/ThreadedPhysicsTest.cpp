// A real fight steps the same on one physics thread as on three: every body in the Hammer Mill
// (its kinematic hammers too) ends up at the same bits, with opponents at tutorial strength and
// past the tutorial with a boss. (Rounds with weapons are the round series' test.)
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ArenaFight.h"
#include "game/core/GameData.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace {

using testing_ai::ArenaFight;

// A save past the tutorial, at the level and difficulty given, for as long as it lives.
struct PastTutorial {
    PastTutorial(int level, float difficulty) : before(knockabout::GameData::Instance().data) {
        knockabout::GameDataStruct& data = knockabout::GameData::Instance().data;
        data.guideIsOk = true;
        data.level = level;
        data.difficulty = difficulty;
    }
    ~PastTutorial() { knockabout::GameData::Instance().data = before; }
    knockabout::GameDataStruct before;
};

// Positions, rotations and velocities of every object in the fight's Bullet world, and every
// fighter's health, after `seconds` of fighting in `level`.
std::vector<float> FightState(int level, int threads, double seconds, bool boss = false) {
    const int before = engine::BulletWorld::DefaultThreads();
    engine::BulletWorld::SetDefaultThreads(threads);
    std::vector<float> state;
    {
        ArenaFight fight(level, 23, boss);
        engine::BulletWorld::SetDefaultThreads(before);
        EXPECT_TRUE(fight.loaded);
        if (!fight.loaded || !fight.Fighting()) return state;
        engine::BulletWorld& bullet = engine::PhysicsWorld::Of(fight.world).Bullet();
        EXPECT_EQ(bullet.workers->threads(), threads);
        fight.Seconds(seconds);
        auto add = [&](const btVector3& v) { state.insert(state.end(), v.m_floats, v.m_floats + 3); };
        const btCollisionObjectArray& objects = bullet.world->getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            add(objects[i]->getWorldTransform().getOrigin());
            for (int row = 0; row < 3; ++row) add(objects[i]->getWorldTransform().getBasis()[row]);
            if (const btRigidBody* body = btRigidBody::upcast(objects[i])) {
                add(body->getLinearVelocity());
                add(body->getAngularVelocity());
            }
        }
        for (const auto& ref : fight.Players().PlayerList) state.push_back(ref ? ref->HP() : -1);
    }
    return state;
}

TEST(ThreadedPhysics, AFightStepsTheSameOnOneAndOnThreeThreads) {
    const std::vector<float> one = FightState(3, 1, 12), three = FightState(3, 3, 12);
    ASSERT_FALSE(one.empty());
    ASSERT_EQ(one.size(), three.size());
    EXPECT_EQ(std::memcmp(one.data(), three.data(), one.size() * sizeof(float)), 0);
}

TEST(ThreadedPhysics, AFightPastTheTutorialWithABossStepsTheSameOnOneAndOnThreeThreads) {
    PastTutorial save(21, 2.3f);
    for (int level : {1, 3}) {
        SCOPED_TRACE(level);
        const std::vector<float> one = FightState(level, 1, 15, true), three = FightState(level, 3, 15, true);
        ASSERT_FALSE(one.empty());
        ASSERT_EQ(one.size(), three.size());
        EXPECT_EQ(std::memcmp(one.data(), three.data(), one.size() * sizeof(float)), 0);
    }
}

}  // namespace
