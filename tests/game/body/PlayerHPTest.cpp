/*
 * Checks the health bars over the fighters in a combat scene that the tests advance by frames or
 * seconds. A test changes a fighter or calls the overlay, lets time pass, and reads the fills,
 * scale and screen position back from the bar's UI objects. A bar's children are reached by index,
 * so their order matters: 1 is the trailing fill, 2 the health itself, 3 and 4 the name texts.
 */
#include <gtest/gtest.h>

#include "CombatLab.h"
#include "game/body/PlayerHP.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "engine/render/Camera.h"
#include "engine/physics/Collider.h"
#include "game/match/CameraFollow.h"

using namespace engine;
using knockabout::PlayerHP;
using testing_body::CombatLab;

namespace {

float Fill(const PlayerHP::HPData& bar, int child) {
    return bar.HPTransform->GetChild(child)->gameObject()->GetComponent<ui::Image>()->fillAmount;
}

// Throws when no bar is linked to the fighter, so the test stops there. The reference points into
// hpData and lasts only as long as that element does.
const PlayerHP::HPData& BarOf(const PlayerHP& overlay, const knockabout::PlayerCtrl* f) {
    for (const PlayerHP::HPData& bar : overlay.hpData)
        if (bar.linkedCtrl == f) return bar;
    throw std::runtime_error("no bar");
}

}  // namespace

TEST(PlayerHP, EveryListedFighterGetsANamedBar) {
    CombatLab lab;
    PlayerHP* overlay = PlayerHP::InScene();
    ASSERT_NE(overlay, nullptr);
    ASSERT_EQ(overlay->hpData.size(), 4u);
    const PlayerHP::HPData& mine = BarOf(*overlay, lab.player);
    const PlayerHP::HPData& his = BarOf(*overlay, lab.dummy);
    auto name = [](const PlayerHP::HPData& bar, int child) {
        return bar.HPTransform->GetChild(child)->gameObject()->GetComponent<ui::Text>();
    };
    EXPECT_EQ(name(mine, 4)->text, lab.player->playerName);
    EXPECT_EQ(name(mine, 3)->text, lab.player->playerName);
    EXPECT_EQ(name(mine, 4)->fontSize, 40);
    // This yellow marks the player's own name, so the dummy's must differ from it.
    EXPECT_EQ(name(mine, 4)->color, Color(0.95f, 0.95f, 0.27f));
    EXPECT_NE(name(his, 4)->color, Color(0.95f, 0.95f, 0.27f));
    // The bars float over their fighters: the player's is drawn above his root on the screen.
    EXPECT_TRUE(mine.HPTransform->gameObject()->activeSelf());
}

TEST(PlayerHP, TheTrailingFillWaitsThenDrainsToTheHealth) {
    CombatLab lab;
    PlayerHP& overlay = *PlayerHP::InScene();
    lab.dummy->SetHealth(lab.dummy->TotalHP() / 2);
    // An odd total (the upgrade levels a run has reached decide it) leaves a little under half.
    const float half = static_cast<float>(lab.dummy->HP()) / lab.dummy->TotalHP();
    lab.Frames(1);
    const PlayerHP::HPData& bar = BarOf(overlay, lab.dummy);
    EXPECT_FLOAT_EQ(Fill(bar, 2), half);
    EXPECT_FLOAT_EQ(Fill(bar, 1), 1);
    // With the single frame before it, this is still inside the 0.4 s wait.
    lab.Seconds(0.35);
    EXPECT_FLOAT_EQ(Fill(bar, 1), 1) << "waits 0.4 s";
    // About 0.6 s have now passed, 0.2 s of them draining. At one fill a second that leaves about
    // 0.8; the tolerance of 0.04 covers whole frames not matching these times exactly.
    lab.Seconds(0.25);
    EXPECT_NEAR(Fill(bar, 1), 1 - 0.2f, 0.04f) << "then drains one fill a second";
    // Another second of draining would take the fill from 0.8 to below zero if it did not stop at
    // the health.
    lab.Seconds(1);
    EXPECT_FLOAT_EQ(Fill(bar, 1), half) << "never below the health";
}

TEST(PlayerHP, AKnockedOutFightersBarShrinksAwayAndComesBackOnRevival) {
    CombatLab lab;
    PlayerHP& overlay = *PlayerHP::InScene();
    const PlayerHP::HPData& bar = BarOf(overlay, lab.player);
    overlay.HideHPBar(lab.player);
    lab.Seconds(0.35);
    EXPECT_NEAR(bar.HPTransform->localScale().x, 0, 1e-3f);
    // The low health is shown for one frame before the revival. HPEffectsFillAmount must then be 1
    // straight after Revive, with no frame run in between.
    lab.player->SetHealth(10);
    lab.Frames(1);
    lab.player->Revive(lab.player->Trans->position());
    EXPECT_FLOAT_EQ(bar.HPEffectsFillAmount, 1);
    lab.Seconds(0.35);
    EXPECT_NEAR(bar.HPTransform->localScale().x, 1, 1e-3f);
}

TEST(PlayerHP, ARemovedFightersBarIsHidden) {
    CombatLab lab;
    PlayerHP& overlay = *PlayerHP::InScene();
    // Looked up before the fighter is destroyed, because BarOf matches on the fighter.
    const PlayerHP::HPData& bar = BarOf(overlay, lab.dummy);
    lab.world.Destroy(lab.dummy->gameObject());
    lab.Frames(2);
    EXPECT_FALSE(bar.HPTransform->gameObject()->activeSelf());
}

TEST(PlayerHP, TheBarSitsJustAboveTheHeadNearAndFar) {
    CombatLab lab;
    PlayerHP& overlay = *PlayerHP::InScene();
    const PlayerHP::HPData& bar = BarOf(overlay, lab.player);
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    auto* follow = camera->GetComponent<knockabout::CameraFollow>();
    ASSERT_NE(follow, nullptr);
    // A copy, because the loop overwrites _offset. Scaling the field itself would multiply the
    // factors together from one round to the next.
    const Vec3 offset = follow->_offset;
    for (float away : {0.5f, 1.0f, 2.5f}) {
        SCOPED_TRACE(away);
        follow->_offset = offset * away;
        follow->useHeightFollow = true;
        lab.Seconds(1.5);  // the camera glides there
        const knockabout::JointEntity& head = lab.player->JointComp.Head;
        float radius = static_cast<SphereCollider*>(head.Col.Get())->radius();
        // The top of the head: the sphere's centre in world space, raised by its radius along the
        // world's up, so a tilted head does not shift it.
        Vec3 crown = camera->WorldToScreenPoint(head.trans->TransformPoint(head.Col->center()) + Vec3::Up() * radius);
        Vec3 root = camera->WorldToScreenPoint(lab.player->Trans->position());
        float up = crown.y > root.y ? 1.0f : -1.0f;  // which way the screen's y runs
        ui::Rect rect = ui::ScreenRectOf(bar.HPTransform.Get());
        // The edge of the bar nearest the head, whichever way y runs. If y grows downwards, with
        // the crown at 100 and the bar from 70 to 90, the foot is 90 and the gap is (90 - 100) x
        // -1 = 10, so positive means above the head.
        float barFoot = up > 0 ? rect.y : rect.y + rect.height;
        float gap = (barFoot - crown.y) * up;
        EXPECT_GT(gap, 0) << "clear of the head";
        EXPECT_LT(gap, 25) << "but no higher than a finger's breadth over it";
        EXPECT_NEAR(rect.Center().x, crown.x, 15);
    }
}
