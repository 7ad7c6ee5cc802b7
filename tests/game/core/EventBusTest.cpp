/*
 * Covers three ways of sending events to subscribers: the global EventCenter, the keyed
 * EventNotifyBase, and FighterNotify, which fixes each event's payload types at compile time.
 * Callbacks carry their argument types, and a broadcast with other types does not reach them;
 * depending on the bus and the call, the mismatch is thrown, logged or refused by the compiler.
 * EventCenter's subscriptions outlive a test, so each test takes off what it added, while the
 * other two buses are local objects.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/math/Vec.h"
#include "engine/scene/World.h"
#include "game/core/EventCenter.h"
#include "game/core/EventNotifyBase.h"
#include "game/core/FighterEvents.h"

using namespace engine;
using namespace knockabout;

namespace {

struct Listener {
    std::vector<std::string> calls;
    void OnMoney() { calls.push_back("money"); }
    void OnCount(int n) { calls.push_back("count " + std::to_string(n)); }
    void OnFraction(float f) { calls.push_back("fraction " + std::to_string(f)); }
    // Two throwing subscribers, one with an argument and one without, because EventNotifyBase
    // treats their failures differently: the first is logged, the second passed on to the caller.
    void Fail(int) { throw std::runtime_error("subscriber failed"); }
    void FailPlain() { throw std::runtime_error("plain subscriber failed"); }
    bool Ready() { return true; }
    int Twice(int n) { return 2 * n; }
};

// Turns a thrown exception into its text, so a test can compare the whole message. A call that
// does not throw fails that comparison.
template <class F>
std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

}  // namespace

TEST(EventCenterTest, SubscribersRunInOrderAndSameCallbackCountsTwice) {
    Listener a, b;
    EventCenter::Broadcast(CustomEventType::OnChangePlayer);  // nobody subscribed: nothing happens

    EventCenter::AddListener(CustomEventType::OnChangeMoney, CallBack<>(&a, &Listener::OnMoney));
    EventCenter::AddListener(CustomEventType::OnChangeMoney, CallBack<>(&b, &Listener::OnMoney));
    EventCenter::AddListener(CustomEventType::OnChangeMoney, CallBack<>(&a, &Listener::OnMoney));
    EventCenter::Broadcast(CustomEventType::OnChangeMoney);
    EXPECT_EQ(a.calls.size(), 2u);
    EXPECT_EQ(b.calls.size(), 1u);

    // The callback is built afresh, yet it matches, because it names the same object and method.
    // One removal takes off one subscription, so a, which was added twice, is still called once
    // per broadcast.
    EventCenter::RemoveListener(CustomEventType::OnChangeMoney, CallBack<>(&a, &Listener::OnMoney));
    EventCenter::Broadcast(CustomEventType::OnChangeMoney);
    EXPECT_EQ(a.calls.size(), 3u) << "one subscription of a is left";
    EXPECT_EQ(b.calls.size(), 2u);

    EventCenter::RemoveListener(CustomEventType::OnChangeMoney, CallBack<>(&a, &Listener::OnMoney));
    EventCenter::RemoveListener(CustomEventType::OnChangeMoney, CallBack<>(&b, &Listener::OnMoney));
    // Once the last subscriber has gone the event has no entry left, so a further removal throws,
    // with a message saying that there is no such event code.
    EXPECT_EQ(ErrorOf([&] { EventCenter::RemoveListener(CustomEventType::OnChangeMoney, CallBack<>(&b, &Listener::OnMoney)); }),
              "移除监听错误：没有事件码OnChangeMoney");
}

TEST(EventCenterTest, MismatchedDelegateTypesFailWithTheirMessages) {
    Listener a;
    // The first subscription fixes the event's type as taking no arguments. Adding, removing or
    // broadcasting with an int then throws, each with its own message.
    EventCenter::AddListener(CustomEventType::OnRankChange, CallBack<>(&a, &Listener::OnMoney));
    EXPECT_EQ(ErrorOf([&] { EventCenter::AddListener(CustomEventType::OnRankChange, CallBack<int>(&a, &Listener::OnCount)); }),
              "尝试为事件OnRankChange添加不同类型的委托，当前事件所对应的委托是Callback，要添加的委托类型为Callback<int>");
    EXPECT_EQ(ErrorOf([&] { EventCenter::RemoveListener(CustomEventType::OnRankChange, CallBack<int>(&a, &Listener::OnCount)); }),
              "移除监听错误：尝试为事件OnRankChange移除不同类型的委托，当前委托类型为Callback，要移除的委托类型为Callback<int>");
    EXPECT_EQ(ErrorOf([] { EventCenter::Broadcast(CustomEventType::OnRankChange, 3); }),
              "广播事件错误：事件OnRankChange对应委托具有不同的类型");
    // The three failed calls must not have harmed the existing subscription: it is still called,
    // and exactly once.
    EventCenter::Broadcast(CustomEventType::OnRankChange);
    EXPECT_EQ(a.calls.size(), 1u);
    EventCenter::RemoveListener(CustomEventType::OnRankChange, CallBack<>(&a, &Listener::OnMoney));
}

TEST(EventCenterTest, MisuseInsideAComponentIsLoggedAndTheFrameGoesOn) {
    struct WrongBroadcaster : Component {
        int updates = 0;
        void Update() override {
            ++updates;
            // Throws on each update, because the subscriber takes no argument. The world has to
            // catch and log it and go on calling Update, which is why two frames must give two
            // updates.
            EventCenter::Broadcast(CustomEventType::OnRankChange, 1);
        }
    };
    World world;
    Listener a;
    EventCenter::AddListener(CustomEventType::OnRankChange, CallBack<>(&a, &Listener::OnMoney));
    Log::Clear();
    auto* broadcaster = GameObject::Create("Ranking")->AddComponent<WrongBroadcaster>();
    world.Frame(0.02f);
    world.Frame(0.02f);
    EXPECT_EQ(broadcaster->updates, 2);
    EXPECT_TRUE(Log::Contains("广播事件错误：事件OnRankChange对应委托具有不同的类型"));
    EventCenter::RemoveListener(CustomEventType::OnRankChange, CallBack<>(&a, &Listener::OnMoney));
}

TEST(EventCenterTest, SubscriberMayUnsubscribeWhileBeingCalled) {
    struct OneShot {
        int calls = 0;
        void Fire() {
            ++calls;
            // Takes itself off the list while that list is being called. The subscriber behind it
            // must not be skipped: after two broadcasts this one has run once and the other twice.
            EventCenter::RemoveListener(CustomEventType::OnDailyTaskHint, CallBack<>(this, &OneShot::Fire));
        }
    } once;
    Listener after;
    EventCenter::AddListener(CustomEventType::OnDailyTaskHint, CallBack<>(&once, &OneShot::Fire));
    EventCenter::AddListener(CustomEventType::OnDailyTaskHint, CallBack<>(&after, &Listener::OnMoney));
    EventCenter::Broadcast(CustomEventType::OnDailyTaskHint);
    EventCenter::Broadcast(CustomEventType::OnDailyTaskHint);
    EXPECT_EQ(once.calls, 1);
    EXPECT_EQ(after.calls.size(), 2u);
    EventCenter::RemoveListener(CustomEventType::OnDailyTaskHint, CallBack<>(&after, &Listener::OnMoney));
}

TEST(EventNotifyTest, TypedBroadcastsReachTheirSubscribers) {
    EventNotifyBase<std::uint16_t> notify;
    Listener a;
    notify.add(6, Callback<int>(&a, &Listener::OnCount));
    notify.add(8, Callback<float>(&a, &Listener::OnFraction));
    notify.add(9, Callback<>(&a, &Listener::OnMoney));
    std::vector<Vec3> kicks;
    // A lambda has no method name to be matched by, so the address of kicks is given as its owner
    // and the release below uses it.
    notify.add(102, Callback<Vec3>(&kicks, [&kicks](Vec3 direction) { kicks.push_back(direction); }));
    notify.broadcast(6, 3);
    notify.broadcast(8, 0.5f);
    notify.broadcast(9);
    notify.broadcast(102, Vec3(0, 0, 1));
    notify.broadcast(1, 42);  // no subscriber: nothing happens
    EXPECT_EQ(a.calls, (std::vector<std::string>{"count 3", "fraction 0.500000", "money"}));
    EXPECT_EQ(kicks, std::vector<Vec3>{Vec3(0, 0, 1)});

    // This is a different, empty lambda with the same owner, and it still removes the first one:
    // the match rests on the owner, not on the lambda's code.
    notify.release(102, Callback<Vec3>(&kicks, [](Vec3) {}));
    // Without a callback, release empties the whole key.
    notify.release(6);
    notify.broadcast(102, Vec3(1, 0, 0));
    notify.broadcast(6, 4);
    EXPECT_EQ(kicks.size(), 1u);
    EXPECT_EQ(a.calls.size(), 3u);

    // Key 9 still had its subscriber, so the unchanged count of 3 after the next broadcast comes
    // from CleanUp.
    notify.CleanUp();
    notify.broadcast(9);
    EXPECT_EQ(a.calls.size(), 3u);
}

TEST(EventNotifyTest, TypedBroadcastLogsFailuresWithTheKeyAndCarriesOn) {
    Log::Clear();
    EventNotifyBase<std::uint16_t> notify;
    Listener a;
    notify.add(5, Callback<int>(&a, &Listener::Fail));
    // A broadcast with arguments catches what a subscriber throws and logs the message with the
    // key in brackets behind it.
    EXPECT_NO_THROW(notify.broadcast(5, 1));
    EXPECT_TRUE(Log::Contains("subscriber failed:[5]"));

    notify.broadcast(5, 1.0f);  // another argument type: logged, not raised
    EXPECT_TRUE(Log::Contains("Unable to cast delegate of type 'Callback<int>' to type 'Callback<float>':[5]"));
}

TEST(EventNotifyTest, PlainBroadcastAndFunctionsRaiseMismatches) {
    EventNotifyBase<std::uint16_t> notify;
    Listener a;
    // The key now belongs to callbacks taking one int. Unlike the broadcast with arguments, which
    // logs a mismatch, the three calls below throw it to the caller.
    notify.add(101, Callback<int>(&a, &Listener::OnCount));
    EXPECT_THROW(notify.broadcast(101), InvalidCastError);
    EXPECT_THROW(notify.add(101, Callback<>(&a, &Listener::OnMoney)), InvalidCastError);
    EXPECT_THROW(notify.broadcastFun<bool>(101), InvalidCastError);

    notify.add(104, Callback<>(&a, &Listener::FailPlain));
    EXPECT_THROW(notify.broadcast(104), std::runtime_error) << "argument-less broadcasts pass failures on";

    // Emptied by release, a key forgets its type.
    notify.release(101, Callback<int>(&a, &Listener::OnCount));
    notify.add(101, Callback<>(&a, &Listener::OnMoney));
    notify.broadcast(101);
    EXPECT_EQ(a.calls, std::vector<std::string>{"money"});
}

TEST(EventNotifyTest, FunctionsReturnTheLastResultOrNone) {
    EventNotifyBase<std::uint16_t> notify;
    Listener a;
    // With nothing registered, a function broadcast returns null or zero and does not fail.
    EXPECT_EQ(notify.broadcastFun<Listener*>(20), nullptr);
    EXPECT_EQ(notify.broadcastFun<int>(21, 5), 0);

    notify.addFun(20, Function<bool>(&a, &Listener::Ready));
    notify.addFun(21, Function<int, int>(&a, &Listener::Twice));
    notify.addFun(21, Function<int, int>(&a, [](int n) { return n + 1; }));
    EXPECT_TRUE(notify.broadcastFun<bool>(20));
    // Twice would give 10 and the lambda added after it gives 5 + 1 = 6; the last result is the
    // one returned.
    EXPECT_EQ(notify.broadcastFun<int>(21, 5), 6);

    // Both functions have the same owner, but passing a lambda here removes the lambda and leaves
    // the method Twice, so the result is 2 x 5 = 10.
    notify.releaseFun(21, Function<int, int>(&a, [](int n) { return n; }));
    EXPECT_EQ(notify.broadcastFun<int>(21, 5), 10);
}

namespace {

// These concepts ask whether a call would compile. A refused call becomes false instead of a build
// error, so the test can assert that it is refused.
template <auto Event, class... Args>
concept Broadcastable = requires(FighterNotify bus, Args... args) { bus.broadcast(Event, args...); };
template <auto Event, class... Args>
concept Subscribable = requires(FighterNotify bus, Callback<Args...> callback) { bus.add(Event, callback); };

struct HitLog {
    std::vector<std::string> calls;
    // A critical hit gets an exclamation mark, so 12 with true is logged as 12!.
    void Damaged(PlayerCtrl*, int damage, bool critical) { calls.push_back(std::to_string(damage) + (critical ? "!" : "")); }
};

}  // namespace

TEST(FighterNotifyTest, EventsCarryOnlyTheirOwnPayload) {
    static_assert(Broadcastable<FighterEvent::Damaged, PlayerCtrl*, int, bool>);
    // A missing argument, a wrong type and an extra argument are each refused, so such a mistake
    // shows at build time and not as a log line during play.
    static_assert(!Broadcastable<FighterEvent::Damaged, PlayerCtrl*, int>);
    static_assert(!Broadcastable<FighterEvent::Damaged, std::string, int, bool>);
    static_assert(!Broadcastable<FighterEvent::Replan, int>);
    static_assert(Subscribable<FighterEvent::Progress, float, float>);
    // An int would convert to a float in an ordinary call, but a subscriber has to name the
    // payload types exactly.
    static_assert(!Subscribable<FighterEvent::Progress, int, int>);
    static_assert(!Subscribable<FighterEvent::StateEntered>);

    FighterNotify bus;
    HitLog log;
    bus.add(FighterEvent::Damaged, Callback<PlayerCtrl*, int, bool>(&log, &HitLog::Damaged));
    bus.broadcast(FighterEvent::Damaged, nullptr, 12, true);
    bus.release(FighterEvent::Damaged, Callback<PlayerCtrl*, int, bool>(&log, &HitLog::Damaged));
    // Sent after the release, so the log must still hold just the first hit.
    bus.broadcast(FighterEvent::Damaged, nullptr, 5, false);
    EXPECT_EQ(log.calls, std::vector<std::string>{"12!"});
}
