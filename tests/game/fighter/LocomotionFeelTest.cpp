// How a run feels, measured on the lab floor: speed by stick tilt, feet on the ground, how far
// the body bounds and tips under random steering, a stop, and a sprint into a wall.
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

// Mean ground speed between 1 and 2 s of pushing the stick `tilt` of the way forward.
float SpeedAtTilt(float tilt) {
    RunLab lab;
    lab.Input().SetScriptedStick(Vec2(0, tilt));
    lab.Seconds(1);
    float sum = 0;
    int n = 0;
    for (int i = 0; i < 60; ++i, ++n) {
        lab.Frames(1);
        sum += lab.GroundSpeed();
    }
    return sum / n;
}

}  // namespace

TEST(LocomotionFeel, StickTiltSetsTheSpeedFromWalkToRun) {
    const float tilts[] = {0.2f, 0.5f, 1.0f};
    float speeds[3];
    for (int i = 0; i < 3; ++i) {
        speeds[i] = SpeedAtTilt(tilts[i]);
        std::printf("[feel] stick tilt %.1f: %.2f m/s\n", tilts[i], speeds[i]);
    }
    EXPECT_LT(speeds[0], 0.45f * speeds[2]);
    EXPECT_LT(speeds[1], 0.8f * speeds[2]);
    EXPECT_GT(speeds[0], 0.5f);
}

// Random steering over seeds 301-312 (drawn once): a new stick direction every 0.3-1.2 s,
// turned back towards the middle of the floor near its edges, for 6 s, then the stick let go.
TEST(LocomotionFeel, RandomSteeringKeepsTheFeetDownAndTheBodyUpright) {
    int frames = 0, footDown = 0, tipped = 0;
    float worstTilt = 0, worstBound = 0, worstStopTilt = 0;
    for (unsigned seed = 301; seed <= 312; ++seed) {
        RunLab lab;
        Random::Seed(seed);
        float runTilt = 0, nextTurn = 0;
        Vec2 stick;
        for (int i = 0; i < 360; ++i) {
            Vec3 at = lab.player->Trans->position();
            if ((nextTurn -= CombatLab::kFrame) <= 0) {
                float a = Random::Range(0.0f, 6.2832f);
                stick = Vec2(std::cos(a), std::sin(a));
                nextTurn = Random::Range(0.3f, 1.2f);
            }
            if (std::fabs(at.x) > 14 || at.z < -17 || at.z > -2) stick = Vec2(-at.x, -9 - at.z).Normalized();
            lab.Input().SetScriptedStick(stick);
            lab.Frames(1);
            if (i < 30) continue;  // the first steps out of the stance
            ++frames;
            footDown += lab.AFootDown();
            runTilt = std::fmax(runTilt, lab.Tilt());
            worstBound = std::fmax(worstBound, lab.player->JointComp.COMP->position().y - lab.standingCom);
        }
        lab.Input().SetScriptedStick(Vec2());
        float stopTilt = 0;
        for (int i = 0; i < 60; ++i) {
            lab.Frames(1);
            stopTilt = std::fmax(stopTilt, lab.Tilt());
        }
        tipped += runTilt > 45;
        worstTilt = std::fmax(worstTilt, runTilt);
        worstStopTilt = std::fmax(worstStopTilt, stopTilt);
    }
    float footShare = static_cast<float>(footDown) / frames;
    std::printf("[feel] a foot down %.0f %% of the run; centre of mass up to %.2f m over standing; worst tilt %.0f deg, "
                "%d of 12 runs past 45 deg; worst tilt after letting go %.0f deg\n",
                footShare * 100, worstBound, worstTilt, tipped, worstStopTilt);
    EXPECT_GT(footShare, 0.8f);
    EXPECT_LT(worstBound, 0.25f);
    EXPECT_EQ(tipped, 0);
    EXPECT_LT(worstStopTilt, 20);
}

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
