/*
 * Checks where a follow camera settles relative to its target. The fixture resets the clock, links
 * camera and target, and steps the world at 60 frames a second; each test moves the target, waits
 * five seconds for the smoothing to die out, and compares positions.
 */
#include <gtest/gtest.h>

#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/match/CameraFollow.h"

using namespace engine;
using namespace knockabout;

namespace {

class CameraFollowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        target = world.CreateObject("Target")->transform();
        follow = world.CreateObject("Main Camera")->AddComponent<CameraFollow>();
        follow->_target = target;
    }
    void Seconds(float s) {
        // The frame count is cut to a whole number: 5 s gives 300 frames.
        for (int i = 0; i < static_cast<int>(s * 60); ++i) world.Frame(1.0f / 60.0f);
    }
    World world;
    Transform* target = nullptr;
    CameraFollow* follow = nullptr;
};

}  // namespace

TEST_F(CameraFollowTest, HangsBehindAndAboveLookingDownAtFixedHeight) {
    target->SetPosition({4, 30, 2});
    Seconds(5);
    Vec3 p = follow->transform()->position();
    // The target at (4, 30, 2) puts the camera at (4, 10, -6): its height of 30 is ignored.
    EXPECT_NEAR(p.x, 4, 0.01f);
    EXPECT_NEAR(p.z, 2 - 8, 0.01f);
    EXPECT_FLOAT_EQ(p.y, 10);
    EXPECT_NEAR(Vec3::Angle(follow->transform()->forward(), Vec3(0, -1, 1)), 0, 0.01f);
}

TEST_F(CameraFollowTest, FollowsHeightWhenAskedAndStopsWithoutTarget) {
    follow->useHeightFollow = true;
    target->SetPosition({0, 3, 0});
    Seconds(5);
    // Height 3 plus the offset of 8.
    EXPECT_NEAR(follow->transform()->position().y, 11, 0.01f);
    world.DestroyImmediate(target->gameObject());
    // Read after the target is gone, so a second without movement proves that the camera copes
    // with a dead target.
    Vec3 before = follow->transform()->position();
    Seconds(1);
    EXPECT_EQ(follow->transform()->position(), before);
}
