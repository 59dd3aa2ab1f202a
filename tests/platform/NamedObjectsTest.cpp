/*
 * Checks shared memory, mutexes and events that processes find by name, using real system objects.
 * Most tests create an object through one handle and reach it through a second one, in the same
 * process, on another thread or in a forked child. A child that ends without releasing what it
 * holds stands for a killed owner, and the parent then checks what the name still gives. Names are
 * made once in the parent before any fork, so both sides use the same one.
 */
#include "platform/NamedObjects.h"
#include "platform/Process.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The names are visible to other processes, so the process id keeps two test runs apart and the
// counter keeps two objects of one run apart, as in "QuorlinTest mem 4321-0".
std::string UniqueName(const char* what) {
    static std::atomic<int> counter{0};
    return std::string("QuorlinTest ") + what + " " + std::to_string(::getpid()) + "-" +
           std::to_string(counter++);
}

// Runs `body` in a child that ends with _exit, so that whatever it holds is left as a killed process leaves
// it.
template <typename Body> void RunInChild(Body body) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        body();
        ::_exit(0);
    }
    // Waiting here means the child is gone and reaped before the caller looks at what it left. The
    // exit status is not examined, and a failed ASSERT returns from this helper only, not from the
    // test that called it.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
}

// A byte outside the portable set becomes "-" and two uppercase hex digits, so a space (0x20)
// gives "-20". The hyphen is escaped too, as "-2D", since a bare one would read as the start of an
// escape.
TEST(NamedObjects, NamesAreEscapedToPortableForm) {
    EXPECT_EQ(Platform::ObjectName("Docking Station_mutex"), "/Docking-20Station_mutex");
    EXPECT_EQ(Platform::ObjectName("Sea-Monkeys_mem"), "/Sea-2DMonkeys_mem");
    EXPECT_EQ(Platform::ObjectName("a/b\xe9"), "/a-2Fb-E9");
}

TEST(NamedObjects, OpenSeesCreatedMemoryAndItsCreator) {
    const std::string name = UniqueName("mem");
    Platform::SharedMemory created;
    std::string error;
    ASSERT_TRUE(created.Create(name, 100, error)) << error;
    std::memcpy(created.Data(), "c2e@", 4);

    Platform::SharedMemory opened;
    ASSERT_TRUE(opened.Open(name, Platform::SharedMemory::Access::ReadOnly));
    // The size is the 100 bytes asked for, not the whole page a mapping takes up.
    EXPECT_EQ(opened.Size(), 100u);
    EXPECT_EQ(std::memcmp(opened.Data(), "c2e@", 4), 0);
    EXPECT_EQ(opened.CreatorProcessId(), Platform::CurrentProcessId());

    // A name whose creator is alive can't be created again. Once the creator closes, the name is
    // gone for new opens, even though `opened` still holds its view.
    Platform::SharedMemory second;
    EXPECT_FALSE(second.Create(name, 10, error));
    created.Close();
    EXPECT_FALSE(Platform::SharedMemory().Open(name, Platform::SharedMemory::Access::ReadOnly));
}

// Opening a mapping and mapping it are two steps, as on Windows: the open alone maps nothing, tells a
// missing or stale object by failing, and the map then gives the bytes.
TEST(NamedObjects, OpeningAMappingAndMappingItAreTwoSteps) {
    const std::string name = UniqueName("steps");
    Platform::SharedMemory opened;
    EXPECT_FALSE(opened.OpenMapping(name, Platform::SharedMemory::Access::ReadOnly));
    EXPECT_FALSE(opened.Map());
    Platform::SharedMemory created;
    std::string error;
    ASSERT_TRUE(created.Create(name, 100, error)) << error;
    std::memcpy(created.Data(), "c2e@", 4);
    ASSERT_TRUE(opened.OpenMapping(name, Platform::SharedMemory::Access::ReadOnly));
    EXPECT_TRUE(opened.IsMappingOpen());
    EXPECT_FALSE(opened.IsOpen());
    EXPECT_EQ(opened.Data(), nullptr);
    ASSERT_TRUE(opened.Map());
    EXPECT_TRUE(opened.IsOpen());
    EXPECT_EQ(opened.Size(), 100u);
    EXPECT_EQ(std::memcmp(opened.Data(), "c2e@", 4), 0);
    opened.Close();
    EXPECT_FALSE(opened.IsMappingOpen());
}

TEST(NamedObjects, ObjectsOfAKilledCreatorReadAsAbsentAndAreRemoved) {
    const std::string name = UniqueName("stale");
    // The object is on the heap because leaving the lambda would run a local one's destructor
    // before the child exits.
    RunInChild([&] {
        auto* memory = new Platform::SharedMemory; // never closed: the name stays, as after a kill
        std::string error;
        memory->Create(name, 64, error);
    });
    // The name was left behind, but its creator is dead, so the open fails, and the same name can
    // then be created afresh.
    EXPECT_FALSE(Platform::SharedMemory().Open(name, Platform::SharedMemory::Access::ReadOnly));
    Platform::SharedMemory fresh;
    std::string error;
    EXPECT_TRUE(fresh.Create(name, 64, error)) << error;
}

