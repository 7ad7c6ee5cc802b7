/*
 * Round-trips a direction through delimited text, then checks how missing, unreadable and surplus
 * parts are read and logged.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/core/ValueParseTool.h"

using namespace engine;
using namespace knockabout;

TEST(ValueParseToolTest, DirectionsSurviveTheTextForm) {
    Vec3 direction(0.6f, -0.0f, 0.8f);
    std::string text = ValueParseTool::Vector3ToStr(direction, '|');
    EXPECT_EQ(text, "0.6|-0|0.8");
    EXPECT_EQ(ValueParseTool::ToVector(text, '|'), direction);
    EXPECT_EQ(ValueParseTool::Vector3ToStr(Vec3(1, 2, 3), ','), "1,2,3");
    EXPECT_EQ(ValueParseTool::ToFloat(" 2.5 "), 2.5f);

    Log::Clear();
    EXPECT_EQ(ValueParseTool::ToVector("1|2", '|'), Vec3(1, 2, 0));
    EXPECT_TRUE(Log::Contains("\"1|2\" has fewer than three parts"));
    // The unreadable part alone becomes 0, its neighbours keep their values, and the fourth part
    // is ignored.
    EXPECT_EQ(ValueParseTool::ToVector("1|up|3|4", '|'), Vec3(1, 0, 3));
    EXPECT_TRUE(Log::Contains("\"up\" is not a number"));
}
