#include "engine/physics/detail/WorkerPool.h"

#include <chrono>
#include <thread>

namespace engine {
namespace {

// How long a worker waits for the next pass before it sleeps: the steps of a loop that only steps
// come closer together than this, frames that also draw do not.
constexpr auto kSpin = std::chrono::microseconds(1000);

// Tells the core that this thread only spins (x86 and ARM have an instruction for it).
inline void SpinPause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
    asm volatile("yield");
#else
    std::this_thread::yield();
#endif
}

}  // namespace

WorkerPool::WorkerPool(int threads) { Start(threads); }

WorkerPool::~WorkerPool() { Stop(); }

void WorkerPool::SetThreads(int threads) {
    if (threads == this->threads()) return;
    Stop();
    Start(threads);
}

void WorkerPool::Start(int threads) {
    stopping_ = false;
    for (int t = 1; t < threads; ++t) workers_.emplace_back([this, t] { Work(t); });
}

void WorkerPool::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& w : workers_) w.join();
    workers_.clear();
}

void WorkerPool::Run(int count, const std::function<void(int, int)>& job, const std::function<void()>& first) {
    if (workers_.empty() || count <= 1) {
        if (first) first();
        for (int i = 0; i < count; ++i) job(i, 0);
        return;
    }
    job_ = &job;
    done_.store(0, std::memory_order_relaxed);
    std::uint32_t pass = PassOf(work_.load(std::memory_order_relaxed)) + 1;
    work_.store(Pack(pass, static_cast<std::uint32_t>(count), 0), std::memory_order_seq_cst);
    Wake();
    if (first) first();
    Drain(pass, 0);
    while (done_.load(std::memory_order_acquire) < count) SpinPause();
}

void WorkerPool::Wake() {
    wakes_.fetch_add(1, std::memory_order_seq_cst);
    if (sleepers_.load(std::memory_order_seq_cst) == 0) return;
    { std::lock_guard<std::mutex> lock(mutex_); }
    wake_.notify_all();
}

void WorkerPool::Drain(std::uint32_t pass, int thread) {
    std::uint64_t word = work_.load(std::memory_order_acquire);
    for (;;) {
        std::uint32_t count = static_cast<std::uint32_t>(word >> 16) & 0xFFFF, next = word & 0xFFFF;
        if (PassOf(word) != pass || next >= count) return;
        if (!work_.compare_exchange_weak(word, word + 1, std::memory_order_acq_rel)) continue;
        (*job_)(static_cast<int>(next), thread);
        done_.fetch_add(1, std::memory_order_release);
        word = work_.load(std::memory_order_acquire);
    }
}

void WorkerPool::Work(int thread) {
    std::uint32_t seen = 0;
    auto newPass = [&] { return PassOf(work_.load(std::memory_order_seq_cst)) != seen; };
    for (;;) {
        auto until = std::chrono::steady_clock::now() + kSpin;
        for (int spins = 0; !newPass() && !stopping_; ++spins) {
            // A moment of spinning, then the core is offered to any other thread while waiting:
            // on a busy machine a worker that only spins keeps the stepping thread itself off it.
            if (spins < 64)
                SpinPause();
            else
                std::this_thread::yield();
            if ((spins & 15) != 0 || std::chrono::steady_clock::now() < until) continue;
            std::unique_lock<std::mutex> lock(mutex_);
            sleepers_.fetch_add(1, std::memory_order_seq_cst);
            std::uint32_t wakes = wakes_.load(std::memory_order_seq_cst);
            wake_.wait(lock, [&] { return newPass() || stopping_ || wakes_.load(std::memory_order_seq_cst) != wakes; });
            sleepers_.fetch_sub(1, std::memory_order_relaxed);
            until = std::chrono::steady_clock::now() + kSpin;
        }
        if (stopping_) return;
        seen = PassOf(work_.load(std::memory_order_acquire));
        Drain(seen, thread);
    }
}

}  // namespace engine
