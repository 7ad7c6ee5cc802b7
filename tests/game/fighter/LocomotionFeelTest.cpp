// How a run feels, measured on the lab floor.
#include <gtest/gtest.h>

#include <cstdio>

#include "../body/CombatLab.h"
#include "engine/core/Random.h"
#include "game/core/LayerManager.h"
#include "game/fighter/PlayerStateCheck.h"

using namespace engine;
using knockabout::PlayerCtrl;
using knockabout::PlayerState;
using testing_body::CombatLab;

namespace {

struct RunLab : CombatLab {
    RunLab() {
        // The dummies wait out of the way, beyond the pool.
        float x = -14;
        for (const char* name : {"Dummy1", "Dummy2", "Dummy3"}) {
            Place(*Fighter(name), {x, 0, 17});
            x += 3;
        }
        Place(*player, {0, 0, -9});
        Seconds(1);
        standingCom = player->JointComp.COMP->position().y;
        standingFoot = FootHeight(player->JointComp.Foot_L);
    }
    float FootHeight(const knockabout::JointEntity& foot) { return foot.trans->position().y; }
    // A foot counts as planted within 12 cm of its standing height.
    bool AFootDown() {
        auto& j = player->JointComp;
        return std::fmin(FootHeight(j.Foot_L), FootHeight(j.Foot_R)) < standingFoot + 0.12f;
    }
    float Tilt() { return Vec3::Angle(player->Trans->up(), Vec3::Up()); }
    float GroundSpeed() {
        Vec3 v = player->JointComp.Root.Rigid->velocity();
        return std::sqrt(v.x * v.x + v.z * v.z);
    }
    float standingCom = 0;
    float standingFoot = 0;
};

}  // namespace

// A wall of the arenas' height, 3 m ahead of a sprinter at full speed.
TEST(LocomotionFeel, ASprintIntoAWallStopsTheFighter) {
    RunLab lab;
    ASSERT_TRUE(lab.SprintToFastRun());
    lab.Seconds(0.3);
    Vec3 course = lab.player->JointComp.Root.Rigid->velocity();
    course.y = 0;
    course = course.Normalized();
    GameObject* wall = GameObject::Create("TallWall");
    wall->layer = knockabout::LayerManager::Ground;
    wall->transform()->SetPosition(lab.player->Trans->position() + course * 3.5f + Vec3(0, 1, 0));
    wall->transform()->SetRotation(Quat::LookRotation(course));
    wall->AddComponent<BoxCollider>()->SetSize({8, 4, 1});
    float rise = 0;
    for (int i = 0; i < 120; ++i) {
        lab.Frames(1);
        rise = std::fmax(rise, lab.player->JointComp.COMP->position().y - lab.standingCom);
    }
    std::printf("[feel] sprint into a 3 m wall: centre of mass up to %.2f m over standing\n", rise);
    EXPECT_LT(rise, 0.4f);
}

// Only walkable ground lifts a move up a slope: a wall's side or a ledge's edge under the ground
// test's sphere once lifted sprinters up walls and climbers high over ledges.
TEST(LocomotionFeel, OnlyWalkableGroundLiftsAMoveUpItsSlope) {
    World world;
    PlayerCtrl* f = GameObject::Create("Fighter")->AddComponent<PlayerCtrl>();
    f->gameObject()->SetActive(false);
    struct Case {
        Vec3 normal;
        float lift;
    };
    const float ramp = std::cos(21.8f * Mathf::Deg2Rad);
    for (Case c : {Case{Vec3::Up(), 0}, Case{Vec3(0, ramp, std::sqrt(1 - ramp * ramp)), 1 - ramp},
                   Case{Vec3(0.8f, 0.6f, 0), 0}, Case{Vec3(1, 0, 0), 0}, Case{Vec3(1, 1, 1), 0}}) {
        f->SlopeDir = c.normal;
        EXPECT_NEAR(knockabout::PlayerStateCheck::SlopeLift(*f), c.lift, 1e-5f) << c.normal.y;
    }
}
