#include "engine/reader/c2/C2ParseCrew.h"

#include <algorithm>
#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace C2Read {

namespace {

// How long a helper that finished a slice looks out for the next parse before it sleeps: long enough
// to cover the reader's work between two parses of one cycle, short enough to give the processor back
// well before the next cycle.
constexpr std::chrono::microseconds kLookOut{200};

void Relax() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

} // namespace

ParseCrew::ParseCrew(unsigned helpers)
    : helpers_(std::min(helpers, std::max(1u, std::thread::hardware_concurrency()) - 1)) {}

ParseCrew::~ParseCrew() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

void ParseCrew::Take(Job& job) {
    for (;;) {
        const std::size_t i = job.next.fetch_add(1, std::memory_order_relaxed);
        if (i >= job.count)
            return;
        (*job.slice)(i);
        job.done.fetch_add(1, std::memory_order_release);
    }
}

void ParseCrew::Publish(Job& job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        while (threads_.size() < helpers_)
            threads_.emplace_back([this] { Work(); });
        job_ = &job;
        ++generation_;
        published_.store(generation_, std::memory_order_release);
    }
    // One slice needs one helper.
    if (job.count == 1)
        wake_.notify_one();
    else
        wake_.notify_all();
}

void ParseCrew::Await(Job& job) {
    Take(job);
    // The last slices may still run on helpers; waiting on them by looking rather than sleeping saves a
    // wake-up, and they end within a slice's time.
    for (unsigned spins = 0; job.done.load(std::memory_order_acquire) != job.count; ++spins) {
        if (spins < 4096)
            Relax();
        else
            std::this_thread::yield();
    }
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (users_ == 0) {
                job_ = nullptr;
                return;
            }
        }
        std::this_thread::yield();
    }
}

void ParseCrew::Run(std::size_t count, const std::function<void(std::size_t)>& slice) {
    if (count < 2 || helpers_ == 0) {
        for (std::size_t i = 0; i < count; ++i)
            slice(i);
        return;
    }
    Job job;
    job.slice = &slice;
    job.count = count;
    Publish(job);
    Await(job);
}

void ParseCrew::Start(const std::function<void()>& errand) {
    errandSlice_ = [&errand](std::size_t) { errand(); };
    errand_.slice = &errandSlice_;
    errand_.count = 1;
    errand_.next.store(0, std::memory_order_relaxed);
    errand_.done.store(0, std::memory_order_relaxed);
    errandStarted_ = true;
    if (helpers_ > 0)
        Publish(errand_);
}

void ParseCrew::Finish() {
    if (!errandStarted_)
        return;
    errandStarted_ = false;
    if (helpers_ > 0) {
        Await(errand_);
    } else {
        Take(errand_);
    }
    errandSlice_ = nullptr;
}

void ParseCrew::Work() {
    std::uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (stopping_)
            return;
        if (job_ == nullptr || generation_ == seen) {
            wake_.wait(lock);
            continue;
        }
        seen = generation_;
        Job& job = *job_;
        ++users_;
        lock.unlock();
        Take(job);
        lock.lock();
        --users_;
        lock.unlock();
        const auto until = std::chrono::steady_clock::now() + kLookOut;
        while (published_.load(std::memory_order_acquire) == seen && std::chrono::steady_clock::now() < until)
            Relax();
        lock.lock();
    }
}

} // namespace C2Read
