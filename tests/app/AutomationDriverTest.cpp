/*
 * Feeds command lines to an AutomationDriver and checks its JSON answers. The callback that should
 * advance the game only adds up the frames asked for, so the total shows which commands got
 * through.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/AutomationDriver.h"
#include "engine/scene/World.h"

using knockabout::app::AutomationDriver;
using nlohmann::json;

// Commands whose numbers would hang the driver or wrap are refused; the driver goes on answering.
TEST(AutomationDriver, FrameAndSecondCountsMustBeFiniteAndInRange) {
    engine::World world;
    long long advanced = 0;
    AutomationDriver driver([&](long long n) { advanced += n; });
    struct Case {
        const char* line;
        const char* error;  // part of the message, or null when the command runs
    };
    // 1e20 fits a double but no 64-bit integer, so it has to be refused before any conversion.
    // 1e400 overflows even a double, so the JSON parser rejects it and no range message appears.
    const Case cases[] = {
        {R"({"cmd":"frames","n":3})", nullptr},
        {R"({"cmd":"frames","n":1e20})", "\"n\" must lie between 0 and 216000, not 1e+20"},
        {R"({"cmd":"frames","n":-1})", "\"n\" must lie between 0 and 216000"},
        {R"({"cmd":"frames","n":true})", "\"n\": expected a number, found true"},
        {R"({"cmd":"frames","n":2.5})", "\"n\": expected a whole number"},
        {R"({"cmd":"frames"})", "the command needs a number \"n\""},
        {R"({"cmd":"seconds","s":1e400})", "not valid JSON"},
        {R"({"cmd":"seconds","s":-2})", "\"s\" must lie between 0.0 and 3600.0"},
        {R"({"cmd":"seconds","s":"soon"})", "\"s\": expected a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        json answer = json::parse(driver.Handle(c.line));
        if (c.error) {
            EXPECT_FALSE(answer["ok"]);
            // An answer without an error text yields an empty string here, which fails the check
            // instead of throwing.
            EXPECT_NE(answer.value("error", "").find(c.error), std::string::npos) << answer;
        } else {
            EXPECT_TRUE(answer["ok"]) << answer;
        }
    }
    // One driver serves all the cases, so the refused commands must have added nothing to the 3.
    EXPECT_EQ(advanced, 3) << "only the good command ran";
}
