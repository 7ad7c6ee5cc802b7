/*
 * Turns whatever a routine co_awaits into a Wait record on its promise, for the code that resumes
 * routines to read. Delays become absolute times and both condition waits become one kind.
 */
#include "engine/scene/Routine.h"

#include "engine/scene/Time.h"

namespace engine {

// Runs the child to its first wait. If it finishes there, returning false lets the parent continue
// without suspending.
bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    child.resume();
    if (child.done()) return false;
    parent.promise().wait = Wait{WaitKind::Child, 0, 0, {}, child};
    return true;
}

// Carries an exception from the child into the parent at its co_await.
void Routine::ChildAwaiter::await_resume() {
    if (child && child.promise().error) {
        std::exception_ptr error = child.promise().error;
        child.promise().error = nullptr;
        std::rethrow_exception(error);
    }
}

using Awaiter = Routine::WaitAwaiter;
using Kind = Routine::WaitKind;

Awaiter Routine::promise_type::await_transform(NextFrame) {
    return {Wait{Kind::NextFrame, 0, Time::FrameCount(), {}, {}}};
}
Awaiter Routine::promise_type::await_transform(WaitForSeconds w) {
    // Asked at 10 s for 2.5 s, the wait ends at 12.5.
    return {Wait{Kind::Seconds, Time::TimeSinceStart() + w.seconds, 0, {}, {}}};
}
Awaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    return {Wait{Kind::Realtime, Time::RealtimeSinceStart() + w.seconds, 0, {}, {}}};
}
Awaiter Routine::promise_type::await_transform(WaitForFixedUpdate) { return {Wait{Kind::FixedStep, 0, 0, {}, {}}}; }
Awaiter Routine::promise_type::await_transform(WaitForEndOfFrame) { return {Wait{Kind::EndOfFrame, 0, 0, {}, {}}}; }
Awaiter Routine::promise_type::await_transform(WaitUntil w) {
    return {Wait{Kind::Condition, 0, 0, std::move(w.condition), {}}};
}
Awaiter Routine::promise_type::await_transform(WaitWhile w) {
    // Negated, so Condition always means "resume when true".
    return {Wait{Kind::Condition, 0, 0, [c = std::move(w.condition)] { return !c(); }, {}}};
}

}  // namespace engine
