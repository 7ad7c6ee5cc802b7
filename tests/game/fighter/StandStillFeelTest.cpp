// Standing still where the floor is not flat: on the edge of a step and on the
// lab's ramp, with nobody touching the stick, the fighter stays level and stays
// put.
#include <gtest/gtest.h>

#include <cstdio>

#include "../body/CombatLab.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/core/LayerManager.h"

using engine::Vec3;
using testing_body::CombatLab;

namespace {

// Moves the whole fighter at rest so that its root stands `rootHeight` over
// `ground`.
void StandAt(knockabout::PlayerCtrl& f, Vec3 ground, float rootHeight) {
    Vec3 offset = ground + Vec3(0, rootHeight, 0) - f.Trans->position();
    for (const knockabout::JointEntity& part : f.JointComp._jointList) {
        part.Rigid->SetPosition(part.Rigid->position() + offset);
        part.Rigid->SetVelocity(Vec3::Zero());
    }
}

// Turns the fighter's facing to `yawDegrees` through his root target, as the
// stick would.
void Face(knockabout::PlayerCtrl& f, float yawDegrees) {
    knockabout::JointEntity& root = f.JointComp.Root;
    engine::Quat q = engine::Quat::Euler(0, yawDegrees, 0);
    root.SetTargetRotation(engine::Quat(0, -q.y, -q.z, q.w) * root.RestRotation());
}

float Tilt(const knockabout::PlayerCtrl& f) { return Vec3::Angle(f.Trans->up(), Vec3::Up()); }

float Horizontal(Vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

}  // namespace

// A step 0.25, 0.5 and 1.5 m high (the last as high as the lab's platform) in
// the lab's free south-west corner; the root stands over its edge, facing along
// it (a foot on each level), off it (toes over the edge) and onto it (heels
// over the edge).
TEST(StandStillFeel, AFighterStandingOnAStepEdgeStaysLevel) {
    struct Case {
        const char* name;
        float yaw;    // facing, degrees from +z
        float along;  // root's offset across the edge, m (+: over the step)
    };
    const Case cases[] = {{"a foot on each level", 90, 0},    {"a foot on each level, turned", -90, 0},
                          {"toes over the edge", 180, 0.12f}, {"heels over the edge", 0, 0.12f},
                          {"astride, a little up", 90, 0.1f}, {"astride, a little down", 90, -0.1f}};
    float worst = 0, worstLasting = 0, worstDrift = 0;
    for (float height : {0.25f, 0.5f, 1.5f})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            CombatLab lab;
            const float rootHeight = lab.player->Trans->position().y;
            engine::GameObject* step = engine::GameObject::Create("Step");
            step->layer = knockabout::LayerManager::Ground;
            step->transform()->SetPosition({-12, height / 2, -12});  // its south edge runs along x at z = -14
            step->AddComponent<engine::BoxCollider>()->SetSize({6, height, 4});
            Face(*lab.player, c.yaw);
            StandAt(*lab.player, {-12, height * (c.along >= 0), -14 + c.along}, rootHeight);
            lab.Seconds(3);  // settling
            const Vec3 settled = lab.player->Trans->position();
            float tilt = 0,
                  lasting = 0;  // the worst over 10 s, and the least over its last 2 s
            for (int i = 0; i < 600; ++i) {
                lab.Frames(1);
                tilt = std::fmax(tilt, Tilt(*lab.player));
                lasting = i == 480 ? Tilt(*lab.player) : std::fmin(lasting, Tilt(*lab.player));
            }
            const float drift = Horizontal(lab.player->Trans->position() - settled);
            std::printf(
                "[feel] step %.2f m, %s: root tilted up to %.1f deg over 10 "
                "s, %.1f deg for good; drifted %.2f m\n",
                height, c.name, tilt, lasting, drift);
            worst = std::fmax(worst, tilt);
            worstLasting = std::fmax(worstLasting, lasting);
            worstDrift = std::fmax(worstDrift, drift);
        }
    std::printf(
        "[feel] step edge: worst tilt %.1f deg, %.1f deg for good; worst "
        "drift %.2f m\n",
        worst, worstLasting, worstDrift);
    EXPECT_LT(worst, 4.0f);
    EXPECT_LT(worstLasting, 1.5f);
    EXPECT_LT(worstDrift, 0.2f);
}

// The lab's ramp rises 10.6 degrees towards +z; the fighter stands on it facing
// up, down and across it for 30 s.
TEST(StandStillFeel, AFighterStandingOnTheRampStaysPut) {
    float worstSlide = 0, worstTilt = 0;
    for (float yaw : {0.0f, 180.0f, 90.0f, -90.0f}) {
        SCOPED_TRACE(yaw);
        CombatLab lab;
        const float rootHeight = lab.player->Trans->position().y;
        // The ramp's top at z = 2: its centre height plus half its thickness along
        // the slope.
        const float slope = 10.62f * engine::Mathf::Deg2Rad;
        const float top = 0.553f + 0.2f / std::cos(slope) + (2 - 2.037f) * std::tan(slope);
        Face(*lab.player, yaw);
        StandAt(*lab.player, {10, top, 2}, rootHeight);
        lab.Seconds(1);
        const Vec3 settled = lab.player->Trans->position();
        float tilt = 0;
        for (int i = 0; i < 30 * 60; ++i) {
            lab.Frames(1);
            tilt = std::fmax(tilt, Tilt(*lab.player));
        }
        const float slide = Horizontal(lab.player->Trans->position() - settled);
        std::printf(
            "[feel] ramp, facing %.0f deg: slid %.2f m in 30 s, tilted up "
            "to %.1f deg\n",
            yaw, slide, tilt);
        worstSlide = std::fmax(worstSlide, slide);
        worstTilt = std::fmax(worstTilt, tilt);
    }
    std::printf("[feel] ramp: worst slide %.2f m in 30 s, worst tilt %.1f deg\n", worstSlide, worstTilt);
    EXPECT_LT(worstSlide, 0.2f);
    EXPECT_LT(worstTilt, 5.0f);
}
