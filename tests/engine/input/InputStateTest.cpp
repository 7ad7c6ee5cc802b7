/*
 * Checks how InputState turns queued key, mouse, touch and controller events into per-frame
 * answers. Events wait until BeginFrame, which applies them in order and works out the down and up
 * edges, smoothed axes, mouse motion and touch phases for that frame. An event that would end a
 * press in the frame it began is held back, with those behind it, for the next frame. Most tests
 * use their own InputState; one uses the state shared through Input.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {
// At 0.1 s a frame, a smoothed axis moves by 0.3, so a held key takes four frames to reach 1: 0.3,
// 0.6, 0.9, 1.
constexpr float kFrame = 0.1f;
}

TEST(InputState, KeysGoDownHeldUpByName) {
    InputState in;
    in.KeyDown("Space");
    in.BeginFrame(kFrame);
    EXPECT_TRUE(in.GetKeyDown("space"));
    EXPECT_TRUE(in.GetKey("space"));
    EXPECT_TRUE(in.GetButtonDown("Jump"));
    in.KeyDown("space");  // key repeat while held
    in.BeginFrame(kFrame);
    EXPECT_FALSE(in.GetKeyDown("space"));
    EXPECT_TRUE(in.GetKey("SPACE"));
    EXPECT_TRUE(in.GetButton("Jump"));
    in.KeyUp("space");
    in.BeginFrame(kFrame);
    EXPECT_TRUE(in.GetKeyUp("space"));
    EXPECT_FALSE(in.GetKey("space"));
    EXPECT_TRUE(in.GetButtonUp("Jump"));
    in.BeginFrame(kFrame);
    EXPECT_FALSE(in.GetKeyUp("space"));
    EXPECT_FALSE(in.anyKey());
}

// A press and release that arrive between two frames (a quick tap, an injected key press) must
// still be seen: down in one frame, up in the next; the event after the release waits its turn.
TEST(InputState, PressAndReleaseInOneFrameSpreadOverTwo) {
    InputState in;
    in.KeyDown("a");
    in.KeyUp("a");
    in.KeyDown("w");
    in.BeginFrame(kFrame);
    EXPECT_TRUE(in.GetKeyDown("a"));
    EXPECT_FALSE(in.GetKey("w")) << "events keep their order";
    // The release of a was held back by its own press and kept w waiting; now both are applied in
    // this one frame.
    in.BeginFrame(kFrame);
    EXPECT_TRUE(in.GetKeyUp("a"));
    EXPECT_TRUE(in.GetKeyDown("w"));
    EXPECT_FALSE(in.GetKey("a"));
}

TEST(InputState, AxesSmoothFromKeysAndMouse) {
    InputState in;
    in.KeyDown("d");
    in.BeginFrame(kFrame);
    EXPECT_FLOAT_EQ(in.GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_NEAR(in.GetAxis("Horizontal"), 0.3f, 1e-5f);
    for (int i = 0; i < 5; ++i) in.BeginFrame(kFrame);
    EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 1.0f);
    // Reversing snaps through zero rather than sliding across it.
    in.KeyUp("d");
    // Sliding from 1 at 0.3 a frame would give 0.7 here; the snap restarts from 0, giving -0.3.
    in.KeyDown("left");
    in.BeginFrame(kFrame);
    EXPECT_NEAR(in.GetAxis("Horizontal"), -0.3f, 1e-5f);
    in.KeyUp("left");
    in.BeginFrame(kFrame);
    EXPECT_NEAR(in.GetAxis("Horizontal"), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(in.GetAxisRaw("Horizontal"), 0.0f);

    in.KeyDown("w");
    in.KeyDown("s");
    in.BeginFrame(kFrame);
    EXPECT_FLOAT_EQ(in.GetAxisRaw("Vertical"), 0.0f) << "opposite keys cancel";

    in.MouseButton(1, true, {10, 10});
    in.BeginFrame(kFrame);
    EXPECT_FLOAT_EQ(in.GetAxis("Fire2"), 1.0f);
    EXPECT_TRUE(in.GetButtonDown("Fire2"));
    EXPECT_TRUE(in.GetMouseButtonDown(1));

    // Moves within a frame add up, from (10, 10) to (50, -20). Each pixel counts 0.1, and y flips
    // because window y grows downwards.
    in.MouseMove({30, 0});
    in.MouseMove({50, -20});
    in.BeginFrame(kFrame);
    EXPECT_NEAR(in.GetAxis("Mouse X"), 4.0f, 1e-5f);  // 40 pixels right
    EXPECT_NEAR(in.GetAxis("Mouse Y"), 3.0f, 1e-5f);  // 30 pixels up
    EXPECT_EQ(in.mousePosition(), (Vec2{50, -20}));
    // The second argument replaces the position difference, which would have given -5 and -2 from
    // (50, -20).
    in.MouseMove({0, 0}, {-5, 5});  // a locked cursor reports motion without moving
    in.BeginFrame(kFrame);
    EXPECT_NEAR(in.GetAxis("Mouse X"), -0.5f, 1e-5f);
    EXPECT_NEAR(in.GetAxis("Mouse Y"), -0.5f, 1e-5f);
    in.BeginFrame(kFrame);
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 0.0f);

    Log::Clear();
    std::size_t linesBefore = Log::Count();  // counts the whole run's lines, cleared or not
    // An unknown axis reads 0 and logs on its first use only, so two reads add one line.
    EXPECT_FLOAT_EQ(in.GetAxis("Sideways"), 0.0f);
    EXPECT_FLOAT_EQ(in.GetAxis("Sideways"), 0.0f);
    EXPECT_TRUE(Log::Contains("Input axis \"Sideways\" is not set up"));
    EXPECT_EQ(Log::Count() - linesBefore, 1u);
}

// Platform finger ids can be any number; each finger gets the lowest free small id when it lands
// and keeps it until its touch is gone.
TEST(InputState, FingersKeepSmallIdsThroughTheirPhases) {
    InputState in;
    in.TouchDown(9001, {100, 100});
    in.TouchDown(42, {500, 300});
    in.BeginFrame(kFrame);
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).fingerId, 0);
    EXPECT_EQ(in.GetTouch(1).fingerId, 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);

    in.TouchMove(42, {520, 290});
    in.BeginFrame(kFrame);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(in.GetTouch(1).deltaPosition, (Vec2{20, -10}));

    in.TouchUp(9001, {105, 100});
    in.BeginFrame(kFrame);
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.GetTouch(0).position, (Vec2{105, 100}));

    in.TouchDown(7, {10, 10});
    in.BeginFrame(kFrame);
    ASSERT_EQ(in.touchCount(), 2);
    // Finger 42 moves up to index 0 but keeps id 1, so an index must not be used to follow a
    // finger across frames.
    EXPECT_EQ(in.GetTouch(0).fingerId, 1);
    EXPECT_EQ(in.GetTouch(1).fingerId, 0) << "the freed id is reused";
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Began);

    // Fingers still down are reported once as Canceled rather than Ended, then dropped.
    in.ReleaseAll();
    in.BeginFrame(kFrame);
    for (const Touch& t : in.touches()) EXPECT_EQ(t.phase, TouchPhase::Canceled);
    in.BeginFrame(kFrame);
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(InputState, MouseClicksAndDragsActAsATouch) {
    InputState in;
    in.MouseButton(0, true, {200, 150});
    in.MouseButton(0, false, {200, 150});
    in.BeginFrame(kFrame);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.GetTouch(0).position, (Vec2{200, 150}));
    EXPECT_TRUE(in.GetButtonDown("Fire1"));
    in.BeginFrame(kFrame);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended) << "a click is a tap";
    in.BeginFrame(kFrame);
    EXPECT_EQ(in.touchCount(), 0);

    in.MouseMove({300, 300});
    in.BeginFrame(kFrame);
    EXPECT_EQ(in.touchCount(), 0) << "hovering is no touch";
    in.MouseButton(0, true, {300, 300});
    in.BeginFrame(kFrame);
    in.MouseMove({340, 310});
    in.BeginFrame(kFrame);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vec2{40, 10}));
}

TEST(InputState, TheRunsInputIsOneSharedState) {
    Input::State().KeyDown("f1");
    Input::State().BeginFrame(kFrame);
    EXPECT_TRUE(Input::GetKeyDown("f1"));
    Input::State().KeyUp("f1");
    Input::State().BeginFrame(kFrame);
    EXPECT_TRUE(Input::GetKeyUp("f1"));
    // Ages out the up edge, so the shared state is left without f1 for later tests.
    Input::State().BeginFrame(kFrame);
}

TEST(InputState, ControllerStickHasARadialDeadZoneAndSumsWithTheDpad) {
    // The stick's length is rescaled past a dead zone: the 0.62 row gives 0.5, which fits a zone
    // of 0.24, as (0.62 - 0.24) / (1 - 0.24) = 0.5. The drift row has length 0.22 and reads 0.
    // Stick and d-pad are added, and a sum longer than 1 is shortened to 1, so (1, 1) becomes
    // about (0.71, 0.71).
    struct Case {
        float x, y;        // SDL's left stick, y down
        const char* dpad;  // a held d-pad button, or none
        Vec2 expected;     // up and right positive
    } cases[] = {
        {0.2f, 0.1f, nullptr, {0, 0}},                       // drift inside the dead zone
        {0, -1, nullptr, {0, 1}},                            // full throw up
        {0.62f, 0, nullptr, {0.5f, 0}},                      // rises from 0 past the dead zone
        {0, 0, "dpleft", {-1, 0}},
        {1, 0, "dpup", {std::sqrt(0.5f), std::sqrt(0.5f)}},  // never longer than 1
    };
    for (const Case& c : cases) {
        InputState in;
        in.ControllerAxis(0, "leftx", c.x);
        in.ControllerAxis(0, "lefty", c.y);
        if (c.dpad) in.ControllerButton(0, c.dpad, true);
        in.BeginFrame(kFrame);
        EXPECT_NEAR(in.controllerStick().x, c.expected.x, 1e-4f) << c.x << "," << c.y;
        EXPECT_NEAR(in.controllerStick().y, c.expected.y, 1e-4f) << c.x << "," << c.y;
    }
}

TEST(InputState, ControllerButtonHeldOnTwoPadsStaysHeldUntilBothLetGo) {
    InputState in;
    in.ControllerButton(1, "a", true);
    in.ControllerButton(2, "a", true);
    in.BeginFrame(kFrame);
    EXPECT_TRUE(in.GetControllerButtonDown("a"));
    // Unplugging a pad lets go of its buttons, but pad 2 still holds a, so no up edge is reported.
    in.ControllerRemoved(1);
    in.BeginFrame(kFrame);
    EXPECT_TRUE(in.GetControllerButton("a"));
    EXPECT_FALSE(in.GetControllerButtonUp("a"));
    in.ControllerButton(2, "a", false);
    in.BeginFrame(kFrame);
    EXPECT_FALSE(in.GetControllerButton("a"));
    EXPECT_TRUE(in.GetControllerButtonUp("a"));
}