TEST(NamedObjects, MutexOfADeadOwnerIsTakenOverAsAbandoned) {
    const std::string name = UniqueName("mutex");
    Platform::NamedMutex mutex;
    std::string error;
    ASSERT_TRUE(mutex.Create(name, error)) << error;
    // The child locks and never calls Unlock, so it ends as the owner. `other` goes out of scope
    // before the exit, and the lock must still count as held after that.
    RunInChild([&] {
        Platform::NamedMutex other;
        if (other.Open(name)) {
            other.Lock(1000);
        }
    });
    // Abandoned also means the lock was obtained, so it needs its own Unlock. The state is
    // reported once: the next Lock is a plain Acquired.
    EXPECT_EQ(mutex.Lock(1000), Platform::NamedMutex::LockResult::Abandoned);
    mutex.Unlock();
    EXPECT_EQ(mutex.Lock(1000), Platform::NamedMutex::LockResult::Acquired);
    mutex.Unlock();
}

TEST(NamedObjects, HeldMutexTimesOut) {
    const std::string name = UniqueName("held");
    Platform::NamedMutex mutex;
    std::string error;
    ASSERT_TRUE(mutex.Create(name, error)) << error;
    ASSERT_EQ(mutex.Lock(0), Platform::NamedMutex::LockResult::Acquired);
    Platform::NamedMutex::LockResult other{};
    // The second handle waits on a thread of its own while this one keeps the lock. The join comes
    // before `other` is read, so there is no race on it.
    std::thread([&] {
        Platform::NamedMutex second;
        ASSERT_TRUE(second.Open(name));
        other = second.Lock(50);
    }).join();
    EXPECT_EQ(other, Platform::NamedMutex::LockResult::TimedOut);
    mutex.Unlock();
}

TEST(NamedObjects, EventSetTwiceIsSetOnce) {
    const std::string name = UniqueName("event");
    Platform::NamedEvent event;
    std::string error;
    // With true, a successful wait uses up the signal. The two Sets below therefore satisfy one
    // Wait, and the second Wait runs into its 10 ms limit.
    ASSERT_TRUE(event.Create(name, true, error)) << error;
    Platform::NamedEvent opened;
    ASSERT_TRUE(opened.Open(name));
    EXPECT_TRUE(opened.Set());
    EXPECT_TRUE(opened.Set());
    EXPECT_EQ(event.Wait(1000), Platform::NamedEvent::WaitResult::Signalled);
    EXPECT_EQ(event.Wait(10), Platform::NamedEvent::WaitResult::TimedOut);
    opened.Set();
    // Reset drops a signal nobody has waited for yet; Wait(0) then only polls and finds nothing.
    opened.Reset();
    EXPECT_EQ(event.Wait(0), Platform::NamedEvent::WaitResult::TimedOut);
}

TEST(NamedObjects, ManualResetEventStaysSet) {
    const std::string name = UniqueName("manual");
    Platform::NamedEvent event;
    std::string error;
    // With false, a wait leaves the event set, so both polls below succeed.
    ASSERT_TRUE(event.Create(name, false, error)) << error;
    event.Set();
    EXPECT_EQ(event.Wait(0), Platform::NamedEvent::WaitResult::Signalled);
    EXPECT_EQ(event.Wait(0), Platform::NamedEvent::WaitResult::Signalled);
}

TEST(NamedObjects, WaitEndsWhenTheProcessIsGone) {
    const std::string name = UniqueName("wait");
    Platform::NamedEvent event;
    std::string error;
    ASSERT_TRUE(event.Create(name, true, error)) << error;
    // The child lives for about 50 ms, far less than the 10 second limit, so ProcessGone comes
    // from its exit and not from the time running out.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::usleep(50000);
        ::_exit(0);
    }
    // Not reaped while we wait: a zombie counts as gone.
    EXPECT_EQ(Platform::WaitForEventOrProcessExit(event, static_cast<Platform::ProcessId>(child), 10000),
              Platform::EventOrProcess::ProcessGone);
    ::waitpid(child, nullptr, 0);

    // This process stays alive, so the event decides. The first wait uses up the signal, which
    // leaves the second with neither cause to end and makes it time out.
    event.Set();
    EXPECT_EQ(Platform::WaitForEventOrProcessExit(event, Platform::CurrentProcessId(), 1000),
              Platform::EventOrProcess::Event);
    EXPECT_EQ(Platform::WaitForEventOrProcessExit(event, Platform::CurrentProcessId(), 30),
              Platform::EventOrProcess::TimedOut);
}

} // namespace
