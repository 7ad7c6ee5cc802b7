/*
 * Checks easing curves at their ends, at chosen points inside and past the range, and the lookup
 * of a curve by name.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using namespace engine;

TEST(Ease, CurvesStartAtZeroEndAtOneAndOvershootWhereTheyShould) {
    // Integers are cast back to Ease here, so a curve placed outside Linear to OutBounce escapes
    // these end checks.
    for (int e = int(Ease::Linear); e <= int(Ease::OutBounce); ++e) {
        EXPECT_FLOAT_EQ(Evaluate(Ease(e), 0), 0) << e;
        EXPECT_FLOAT_EQ(Evaluate(Ease(e), 1), 1) << e;
        EXPECT_NEAR(Evaluate(Ease(e), 0.999f), 1, 0.05f) << e;
    }
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_LT(Evaluate(Ease::InBack, 0.3f), 0.0f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 2.0f), 1.0f);
    Ease parsed{};
    EXPECT_TRUE(ParseEase("OutBack", parsed));
    EXPECT_EQ(parsed, Ease::OutBack);
    EXPECT_FALSE(ParseEase("Wobbly", parsed));
}
