#include <gtest/gtest.h>

#include "engine/math/Quat.h"

using namespace engine;

namespace {

void ExpectVec(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

void ExpectSameRotation(const Quat& a, const Quat& b) { EXPECT_LT(Quat::Angle(a, b), 0.05f); }

}  // namespace

TEST(Math, EulerAppliesZThenXThenY) {
    ExpectVec(Quat::Euler(0, 90, 0) * Vec3::Forward(), Vec3::Right());
    ExpectVec(Quat::Euler(90, 0, 0) * Vec3::Forward(), Vec3::Down());
    ExpectVec(Quat::Euler(0, 0, 90) * Vec3::Right(), Vec3::Up());
    // z first: the x axis turns up, then the x turn leaves it, then y = 90 keeps up as up.
    ExpectVec(Quat::Euler(0, 90, 90) * Vec3::Right(), Vec3::Up());
    // x first would have sent forward down and the 90 about y would leave it down; z then x then y gives:
    Quat q = Quat::Euler(90, 90, 0);
    ExpectVec(q * Vec3::Forward(), Vec3::Down());
    ExpectVec(q * Vec3::Up(), Vec3::Right());
    Quat e = Quat::Euler(30, 45, 60);
    ExpectSameRotation(e, Quat::Euler(0, 45, 0) * Quat::Euler(30, 0, 0) * Quat::Euler(0, 0, 60));
}

TEST(Math, EulerAnglesRoundTrip) {
    const Vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {45, 0, 300}, {80, 170, 5}, {350, 10, 90}};
    for (const Vec3& e : cases) {
        Vec3 back = Quat::Euler(e).EulerAngles();
        ExpectSameRotation(Quat::Euler(back), Quat::Euler(e));
        ExpectVec(back, e, 0.05f);
    }
}

TEST(Math, LookRotationAndAngleAxis) {
    ExpectSameRotation(Quat::LookRotation(Vec3::Right()), Quat::Euler(0, 90, 0));
    ExpectSameRotation(Quat::LookRotation(Vec3::Back()), Quat::Euler(0, 180, 0));
    ExpectSameRotation(Quat::LookRotation(Vec3{0, -1, 1}), Quat::Euler(45, 0, 0));
    ExpectSameRotation(Quat::AngleAxis(90, Vec3::Up()), Quat::Euler(0, 90, 0));
    ExpectVec(Quat::AngleAxis(-90, Vec3::Right()) * Vec3::Forward(), Vec3::Up());
    // Looking straight up must still give a valid rotation.
    ExpectVec(Quat::LookRotation(Vec3::Up()) * Vec3::Forward(), Vec3::Up());
}

TEST(Math, InverseSlerpLerp) {
    Quat q = Quat::Euler(20, 130, -40);
    ExpectSameRotation(q * Quat::Inverse(q), Quat::Identity());
    Quat a = Quat::Euler(0, 0, 0), b = Quat::Euler(0, 90, 0);
    ExpectSameRotation(Quat::Slerp(a, b, 0.5f), Quat::Euler(0, 45, 0));
    ExpectSameRotation(Quat::Lerp(a, b, 1.0f), b);
    // Raw, unnormalised targets such as the game writes.
    Quat raw{-1.5f, 0, 0, 1};
    EXPECT_NEAR(Quat::Dot(raw.Normalized(), raw.Normalized()), 1.0f, 1e-5f);
    ExpectSameRotation(Quat::FromToRotation(Vec3::Forward(), Vec3::Right()), Quat::Euler(0, 90, 0));
}

TEST(Math, AnglesAndClamps) {
    EXPECT_FLOAT_EQ(Vec3::Angle(Vec3::Forward(), Vec3::Right()), 90.0f);
    EXPECT_FLOAT_EQ(Vec3::SignedAngle(Vec3::Forward(), Vec3::Right(), Vec3::Up()), 90.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20.0f);
    EXPECT_EQ(Vec3(0, 0, 1e-6f).Normalized(), Vec3::Zero());
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
}
