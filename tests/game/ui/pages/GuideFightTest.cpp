/*
 * Plays the tutorial fight inside the test process and checks its guide steps, its damage rules
 * and how the round ends. The fixture resets the save, prepares the round and loads the guide
 * scene; after that game time moves on when a test runs a frame of 1/60 s. Tests act through taps
 * on the guide page, scripted stick and button input, or direct OnDamage calls, and read the
 * outcome from GM, the fighters and the guide step kept in the save. Each test waits for
 * countDownOver before it acts on the fight.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ScopedDataDir.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/input/InputPump.h"
#include "engine/nav/NavSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTree.h"
#include "game/core/GM.h"
#include "game/core/GameData.h"
#include "game/core/GameLoader.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/input/InputManager.h"
#include "game/match/GameModeManager.h"
#include "game/match/PlayerManager.h"
#include "game/match/QuickFight.h"
#include "game/ui/UIManager.h"
#include "game/ui/pages/GuideUI.h"

using namespace engine;
using namespace knockabout;
using nlohmann::json;

namespace {

constexpr const char* kGuidePage = "UIManager/2000/Guide_ui(Clone)";

// The tutorial's fight scene with a new player's save, the opponent's name drawn as matchmaking
// draws it.
struct GuideFight : ::testing::Test {
    // The order matters: clock and random seed are reset first so that every test starts at the
    // same time with the same draws, and the save is replaced before Prepare and the scene load,
    // so that neither starts from a guide step an earlier test reached.
    void SetUp() override {
        Time::Reset();
        Random::Seed(5);
        NavSystem::Of(world);
        ui::UiSystem::Install(world);
        GameData::Instance().data = GameDataStruct{};
        ASSERT_TRUE(QuickFight::Prepare(1));
        ASSERT_TRUE(world.LoadSceneNow(GameLoader::kGuideSceneAddress));
    }
    // GameData is one instance for the whole process, so a step such as guideCount 5 would
    // otherwise carry over into tests of other fixtures.
    void TearDown() override { GameData::Instance().data = GameDataStruct{}; }

    void Seconds(double s) {
        // The target is game time, not wall time. The 1e-9 lets a sum of steps that lands a
        // rounding error short of the target count as arrived, so no extra frame runs.
        double until = Time::TimeSinceStart() + s;
        while (Time::TimeSinceStart() + 1e-9 < until) world.Frame(1.0f / 60);
    }
    template <class F>
    bool Until(F done, double limit) {
        // The condition is checked before each frame, so one that already holds costs no frame,
        // and again after the loop, so one met by the last frame still counts. On success it is
        // therefore called twice in a row without a frame between, which a condition with side
        // effects must bear.
        double until = Time::TimeSinceStart() + limit;
        while (!done() && Time::TimeSinceStart() < until) world.Frame(1.0f / 60);
        return done();
    }
    json Tap(const std::string& copy) {
        return (*FindAutomationCommand("tap"))({{"cmd", "tap"}, {"path", std::string(kGuidePage) + "/" + copy}});
    }
    // Gives null for a page that is absent and for one that is inactive, so a plain truth test on
    // the result asks whether the guide is showing.
    GuideUI* Guide() {
        GameObject* page = world.FindByPath(kGuidePage);
        return page && page->activeInHierarchy() ? page->GetComponent<GuideUI>() : nullptr;
    }
    // The step is read from the save and not from the page, so it can still be checked once the
    // page has closed.
    int Step() const { return GameData::Instance().data.guideCount; }
    PlayerManager& Players() { return *PlayerManager::Instance(); }
    // Once the count has ended and the guide is closed, the opponent's power is drained: he goes down.
    bool FloorTheOpponent() {
        if (!Until([] { return GM::Instance()->countDownOver; }, 10)) return false;
        UIManager::instance()->ClosePage(PageType::guide);
        PlayerCtrl& player = *Players().PlayerList.at(0).Get();
        PlayerCtrl& opponent = *Players().PlayerList.at(1).Get();
        // The blow carries the opponent's own TotalPower, so one hit is enough however strong the
        // drawn fighter is.
        opponent.OnDamage(&player, static_cast<float>(opponent.BalanceComp.TotalPower), 1);
        return true;
    }

    // Members are built in this order and destroyed in reverse: the data folder outlives the
    // world, and the world outlives the pump that refers to it.
    ScopedDataDir data{"guide_fight"};
    World world;
    InputPump pump{world, nullptr};
};

}  // namespace

TEST_F(GuideFight, StepsOneToFourFollowTheCountdownAndEachTapDoesItsStep) {
    ASSERT_TRUE(Until([] { return GM::Instance()->countDownOver; }, 10));
    // The flag can turn at the very end of the last frame, so the page gets one more frame to open
    // in.
    world.Frame(1.0f / 60);
    ASSERT_TRUE(Guide()) << "the guide opens as the countdown ends";
    EXPECT_EQ(Step(), 1);
    ASSERT_EQ(Players().PlayerList.size(), 2u) << "the player and one opponent";
    // The stick's copy shows its disc where the real one rests, and the hand points at that disc.
    GameObject* disc = world.FindByPath("UIManager/200/control_ui(Clone)/MoveStick/Bg");
    GameObject* discCopy = world.FindByPath(std::string(kGuidePage) + "/MoveStick/Bg");
    ASSERT_TRUE(disc && discCopy);
    const Vec2 discAt = ui::ScreenRectOf(disc->transform()).Center();
    EXPECT_LT(Vec2::Distance(ui::ScreenRectOf(discCopy->transform()).Center(), discAt), 1.0f);
    // The hand is placed in the page's own coordinates, so the disc's screen point is converted
    // before the two are compared.
    EXPECT_LT(Vec2::Distance(Guide()->ui_Hand->anchoredPosition(), ui::ScreenToLocal(Guide()->transform(), discAt)), 1.0f);

    EXPECT_EQ(Tap("MoveStick")["clicked"], std::string(kGuidePage) + "/MoveStick");
    EXPECT_EQ(Step(), 2) << "counted at once";
    // The step number moves with the tap, but the next step's button may take up to 1.1 s to
    // replace the old copy.
    Seconds(1.1);
    ASSERT_TRUE(Guide()) << "the next step follows";
    ASSERT_TRUE(world.FindByPath(std::string(kGuidePage) + "/AttackButton"));
    EXPECT_FALSE(world.FindByPath(std::string(kGuidePage) + "/MoveStick")) << "the copy went with its step";
    // The stick's copy never stood in for the real stick.
    GameObject* realStick = world.FindByPath("UIManager/200/control_ui(Clone)/MoveStick");
    ASSERT_TRUE(realStick);
    EXPECT_EQ(InputManager::Instance()->joystick.Get(), realStick->GetComponent<ui::Joystick>());

    // The count is long over here, so the flag is turned back by hand to show that the same tap is
    // refused while it is false and accepted once it is true.
    GM::Instance()->countDownOver = false;
    Tap("AttackButton");
    EXPECT_EQ(Step(), 2) << "before the count has ended the attack step stays open";
    GM::Instance()->countDownOver = true;
    Tap("AttackButton");
    EXPECT_EQ(Step(), 3);
    // This tap falls between the step being counted and the next one opening. Were it counted too,
    // the number would go to 4 and the jump step would be skipped.
    Tap("AttackButton");
    EXPECT_EQ(Step(), 3) << "a closing step takes no second tap";
    Seconds(1.1);
    Tap("JumpButton");
    EXPECT_EQ(Step(), 4);
    Seconds(1.1);
    Tap("OK");
    EXPECT_EQ(Step(), 5);
    world.Frame(1.0f / 60);
    EXPECT_FALSE(Guide()) << "the player is left to fight";
    EXPECT_FALSE(world.FindByPath(std::string(kGuidePage) + "/OK"));
}

TEST_F(GuideFight, TheOpponentStandsStillThePlayerTakesNoDamageAndPunchesWinTheRound) {
    ASSERT_TRUE(Until([] { return GM::Instance()->countDownOver; }, 10));
    UIManager::instance()->ClosePage(PageType::guide);
    PlayerCtrl& player = *Players().PlayerList.at(0).Get();
    PlayerCtrl& opponent = *Players().PlayerList.at(1).Get();
    Vec3 stand = opponent.Trans->position();
    Seconds(3);
    EXPECT_LT(Vec3::Distance(opponent.Trans->position(), stand), 0.3f);
    // Both amounts are above zero, so unchanged health shows that the tutorial holds the damage
    // back.
    player.OnDamage(&opponent, 50, 40);
    EXPECT_EQ(player.HP(), player.TotalHP());

    int frame = 0;
    // The condition doubles as the player's hands: it runs before each frame, sets the input for
    // it and then reports whether the round is over.
    Until([&] {
        // Up to the opponent (the camera looks along +z), then a punch every 0.4 s.
        Vec3 gap = opponent.Trans->position() - player.Trans->position();
        Vec2 flat{gap.x, gap.z};
        // Only the direction counts, so the gap is scaled to length 1: a gap of 3 along x and 4
        // along z gives a stick of (0.6, 0.8). Within 1.4 units the stick goes to zero and he
        // stands to punch.
        InputManager::Instance()->SetScriptedStick(flat.Magnitude() > 1.4f ? flat.Normalized() : Vec2{});
        if (++frame % 24 == 0) InputManager::Instance()->_attack = true;
        // Knocked down, he is picked up by walking over him: thrown, he lies and is counted out.
        if (player.State == PlayerState::Catching) InputManager::Instance()->_catch = true;
        return GM::Instance()->isGameEnd;
    }, 60);
    InputManager::Instance()->SetScriptedStick({});
    EXPECT_TRUE(GM::Instance()->isGameEnd);
    EXPECT_TRUE(GM::Instance()->isWin);
    EXPECT_EQ(opponent.HP(), 0);
}

TEST_F(GuideFight, AKnockedDownOpponentNeverGetsUpAndTheRoundIsWon) {
    ASSERT_TRUE(FloorTheOpponent());
    PlayerCtrl& opponent = *Players().PlayerList.at(1).Get();
    bool down = false, stoodUp = false;
    Until([&] {
        // The fall is latched before getting up is looked at, because Balance is also the state he
        // stands in before the blow. The states Balance, LieDown, Balance set stoodUp on the
        // third, not on the first.
        down = down || opponent.State == PlayerState::LieDown;
        stoodUp = stoodUp || (down && (opponent.State == PlayerState::StandUp || opponent.State == PlayerState::Balance));
        return GM::Instance()->isGameEnd;
    }, 30);
    EXPECT_TRUE(down);
    EXPECT_FALSE(stoodUp);
    EXPECT_TRUE(GM::Instance()->isGameEnd) << "state " << int(opponent.State) << " hp " << opponent.HP();
    EXPECT_TRUE(GM::Instance()->isWin);
}

// On a 4:3 screen the bubbles placed for 16:9 move in to show whole.
TEST_F(GuideFight, OnANarrowScreenEachBubbleShowsWhole) {
    // The screen size is shared static state, so the old one is kept to be put back at the end.
    // The change comes after the scene has loaded but before the guide opens.
    const int width = Screen::Width(), height = Screen::Height();
    Screen::SetSize(1024, 768);
    ASSERT_TRUE(Until([] { return GM::Instance()->countDownOver; }, 10));
    for (const char* copy : {"MoveStick", "AttackButton", "JumpButton"}) {
        SCOPED_TRACE(copy);
        ASSERT_TRUE(Until([&] { return world.FindByPath(std::string(kGuidePage) + "/" + copy) != nullptr; }, 3));
        world.Frame(1.0f / 60);
        const ui::Rect bubble = ui::ScreenRectOf(Guide()->ui_Hint->transform());
        EXPECT_GE(bubble.x, 0);
        EXPECT_GE(bubble.y, 0);
        EXPECT_LE(bubble.x + bubble.width, 1024);
        EXPECT_LE(bubble.y + bubble.height, 768);
        Tap(copy);
    }
    Screen::SetSize(width, height);
}

// Picked up and never thrown, a downed tutorial opponent is counted out all the same.
TEST_F(GuideFight, ACarriedOpponentIsCountedOutToo) {
    ASSERT_TRUE(FloorTheOpponent());
    PlayerCtrl& player = *Players().PlayerList.at(0).Get();
    PlayerCtrl& opponent = *Players().PlayerList.at(1).Get();
    ASSERT_TRUE(Until([&] {
        Vec3 gap = opponent.Trans->position() - player.Trans->position();
        Vec2 flat{gap.x, gap.z};
        // The player walks on to 0.6 units, closer than the 1.4 used for punching, because the
        // pick-up needs him to walk over the body.
        InputManager::Instance()->SetScriptedStick(flat.Magnitude() > 0.6f ? flat.Normalized() : Vec2{});
        return opponent.State == PlayerState::BeCatching;
    }, 15)) << "walking over him picks him up";
    // From here no input is given, so the opponent is not thrown and the round has to end while he
    // is carried.
    InputManager::Instance()->SetScriptedStick({});
    EXPECT_TRUE(Until([] { return GM::Instance()->isGameEnd; }, 30)) << "state " << int(opponent.State) << " hp " << opponent.HP();
    EXPECT_TRUE(GM::Instance()->isWin);
}
