/*
 * Runs InputManager inside a bare World and checks which actions it dispatches, in what order and
 * in which frame. Input enters as a scripted stick, as raised button flags, or as key and
 * controller events in the shared InputState, and world.Frame carries it through the stages to the
 * manager. The manager's callbacks then write into a Recorder, whose list the tests compare whole,
 * so an extra or repeated dispatch fails as surely as a lost one. Input has to be set before the
 * frame that should see it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputPump.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/input/InputManager.h"

using namespace engine;
using namespace knockabout;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Records what the manager dispatched and in which frame.
struct Recorder {
    // The two lists grow together in Note: frames[i] is the frame in which calls[i] arrived.
    std::vector<std::string> calls;
    std::vector<std::int64_t> frames;
    // std::to_string writes six decimals, hence "1.000000" in the expected lists.
    void Move(Vec2 d) { Note("move " + std::to_string(d.x) + "," + std::to_string(d.y)); }
    void Stop() { Note("stop"); }
    void Punch() { Note("punch"); }
    void Kick() { Note("kick"); }
    void Catch() { Note("catch"); }
    void Note(std::string what) {
        calls.push_back(std::move(what));
        frames.push_back(Time::FrameCount());
    }
};

// Members are built before SetUp runs, in the order they are declared. The pump takes the world,
// so the world must stay above it.
class InputManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Frame numbers start over for each test; one of them waits for a given frame count.
        Time::Reset();
        input = InputManager::Instance();
        input->onMove.Add(Callback<Vec2>(&rec, &Recorder::Move));
        input->onStop.Add(Callback<>(&rec, &Recorder::Stop));
        input->onPunch.Add(Callback<>(&rec, &Recorder::Punch));
        input->onKick.Add(Callback<>(&rec, &Recorder::Kick));
        input->onCatch.Add(Callback<>(&rec, &Recorder::Catch));
    }
    void TearDown() override {
        // InputState is shared between tests, so a key still held would leak into the next one.
        // The extra frame handles the release while rec is still alive to receive a last stop.
        Input::State().ReleaseAll();
        world.Frame(kFrame);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }

    World world;
    InputPump pump{world, nullptr};
    InputManager* input = nullptr;
    Recorder rec;
};

// Raises the flag in LateUpdate, once the manager has already dispatched for that frame.
struct LateSetter : Component {
    InputManager* input = nullptr;
    void LateUpdate() override { input->_attack = true; }
};

}  // namespace

TEST_F(InputManagerTest, StickHeldThreeFramesMovesThreeTimesThenStopsOnce) {
    // The scripted stick keeps its value until it is set again: one call gives three moves, while
    // three frames at zero give a single stop.
    input->SetScriptedStick({0, 1});
    Frames(3);
    input->SetScriptedStick({0, 0});
    Frames(3);
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"move 0.000000,1.000000", "move 0.000000,1.000000",
                                                    "move 0.000000,1.000000", "stop"}));
    EXPECT_FALSE(input->isMoving);
}

TEST_F(InputManagerTest, ButtonsOfOneFrameDispatchKickThenPunchThenCatch) {
    // Raised in another order than the expected one, so the order must come from the manager. The
    // second frame shows that each flag fires just once.
    input->_catch = true;
    input->_attack = true;
    input->_kick = true;
    Frames(2);
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"kick", "punch", "catch"}));
}

TEST_F(InputManagerTest, PressInTheInputStageIsDispatchedInItsOwnFrame) {
    // The control page's buttons fire from the input stage, as the UI's pointer handling does.
    std::int64_t pressedIn = -1;
    world.AddHook(World::Stage::Input, [&] {
        // Frame 3 lies inside the five that run, so a dispatch one frame late would still be
        // recorded and then fail the frame comparison.
        if (Time::FrameCount() == 3) {
            input->_attack = true;
            pressedIn = Time::FrameCount();
        }
    });
    Frames(5);
    ASSERT_EQ(rec.calls, std::vector<std::string>{"punch"});
    EXPECT_EQ(rec.frames[0], pressedIn);
}

TEST_F(InputManagerTest, FlagSetAfterTheDispatchIsClearedAndNeverDispatched) {
    auto* setter = world.CreateObject("LateSetter")->AddComponent<LateSetter>();
    setter->input = input;
    Frames(1);
    // Stops new flags, so that the next two frames could dispatch only a leftover from the first.
    setter->SetEnabled(false);
    Frames(2);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_FALSE(input->_attack);
}

TEST_F(InputManagerTest, KeyboardAndGameControllerDriveTheStickAndTheThreeButtons) {
    // These index kButtonBindings and must follow its order; kJump is expected to arrive as "kick"
    // and kGrab as "catch".
    enum { kAttack, kJump, kGrab };
    for (bool controller : {false, true}) {
        SCOPED_TRACE(controller ? "controller" : "keyboard");
        // Empties the lists in place; the callbacks point at rec itself and stay valid.
        rec = {};
        InputState& in = Input::State();
        auto hold = [&](const char* key, const char* padButton, bool down) {
            if (controller)
                in.ControllerButton(7, padButton, down);
            else if (down)
                in.KeyDown(key);
            else
                in.KeyUp(key);
        };
        auto button = [&](int which, bool down) {
            const InputManager::ButtonBinding& b = InputManager::kButtonBindings[which];
            hold(b.key, b.controllerButton, down);
        };
        auto upRight = [&](bool down) {
            hold("w", "dpup", down);
            hold("d", "dpright", down);
        };
        upRight(true);
        button(kAttack, true);
        // Two frames with everything held: the move repeats, the punch does not.
        Frames(2);
        upRight(false);
        button(kAttack, false);
        button(kJump, true);
        button(kGrab, true);
        Frames(1);
        button(kJump, false);
        button(kGrab, false);
        Frames(1);
        // Up and right together give (1, 1), scaled to length 1: about 0.707 on each axis.
        float c = std::sqrt(0.5f);
        std::string diagonal = "move " + std::to_string(c) + "," + std::to_string(c);
        EXPECT_EQ(rec.calls, (std::vector<std::string>{diagonal, "punch", diagonal, "stop", "kick", "catch"}));
    }
}

TEST_F(InputManagerTest, ControllerStickMovesPastItsDeadZoneAndStopsWhenUnplugged) {
    Input::State().ControllerAxis(3, "lefty", -0.1f);  // resting drift
    Frames(1);
    EXPECT_TRUE(rec.calls.empty());
    Input::State().ControllerAxis(3, "leftx", 1.0f);
    Input::State().ControllerAxis(3, "lefty", 0.0f);
    Frames(1);
    // The axis is never set back to zero, so the stop can come only from the unplugging.
    Input::State().ControllerRemoved(3);
    Frames(2);
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"move 1.000000,0.000000", "stop"}));
}

TEST_F(InputManagerTest, SecondManagerDestroysItselfAndTheFirstStaysInCharge) {
    GameObject* other = world.CreateObject("Stray");
    other->AddComponent<InputManager>();
    Frames(1);
    EXPECT_EQ(world.FindByName("Stray"), nullptr);
    EXPECT_EQ(InputManager::Instance(), input);
    // The stray manager's removal must not have cut the first one off from input, nor doubled its
    // dispatch.
    input->_attack = true;
    Frames(1);
    EXPECT_EQ(rec.calls, std::vector<std::string>{"punch"});
}

TEST_F(InputManagerTest, CleanActionDropsEverySubscriber) {
    input->CleanAction();
    input->SetScriptedStick({1, 0});
    // With stick and buttons all active, an empty record can only mean that no subscriber is left.
    input->_attack = input->_kick = input->_catch = true;
    Frames(2);
    EXPECT_TRUE(rec.calls.empty());
}
