#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// An asynchronous load or download as its caller sees it. It finishes once, on the main thread,
// either with a result or with a failure; routines `co_await` the shared pointer.
class AsyncOpBase {
public:
    virtual ~AsyncOpBase() = default;

    bool IsDone() const { return done_; }
    bool Succeeded() const { return done_ && error_.empty(); }
    // Why it failed; empty while running and after success.
    const std::string& Error() const { return error_; }
    // 0..1; 1 once it succeeded. A failed operation stays where it stopped.
    virtual float PercentComplete() const { return Succeeded() ? 1.0f : percent_; }

    void SetPercent(float percent) { percent_ = percent; }

protected:
    void MarkDone(std::string error) {
        error_ = std::move(error);
        done_ = true;
    }

private:
    bool done_ = false;
    float percent_ = 0;
    std::string error_;
};

template <class T>
class AsyncOp : public AsyncOpBase {
public:
    // The result; T{} (null, false) when the operation failed.
    const T& Result() const { return result_; }

    // Runs when the operation finishes, at once when it already has. Several may be attached.
    void Then(std::function<void(const AsyncOp&)> continuation) {
        if (IsDone())
            continuation(*this);
        else
            continuations_.push_back(std::move(continuation));
    }

    void Complete(T result) { Finish(std::move(result), {}); }
    void Fail(std::string error) { Finish(T{}, error.empty() ? "failed" : std::move(error)); }

    static std::shared_ptr<AsyncOp> Completed(T result) {
        auto op = std::make_shared<AsyncOp>();
        op->Complete(std::move(result));
        return op;
    }
    static std::shared_ptr<AsyncOp> Failed(std::string error) {
        auto op = std::make_shared<AsyncOp>();
        op->Fail(std::move(error));
        return op;
    }

private:
    void Finish(T result, std::string error) {
        if (IsDone()) return;
        result_ = std::move(result);
        MarkDone(std::move(error));
        auto run = std::move(continuations_);
        continuations_.clear();
        for (auto& c : run) c(*this);
    }

    T result_{};
    std::vector<std::function<void(const AsyncOp&)>> continuations_;
};

}  // namespace engine
