/*
 * Drives the shared input state through the registered automation commands for keys, touches and
 * controller buttons, then reads the results back through the static Input calls. A command only
 * queues events; they become visible at the next Input::State().BeginFrame, so the checks follow a
 * frame step. The state outlives each section, so every section lets go of what it pressed before
 * the next one starts.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/input/Input.h"

using namespace engine;
using nlohmann::json;

namespace {

// Runs the handler registered under the request's "cmd" and returns its reply. An unregistered
// name throws instead of calling through a null handler.
json Command(const json& request) {
    const AutomationHandler* handler = FindAutomationCommand(request.at("cmd").get<std::string>());
    if (!handler) throw std::runtime_error("command not registered");
    return (*handler)(request);
}

}  // namespace

TEST(InputCommands, DriverKeyPressesAndTapsSpanTwoFrames) {
    Command({{"cmd", "key"}, {"key", "Space"}, {"action", "press"}});
    Input::State().BeginFrame(0.02f);
    EXPECT_TRUE(Input::GetKeyDown("space"));
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    Input::State().BeginFrame(0.02f);
    EXPECT_TRUE(Input::GetKeyUp("space"));

    // One tap queues both down and up, yet the touch shows Began for a frame, Ended for the next,
    // and is gone in the third.
    Command({{"cmd", "touch"}, {"finger", 0}, {"action", "tap"}, {"x", 300}, {"y", 200}});
    Input::State().BeginFrame(0.02f);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{300, 200}));
    Input::State().BeginFrame(0.02f);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::State().BeginFrame(0.02f);
    EXPECT_EQ(Input::touchCount(), 0);

    Command({{"cmd", "touch"}, {"finger", 2}, {"action", "down"}, {"x", 10}, {"y", 10}});
    Input::State().BeginFrame(0.02f);
    Command({{"cmd", "touch"}, {"finger", 2}, {"action", "move"}, {"x", 60}, {"y", 10}});
    Input::State().BeginFrame(0.02f);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{50, 0}));
    Command({{"cmd", "touch"}, {"finger", 2}, {"action", "up"}, {"x", 60}, {"y", 10}});
    Input::State().BeginFrame(0.02f);
    // The first frame reports the lifted finger as Ended; the second drops it from the list.
    Input::State().BeginFrame(0.02f);
    EXPECT_EQ(Input::touchCount(), 0);

    // With no action given, a pad command acts as a press: down in one frame and up in the next.
    Command({{"cmd", "pad"}, {"button", "start"}});
    Input::State().BeginFrame(0.02f);
    EXPECT_TRUE(Input::GetControllerButtonDown("start"));
    EXPECT_FALSE(Input::GetKeyDown("start")) << "a controller's button, not a key";
    Input::State().BeginFrame(0.02f);
    EXPECT_TRUE(Input::GetControllerButtonUp("start"));
    Command({{"cmd", "pad"}, {"button", "b"}, {"action", "down"}});
    Input::State().BeginFrame(0.02f);
    Input::State().BeginFrame(0.02f);
    EXPECT_TRUE(Input::GetControllerButton("b")) << "held until let go";
    Command({{"cmd", "pad"}, {"button", "b"}, {"action", "up"}});
    Input::State().BeginFrame(0.02f);
    EXPECT_FALSE(Input::GetControllerButton("b"));

    EXPECT_THROW(Command({{"cmd", "pad"}, {"button", "escape"}}), std::exception) << "no such controller button";
    EXPECT_THROW(Command({{"cmd", "pad"}, {"button", "a"}, {"action", "tap"}}), std::exception);
    EXPECT_THROW(Command({{"cmd", "key"}, {"key", "a"}, {"action", "wiggle"}}), std::exception);
    EXPECT_THROW(Command({{"cmd", "touch"}, {"action", "tap"}}), std::exception) << "no position";
    Input::State().BeginFrame(0.02f);
    EXPECT_FALSE(Input::anyKey()) << "a refused command queues nothing";
}
