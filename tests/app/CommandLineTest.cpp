/*
 * Runs argument lists through ParseCommandLine and judges them by the error text alone. A refused
 * list must produce the expected fragment, while an accepted one must leave the error empty.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

using knockabout::app::ParseCommandLine;

// Flags that would make a run that never ends, or wrap a number, are refused with a clear message.
TEST(CommandLine, NumbersMustBeWholeFiniteAndInRange) {
    struct Case {
        std::vector<std::string> args;
        const char* error;  // part of the message, or null when accepted
    };
    // The wording tells unreadable values from those out of range. 99999999999999999999 exceeds 64
    // bits yet must get the range message, while 12abc is refused as a whole instead of being read
    // as 12. 0x720 is a width of 0 and a height of 720, not a hexadecimal number.
    const Case cases[] = {
        {{"--frame-dt", "0.02"}, nullptr},
        {{"--frame-dt", "inf"}, "--frame-dt must be a finite number, not inf"},
        {{"--frame-dt", "nan"}, "--frame-dt must be a finite number"},
        {{"--frame-dt", "1e-30"}, "--frame-dt must lie between 0.0001 and 1"},
        {{"--frame-dt", "0"}, "--frame-dt must lie between"},
        {{"--seconds", "inf"}, "--seconds must be a finite number"},
        {{"--seconds", "-1"}, "--seconds must lie between 0 and"},
        {{"--seconds", "2.5"}, nullptr},
        {{"--frames", "99999999999999999999"}, "--frames must lie between 0 and 100000000"},
        {{"--frames", "12abc"}, "bad value for --frames: \"12abc\" is not a number"},
        {{"--frames", "600"}, nullptr},
        {{"--seed", "-1"}, "bad value for --seed"},
        {{"--rounds", "0"}, "--rounds must lie between 1 and"},
        {{"--rounds", "3", "--round-time", "nan"}, "--round-time must be a finite number"},
        {{"--rounds", "3", "--round-time", "0"}, "--round-time must be positive"},
        {{"--size", "0x720"}, "--size must lie between 1 and 16384"},
        {{"--size", "1280x720"}, nullptr},
        {{"--screenshot", "a.png", "--at-frame", "1e3"}, "bad value for --at-frame"},
        {{"--fight", ""}, "bad value for --fight"},
    };
    for (const Case& c : cases) {
        // The joined arguments serve only to name the failing case in the test output.
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        std::string error = ParseCommandLine(c.args).error;
        if (c.error)
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        else
            EXPECT_EQ(error, "");
    }
}
