#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// A few threads that take part in one pass of independent jobs at a time, beside the thread that
// starts the pass (thread 0). Jobs are handed out one by one as threads come free, so which thread
// runs a job is not fixed: a job must give the same result on any thread. Between passes a worker
// waits for a while, yielding its core, since the next pass follows soon when steps follow each
// other, and then sleeps; waking a sleeping thread is slow, so the stepping thread wakes them
// ahead of a pass.
class WorkerPool {
public:
    // `threads` counts the calling thread: 1 runs every pass on the caller alone.
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int threads() const { return static_cast<int>(workers_.size()) + 1; }
    // Between passes only.
    void SetThreads(int threads);

    // Has sleeping workers spin again, ready for a pass that is to come soon.
    void Wake();

    // Calls job(index, thread) once for every index below `count` and returns when all are done.
    // `first`, when given, runs on the calling thread before it takes any job, while the workers
    // already take theirs.
    void Run(int count, const std::function<void(int index, int thread)>& job, const std::function<void()>& first = nullptr);

private:
    // The pass in hand, packed so that one atomic word says which pass a claim is for: the
    // pass's serial, its job count and the next job to hand out.
    static std::uint64_t Pack(std::uint32_t pass, std::uint32_t count, std::uint32_t next) {
        return std::uint64_t{pass} << 32 | std::uint64_t{count} << 16 | next;
    }
    static std::uint32_t PassOf(std::uint64_t word) { return static_cast<std::uint32_t>(word >> 32); }

    void Start(int threads);
    void Stop();
    void Work(int thread);
    // Runs jobs of `pass` until none is left to claim.
    void Drain(std::uint32_t pass, int thread);

    std::vector<std::thread> workers_;
    std::atomic<std::uint64_t> work_{0};
    std::atomic<int> done_{0};
    const std::function<void(int, int)>* job_ = nullptr;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<int> sleepers_{0};
    std::atomic<std::uint32_t> wakes_{0};
    std::atomic<bool> stopping_{false};
};

}  // namespace engine
