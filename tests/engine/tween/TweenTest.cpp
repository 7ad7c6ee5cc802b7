/*
 * Drives tweens on a plain float holder with hand-made frames, so results depend on the steps
 * passed to Update and not on a clock. The tweens live in one global list that Update advances,
 * and they reach the holder through its getter, setter, activity check and life flag. Completion
 * callbacks record what finished and in which order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// The callbacks capture this, so a Thing must not be copied or moved while a tween on it runs.
struct Thing {
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    bool active = true;
    float value = 0;
    TweenTarget Target() { return {alive, [this] { return active; }, this}; }
    std::shared_ptr<Tween> To(float end, float duration) {
        return Tweens::Float(Target(), [this] { return value; }, [this](const float& v) { value = v; }, end, duration);
    }
};

// The small margin keeps float rounding in t from adding a frame: 0.1 s at a 0.01 step is ten
// updates.
void Advance(float seconds, float step = 0.01f) {
    for (float t = 0; t < seconds - 1e-4f; t += step) Tweens::Update(step, step);
}

class TweenTest : public ::testing::Test {
protected:
    // Tweens left running, such as an endless loop, would otherwise be advanced by the next test's
    // updates.
    void TearDown() override { Tweens::KillAll(); }
};

}  // namespace

TEST_F(TweenTest, ReachesEndValuesAndCompletesInOrder) {
    Thing a, b, c;
    a.value = 10;
    std::vector<std::string> order;
    a.To(0, 0.3f)->SetEase(Ease::OutBack).OnComplete([&] { order.push_back("a"); });
    b.To(5, 0.3f)->SetEase(Ease::InBack).OnComplete([&] { order.push_back("b"); });
    c.To(1, 0.1f)->SetDelay(0.05f).OnComplete([&] { order.push_back("c"); });
    Advance(0.1f);
    EXPECT_TRUE(order.empty());
    EXPECT_GT(a.value, 0);
    Advance(0.1f);
    EXPECT_EQ(order, std::vector<std::string>{"c"});
    Advance(0.2f);
    // c ends at 0.05 + 0.1 = 0.15 s; a and b both end at 0.3 s and complete in the order they were
    // started.
    EXPECT_EQ(order, (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_FLOAT_EQ(a.value, 0);
    EXPECT_FLOAT_EQ(b.value, 5);
    EXPECT_FLOAT_EQ(c.value, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, StartValueIsTakenWhenTheDelayEnds) {
    Thing a;
    a.To(10, 0.1f)->SetDelay(0.1f).SetEase(Ease::Linear);
    Advance(0.05f);
    a.value = 5;
    Advance(0.1f);
    // Half of the 0.1 s has run after the delay, so 5 to 10 gives 7.5. One frame moves 0.5, so the
    // tolerance catches a tween that is a frame off.
    EXPECT_NEAR(a.value, 7.5f, 0.2f);
}

TEST_F(TweenTest, PausesWhileInactiveAndDiesWithItsTarget) {
    Thing a, b;
    bool done = false;
    a.To(1, 0.2f)->SetEase(Ease::Linear).OnComplete([&] { done = true; });
    b.To(1, 0.2f);
    Advance(0.1f);
    *b.alive = false;
    a.active = false;
    float paused = a.value;
    Advance(0.5f);
    EXPECT_FLOAT_EQ(a.value, paused);
    EXPECT_FALSE(done);
    a.active = true;
    Advance(0.11f);
    EXPECT_TRUE(done);
    EXPECT_LT(b.value, 1.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, LoopsKillsAndUnscaledTime) {
    Thing yoyo, forever, unscaled;
    int completions = 0;
    yoyo.To(1, 0.1f)->SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completions; });
    auto endless = forever.To(1, 0.1f);
    endless->SetLoops(-1).OnComplete([&] { ++completions; });
    unscaled.To(1, 0.1f)->SetUpdate(true);
    // Fifteen steps make 0.15 s of unscaled time, enough for the 0.1 s tween.
    for (int i = 0; i < 15; ++i) Tweens::Update(0.0f, 0.01f);  // time scale 0: only unscaled moves
    EXPECT_FLOAT_EQ(unscaled.value, 1);
    EXPECT_FLOAT_EQ(yoyo.value, 0);
    Advance(0.25f);
    EXPECT_FLOAT_EQ(yoyo.value, 0);  // there and back
    EXPECT_EQ(completions, 1);
    // The owner pointer from Target() selects the tween; true finishes it first, setting the end
    // value and firing OnComplete.
    EXPECT_EQ(Tweens::Kill(&forever, true), 1);
    EXPECT_FLOAT_EQ(forever.value, 1);
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(endless->IsActive());
}

TEST_F(TweenTest, CallbacksMayStartTweensThatMoveFromTheNextFrame) {
    Thing a;
    bool fired = false;
    a.To(1, 0.05f)->OnComplete([&] {
        a.To(2, 0.05f);
        Tweens::Delay({}, 0.0f, [&] { fired = true; });
    });
    Advance(0.06f);
    EXPECT_FLOAT_EQ(a.value, 1);
    Tweens::Update(0.01f, 0.01f);
    EXPECT_GT(a.value, 1);
    EXPECT_TRUE(fired);
}
