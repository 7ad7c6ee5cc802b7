#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

// Waits a routine can co_await.
struct NextFrame {};                              // resume in the next frame's routine stage
struct WaitForSeconds { float seconds; };          // scaled game time
struct WaitForSecondsRealtime { float seconds; };  // unscaled time
struct WaitForFixedUpdate {};                      // after the next physics step
struct WaitForEndOfFrame {};                       // after this frame's render
struct WaitUntil { std::function<bool()> condition; };
struct WaitWhile { std::function<bool()> condition; };

// A timed routine written as a C++20 coroutine: `Routine Blink() { ...; co_await WaitForSeconds{1}; }`.
// Started with Component::StartRoutine, it runs at once up to its first wait, belongs to that
// component and stops when the component is disabled or destroyed. A routine may co_await another
// routine (which starts at once; the caller resumes when it ends) or any shared_ptr to an object
// with `bool IsDone() const` (asynchronous loads).
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, NextFrame, Seconds, Realtime, FixedStep, EndOfFrame, Condition, Child };
    struct Wait {
        WaitKind kind = WaitKind::None;
        double until = 0;          // Seconds / Realtime
        std::int64_t frame = 0;    // frame in which NextFrame was asked
        std::function<bool()> condition;
        Handle child;              // not owned: the awaiter in this frame owns it
    };

    struct ChildAwaiter {
        Handle child;
        ~ChildAwaiter() {
            if (child) child.destroy();
        }
        ChildAwaiter(Handle h) : child(h) {}
        ChildAwaiter(ChildAwaiter&& o) noexcept : child(std::exchange(o.child, {})) {}
        bool await_ready() const noexcept { return !child || child.done(); }
        bool await_suspend(Handle parent);
        void await_resume();
    };

    struct WaitAwaiter {
        Wait wait;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h) { h.promise().wait = std::move(wait); }
        void await_resume() const noexcept {}
    };

    struct promise_type {
        Wait wait;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() { error = std::current_exception(); }

        WaitAwaiter await_transform(NextFrame);
        WaitAwaiter await_transform(WaitForSeconds w);
        WaitAwaiter await_transform(WaitForSecondsRealtime w);
        WaitAwaiter await_transform(WaitForFixedUpdate);
        WaitAwaiter await_transform(WaitForEndOfFrame);
        WaitAwaiter await_transform(WaitUntil w);
        WaitAwaiter await_transform(WaitWhile w);
        ChildAwaiter await_transform(Routine&& child) { return ChildAwaiter(child.Release()); }
        template <class Op>
        WaitAwaiter await_transform(std::shared_ptr<Op> op) {
            return await_transform(WaitUntil{[op] { return op->IsDone(); }});
        }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// Identifies a started routine for StopRoutine; 0 is "none".
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

}  // namespace engine
