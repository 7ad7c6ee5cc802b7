/*
 * Checks the rules for picking up a weapon by handing made-up collisions straight to the weapon,
 * without waiting for the physics to bring bodies together. LoosePan supplies a pan nobody holds
 * and Touch reports a fighter's torso against it. The tests then compare both sides of the link,
 * the weapon's Container and the fighter's CurWpon, along with the fighter's state.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "../fighter/FighterLabScene.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Template.h"
#include "game/weapons/WponLogicBase.h"

using knockabout::PlayerCtrl;
using knockabout::PlayerState;
using knockabout::WponLogicBase;
using testing_fighter::FighterLab;

namespace {

// Gives null when the prefab cannot be instantiated or carries no weapon logic.
WponLogicBase* LoosePan() {
    engine::GameObject* o = engine::Templates::Instantiate(std::string_view("Assets/MyGame/Prefabs/Weapon/Weapon_Pan"));
    return o ? o->GetComponent<WponLogicBase>() : nullptr;
}

// A touch by the fighter's torso, as the physics reports it to the weapon.
void Touch(WponLogicBase& weapon, PlayerCtrl& by) {
    engine::Collision c;
    c.collider = by.JointComp.Body.Col.Get();
    c.gameObject = c.collider->gameObject();
    c.transform = c.collider->transform();
    c.rigidbody = by.JointComp.Body.Rigid.Get();
    weapon.OnCollisionEnter(c);
}

}  // namespace

// The two touches follow each other with no step between them, so the second arrives when the pan
// already has a holder and must leave that fighter unarmed and in Balance.
TEST(WeaponPickUp, TwoFightersTouchingOnePanInOneStepGiveItToTheFirstOnly) {
    FighterLab lab;
    PlayerCtrl& a = *lab.player;
    PlayerCtrl& b = *lab.Fighter("Dummy1");
    WponLogicBase* pan = LoosePan();
    ASSERT_TRUE(pan);
    Touch(*pan, a);
    Touch(*pan, b);
    EXPECT_EQ(pan->Container.Get(), &a);
    EXPECT_EQ(a.CurWpon.Get(), pan);
    EXPECT_EQ(a.State, PlayerState::Equip);
    EXPECT_FALSE(b.CurWpon);
    EXPECT_EQ(b.State, PlayerState::Balance);
}

TEST(WeaponPickUp, OnlyAStandingFighterPicksUpAndANewWeaponReplacesTheHeldOne) {
    FighterLab lab;
    PlayerCtrl& f = *lab.Fighter("Dummy1");
    // Each state gets a fresh pan, so one refusal cannot influence the next.
    for (PlayerState state : {PlayerState::LieDown, PlayerState::SwimBalance, PlayerState::Climb, PlayerState::Weak}) {
        f.SetBalanceState(state);
        WponLogicBase* pan = LoosePan();
        Touch(*pan, f);
        EXPECT_FALSE(pan->Container) << nlohmann::json(state).dump();
        EXPECT_FALSE(f.CurWpon);
    }
    f.SetBalanceState(PlayerState::Balance);
    WponLogicBase* first = LoosePan();
    WponLogicBase* second = LoosePan();
    Touch(*first, f);
    ASSERT_EQ(f.CurWpon.Get(), first);
    Touch(*second, f);
    EXPECT_EQ(f.CurWpon.Get(), second);
    EXPECT_TRUE(first->isDestroying) << "the held one is thrown away first";
    EXPECT_FALSE(first->Container);
    // The first pan is still read and touched after it was replaced, so this relies on the object
    // outliving the swap, merely marked as isDestroying.
    Touch(*first, f);
    EXPECT_EQ(f.CurWpon.Get(), second) << "a thrown-away weapon is never picked up again";
}
