#pragma once
// The "BodyLab" scene loaded into a fresh World: one fighter on a flat floor, stepped at 0.02 s.
#include <cmath>

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/body/FighterBody.h"

namespace testing_body {

struct BodyLab {
    BodyLab() {
        engine::Time::Reset();
        loaded = world.LoadSceneNow("BodyLab");
        fighter = world.FindByName("Fighter");
        body = fighter ? fighter->GetComponent<knockabout::FighterBody>() : nullptr;
    }

    knockabout::JointsComponent& Joints() { return body->JointComp; }
    engine::Rigidbody& RootBody() { return *Joints().Root.Rigid; }

    // Frames of one fixed step each; returns the widest joint gap seen (infinity after a NaN).
    float Run(float seconds, float dt = 0.02f) {
        engine::Time::SetFixedDeltaTime(dt);
        float widest = 0;
        int frames = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i) {
            world.Frame(dt);
            if (AnyNaN()) return INFINITY;
            widest = std::fmax(widest, WidestGap());
        }
        return widest;
    }

    // Degrees between the root's up and the world's up.
    float RootTilt() { return engine::Vec3::Angle(Joints().Root.trans->up(), engine::Vec3::Up()); }
    // Degrees of the root's heading about the vertical (0 = facing +z, 90 = facing +x).
    float RootHeading() {
        engine::Vec3 f = Joints().Root.trans->forward();
        return std::atan2(f.x, f.z) * engine::Mathf::Rad2Deg;
    }

    float WidestGap() {
        float widest = 0;
        for (const auto& part : Joints()._jointList) {
            engine::ConfigurableJoint* j = part.Joint.Get();
            engine::Rigidbody* other = j ? j->connectedBody() : nullptr;
            if (!other) continue;
            engine::Transform* t = part.trans.Get();
            engine::Vec3 a = t->position() + t->rotation() * engine::Vec3::Scale(t->lossyScale(), j->anchor());
            engine::Vec3 b = other->transform()->position() + other->transform()->rotation() * j->connectedAnchor();
            widest = std::fmax(widest, engine::Vec3::Distance(a, b));
        }
        return widest;
    }
    float MeanSpeed() {
        float sum = 0;
        for (const auto& part : Joints()._jointList) sum += part.Rigid->velocity().Magnitude();
        return sum / 15;
    }
    float LargestSpeed() {
        float most = 0;
        for (const auto& part : Joints()._jointList) most = std::fmax(most, part.Rigid->velocity().Magnitude());
        return most;
    }
    bool AnyNaN() {
        for (const auto& part : Joints()._jointList) {
            engine::Vec3 p = part.trans->position();
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return true;
        }
        return false;
    }

    engine::World world;
    bool loaded = false;
    engine::GameObject* fighter = nullptr;
    knockabout::FighterBody* body = nullptr;
};

}  // namespace testing_body
