#pragma once
// A few threads of the reader's own that take slices of one long parse beside the thread that asks for
// it. The asking thread takes slices too, so a helper the machine is slow to wake costs only its share:
// a parse never waits for a helper that has not begun. A helper that has just finished keeps looking for
// the next parse a little while before it sleeps, since a reader often asks twice in a row (a parse, then
// the records built from it), and waking a sleeping thread costs tens of microseconds.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace C2Read {

class ParseCrew {
public:
    // At most `helpers` threads beside the asking one (fewer on a machine of fewer processors), made on
    // the first Run that has two slices or more.
    explicit ParseCrew(unsigned helpers);
    // Ends the threads. Run waits for its slices, so no helper is in one then.
    ~ParseCrew();
    ParseCrew(const ParseCrew&) = delete;
    ParseCrew& operator=(const ParseCrew&) = delete;

    // Runs slice(i) once for every i below `count`, each on one thread, and returns when all have run.
    // A slice must not throw; slices must not share what they write.
    void Run(std::size_t count, const std::function<void(std::size_t)>& slice);
    // Starts `errand` on a helper and returns at once, for the caller to do something else meanwhile;
    // Finish then waits for it, or runs it on the calling thread when no helper has begun it yet (a busy
    // machine slow to wake one), so the errand never waits on a helper. `errand` must live until Finish,
    // which must follow every Start before the next Start or Run; it must not throw.
    void Start(const std::function<void()>& errand);
    void Finish();
    // The threads beside the asking one that Run may use.
    unsigned Helpers() const { return helpers_; }

private:
    struct Job {
        const std::function<void(std::size_t)>* slice = nullptr;
        std::size_t count = 0;
        std::atomic<std::size_t> next{0};
        std::atomic<std::size_t> done{0};
    };
    static void Take(Job& job);
    void Publish(Job& job);
    void Await(Job& job);
    void Work();

    const unsigned helpers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    Job* job_ = nullptr;           // the parse under way, under mutex_
    std::uint64_t generation_ = 0; // one more for every parse, under mutex_
    unsigned users_ = 0;           // helpers holding job_, under mutex_
    // generation_ as helpers on the look-out read it without the lock.
    std::atomic<std::uint64_t> published_{0};
    std::vector<std::thread> threads_;
    // The errand between Start and Finish, a job of one slice.
    std::function<void(std::size_t)> errandSlice_;
    Job errand_;
    bool errandStarted_ = false;
};

} // namespace C2Read
