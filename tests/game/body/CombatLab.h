#pragma once
// The fighter lab with the player squared up to a dummy, for the strike and knock-down scenarios.
#include "../fighter/FighterLabScene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Registry.h"
#include "engine/ui/UiSystem.h"
#include "game/match/GameModeManager.h"

namespace testing_body {

struct CombatLab : testing_fighter::FighterLab {
    CombatLab() {
        engine::ui::UiSystem::Install(world);  // the health bars' tweens
        dummy = Fighter("Dummy1");
        engine::Registry::SetField(player, "Critical", 0, {});  // no critical rolls
        // The fighters' first turn to their facing sets their torsos swinging for a while.
        Seconds(2);
    }

    // Moves the whole fighter, at rest, so that its root stands over `at` (height unchanged).
    static void Place(knockabout::PlayerCtrl& f, engine::Vec3 at) {
        engine::Vec3 offset = at - f.Trans->position();
        offset.y = 0;
        for (const knockabout::JointEntity& part : f.JointComp._jointList) {
            part.Rigid->SetPosition(part.Rigid->position() + offset);
            part.Rigid->SetVelocity(engine::Vec3::Zero());
        }
    }
    // The dummy's root `distance` ahead of the player's, then a moment to settle.
    void DummyAhead(float distance) {
        engine::Vec3 ahead = player->Trans->forward();
        ahead.y = 0;
        Place(*dummy, player->Trans->position() + ahead.Normalized() * distance);
        Seconds(0.3);
    }
    // What a contact of the player would be told when it touches `part` of `target`.
    static engine::Collision Touching(const knockabout::JointEntity& part, engine::Vec3 relativeVelocity = {}) {
        engine::Collision c;
        c.collider = part.Col.Get();
        c.gameObject = c.collider->gameObject();
        c.rigidbody = part.Rigid.Get();
        c.transform = part.trans.Get();
        c.relativeVelocity = relativeVelocity;
        return c;
    }
    // Runs the player from the lab's far corner until the run turns into a sprint; the course
    // stays clear of the lab's ramp and pool.
    bool SprintToFastRun() {
        Place(*player, {-18, 0, -18});
        Seconds(0.3);
        Input().SetScriptedStick(engine::Vec2(0.97f, 0.24f).Normalized());
        Until([&] { return player->State == knockabout::PlayerState::FastRun; }, 5);
        return player->State == knockabout::PlayerState::FastRun;
    }
    // The dummy `distance` ahead along the player's course, at once.
    void DummyOnCourse(float distance) {
        engine::Vec3 v = player->JointComp.Root.Rigid->velocity();
        v.y = 0;
        Place(*dummy, player->Trans->position() + v.Normalized() * distance);
    }
    // The player's hand touching `part` of the dummy (or anything) as the physics would report it.
    void HandTouches(bool left, const knockabout::JointEntity& part, engine::Vec3 relativeVelocity = {}) {
        knockabout::JointsComponent& j = player->JointComp;
        (left ? j.Hand_L_Contact : j.Hand_R_Contact)->OnCollisionEnter(Touching(part, relativeVelocity));
    }
    knockabout::AnimatorParam& Params(knockabout::PlayerCtrl* f = nullptr) { return Animator(f).Params; }
    // Empties the dummy's power and waits until he lies (in the tutorial mode he stays down).
    bool KnockDummyDown() {
        dummy->OnDamage(nullptr, 1000, 0);
        Seconds(1);
        return dummy->State == knockabout::PlayerState::LieDown;
    }
    // Up again, not a heap: the root stands level at standing height.
    static bool Upright(const knockabout::PlayerCtrl& f) {
        return engine::Vec3::Angle(f.Trans->up(), engine::Vec3::Up()) < 10 && f.Trans->position().y > 0.8f;
    }
    void Survive() { knockabout::GameModeManager::Instance()->Mode = knockabout::GameModeType::Survive; }

    knockabout::PlayerCtrl* dummy = nullptr;
};

}  // namespace testing_body
