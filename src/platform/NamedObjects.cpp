/*
 * Provides Windows-style named shared memory, mutexes and events on top of POSIX shared memory.
 * Each object is a fixed-size header followed by its payload; the header identifies the creating
 * process, so that an object left behind by a dead creator can be recognised and replaced. The
 * creator fills the payload first and publishes the ready word last, and openers refuse the object
 * until then. Mutexes and events keep their pthread objects in the payload and leave naming,
 * mapping and cleaning up to the shared memory class.
 */
#include "platform/NamedObjects.h"

#include "platform/Process.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Platform {
namespace {

constexpr std::uint32_t readyWord = 0x59445251; // "QRDY"

// This layout is read by other processes, so the order and widths of the fields must agree in
// every program that shares the objects. New memory is zero-filled, so `ready` reads 0 until the
// creator publishes it.
struct ObjectHeader {
    std::uint32_t ready;
    std::uint32_t creatorPid;
    std::uint64_t creatorStartTime;
    std::uint64_t payloadSize;
};
// The payload starts at this fixed offset, not at sizeof(ObjectHeader), which is 24. Mappings
// begin on a page boundary, so the payload is aligned to 64 bytes, enough for the pthread objects
// placed there.
constexpr std::size_t headerBytes = 64;
static_assert(sizeof(ObjectHeader) <= headerBytes);

enum class HeaderState { Ready, Starting, Stale };

// Only a live creator makes an object usable. The process id alone does not prove that, because
// ids are reused, so the recorded start time has to match as well. With a live creator, the ready
// word decides between Ready and Starting.
HeaderState Examine(const ObjectHeader* header) {
    // The acquire load pairs with the release store at the end of SharedMemory::Create: whoever
    // sees the ready word in the mapping also sees the header and payload written before it.
    const std::uint32_t ready = __atomic_load_n(&header->ready, __ATOMIC_ACQUIRE);
    const ProcessId pid = __atomic_load_n(&header->creatorPid, __ATOMIC_ACQUIRE);
    const std::uint64_t started = __atomic_load_n(&header->creatorStartTime, __ATOMIC_ACQUIRE);
    const bool creatorAlive = pid != 0 && ProcessIsRunning(pid) && ProcessStartTime(pid) == started;
    if (!creatorAlive) {
        return HeaderState::Stale;
    }
    return ready == readyWord ? HeaderState::Ready : HeaderState::Starting;
}

// Turns a relative timeout into an absolute time, carrying surplus nanoseconds into the seconds.
// At 5.9 s with 1250 ms, nanos is 1150000000, so the deadline is 5 + 1 + 1 = 7 s and 150000000 ns.
timespec MonotonicDeadline(std::int64_t timeoutMs) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const std::int64_t nanos = static_cast<std::int64_t>(now.tv_nsec) + (timeoutMs % 1000) * 1000000;
    timespec deadline{};
    deadline.tv_sec = now.tv_sec + static_cast<time_t>(timeoutMs / 1000 + nanos / 1000000000);
    deadline.tv_nsec = static_cast<long>(nanos % 1000000000);
    return deadline;
}

// Takes a robust mutex; a dead owner's mutex is made consistent and counts as taken.
int LockRobust(pthread_mutex_t* mutex, std::int64_t timeoutMs, bool& abandoned) {
    abandoned = false;
    int rc;
    // Zero or a negative timeout means a single try; a busy mutex is then reported as ETIMEDOUT,
    // so callers handle one code for both cases.
    if (timeoutMs <= 0) {
        rc = ::pthread_mutex_trylock(mutex);
        if (rc == EBUSY) {
            rc = ETIMEDOUT;
        }
    } else {
        const timespec deadline = MonotonicDeadline(timeoutMs);
        rc = ::pthread_mutex_clocklock(mutex, CLOCK_MONOTONIC, &deadline);
    }
    // EOWNERDEAD means the lock has been taken although its last owner died holding it. Unlocking
    // it without marking it consistent first would make the mutex unusable for good.
    if (rc == EOWNERDEAD) {
        abandoned = true;
        rc = ::pthread_mutex_consistent(mutex);
    }
    return rc;
}

// Process-shared, because the mutex lives in memory that several processes map; robust, so that
// the death of a holder reaches the next locker as EOWNERDEAD instead of blocking it forever.
bool InitialiseRobustMutex(pthread_mutex_t* mutex) {
    pthread_mutexattr_t attributes;
    if (::pthread_mutexattr_init(&attributes) != 0) {
        return false;
    }
    bool ok = ::pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED) == 0 &&
              ::pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST) == 0 &&
              ::pthread_mutex_init(mutex, &attributes) == 0;
    ::pthread_mutexattr_destroy(&attributes);
    return ok;
}

// The payload of a named event. `flag` is read and changed only with `mutex` held; `autoReset` is
// written before the object is published and stays constant after that.
struct EventBlock {
    pthread_mutex_t mutex;
    pthread_cond_t condition;
    std::uint32_t flag;
    std::uint32_t autoReset;
};

// Opens the named memory of a mutex or an event for reading and writing; refuses, and closes it again,
// a memory too small to hold the object's `size` bytes.
bool OpenHolding(SharedMemory& memory, const std::string& windowsName, std::size_t size) {
    if (!memory.Open(windowsName, SharedMemory::Access::ReadWrite)) {
        return false;
    }
    if (memory.Size() < size) {
        memory.Close();
        return false;
    }
    return true;
}

} // namespace

// Maps a Windows name to a single path component. Letters, digits, '.' and '_' stay, and any other
// byte becomes '-' and two hex digits: Local\Run gives /Local-5CRun. The '-' itself is escaped as
// -2D, so two different names cannot end up the same.
std::string ObjectName(const std::string& windowsName) {
    static const char hex[] = "0123456789ABCDEF";
    std::string name = "/";
    for (const char c : windowsName) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
            byte == '.' || byte == '_') {
            name += c;
        } else {
            name += '-';
            name += hex[byte >> 4];
            name += hex[byte & 15];
        }
    }
    return name;
}

// True means the name is free now, either because no object had it or because a stale one was
// removed. An object whose creator is still starting counts as in use, like a ready one.
bool RemoveStaleObject(const std::string& windowsName) {
    const std::string name = ObjectName(windowsName);
    const int fd = ::shm_open(name.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) {
        return errno == ENOENT;
    }
    struct stat info {};
    bool stale = true;
    if (::fstat(fd, &info) == 0 && static_cast<std::size_t>(info.st_size) >= headerBytes) {
        void* base = ::mmap(nullptr, headerBytes, PROT_READ, MAP_SHARED, fd, 0);
        if (base != MAP_FAILED) {
            stale = Examine(static_cast<const ObjectHeader*>(base)) == HeaderState::Stale;
            ::munmap(base, headerBytes);
        }
    }
    ::close(fd);
    if (!stale) {
        return false;
    }
    // ENOENT is a success too: another process may have removed the same stale object first.
    return ::shm_unlink(name.c_str()) == 0 || errno == ENOENT;
}

// --- SharedMemory ------------------------------------------------------------------------------------

SharedMemory::SharedMemory() = default;
SharedMemory::~SharedMemory() {
    Close();
}

SharedMemory::SharedMemory(SharedMemory&& other) noexcept {
    *this = std::move(other);
}

SharedMemory& SharedMemory::operator=(SharedMemory&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        access_ = other.access_;
        base_ = std::exchange(other.base_, nullptr);
        mappedBytes_ = std::exchange(other.mappedBytes_, 0);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        ownedName_ = std::move(other.ownedName_);
        // A moved-from string need not be empty, and a name left here would make the source's
        // Close unlink the object that now belongs to the target.
        other.ownedName_.clear();
    }
    return *this;
}

// Ownership is recorded in the members only at the very end, so each failure after shm_open has to
// unlink the name itself; Close would not know about it.
bool SharedMemory::Create(const std::string& windowsName, std::size_t size, std::string& error,
                          const Initialiser& initialise) {
    Close();
    const std::string name = ObjectName(windowsName);
    if (!RemoveStaleObject(windowsName)) {
        error = "A running process already owns '" + windowsName + "'";
        return false;
    }
    // O_EXCL settles the race between two processes that both found the name free: one creates the
    // object, and the other gets EEXIST and the same message as for a live owner.
    const int fd = ::shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = errno == EEXIST ? "A running process already owns '" + windowsName + "'"
                                : "Failed to create '" + windowsName + "': " + std::strerror(errno);
        return false;
    }
    const std::size_t total = headerBytes + size;
    void* base = MAP_FAILED;
    if (::ftruncate(fd, static_cast<off_t>(total)) == 0) {
        base = ::mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    }
    // Saved before close can change it. The mapping does not need the descriptor, which is why it
    // can be closed here.
    const int savedErrno = errno;
    ::close(fd);
    if (base == MAP_FAILED) {
        ::shm_unlink(name.c_str());
        error = "Failed to map '" + windowsName + "': " + std::strerror(savedErrno);
        return false;
    }
    auto* header = static_cast<ObjectHeader*>(base);
    header->creatorPid = CurrentProcessId();
    header->creatorStartTime = ProcessStartTime(CurrentProcessId()).value_or(0);
    header->payloadSize = size;
    auto* data = static_cast<std::byte*>(base) + headerBytes;
    // Runs before the ready word is stored, so no opener can lock a mutex that is still being set
    // up. Without an initialiser the payload stays zero-filled.
    if (initialise && !initialise(data, size)) {
        ::munmap(base, total);
        ::shm_unlink(name.c_str());
        error = "Failed to initialise '" + windowsName + "'";
        return false;
    }
    __atomic_store_n(&header->ready, readyWord, __ATOMIC_RELEASE);
    base_ = base;
    mappedBytes_ = total;
    data_ = data;
    size_ = size;
    ownedName_ = name;
    return true;
}

bool SharedMemory::Open(const std::string& windowsName, Access access) {
    return OpenMapping(windowsName, access) && Map();
}

// Checks the object and keeps only its descriptor; Map does the mapping, at once through Open or
// later. An object still starting is refused just like a stale one, so a caller may have to try
// again. `ownedName_` stays empty, so closing an opened object never removes its name.
bool SharedMemory::OpenMapping(const std::string& windowsName, Access access) {
    Close();
    const std::string name = ObjectName(windowsName);
    const bool writable = access == Access::ReadWrite;
    const int fd = ::shm_open(name.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    // Whether it is a live, ready object is in its header, which is read without mapping anything.
    struct stat info {};
    ObjectHeader header{};
    if (::fstat(fd, &info) != 0 || info.st_size < static_cast<off_t>(headerBytes) ||
        ::pread(fd, &header, sizeof header, 0) != static_cast<ssize_t>(sizeof header) ||
        Examine(&header) != HeaderState::Ready) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    access_ = access;
    return true;
}

// Can be called repeatedly: without a descriptor it just tells whether a mapping exists. On
// failure the descriptor is kept, so a later call can try again.
bool SharedMemory::Map() {
    if (fd_ < 0) {
        return base_ != nullptr;
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || info.st_size < static_cast<off_t>(headerBytes)) {
        return false;
    }
    const std::size_t total = static_cast<std::size_t>(info.st_size);
    const bool writable = access_ == Access::ReadWrite;
    void* base = ::mmap(nullptr, total, writable ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, fd_, 0);
    if (base == MAP_FAILED) {
        return false;
    }
    ::close(std::exchange(fd_, -1));
    base_ = base;
    mappedBytes_ = total;
    data_ = static_cast<std::byte*>(base) + headerBytes;
    // What is mapped bounds every access, whatever the header claims.
    size_ = total - headerBytes;
    return true;
}

// Safe to repeat, as each resource is released only if present and then reset. Unlinking, done
// only by the creator, removes the name; processes that have the memory mapped keep it until they
// unmap it.
void SharedMemory::Close() {
    if (fd_ >= 0) {
        ::close(std::exchange(fd_, -1));
    }
    if (base_ != nullptr) {
        ::munmap(base_, mappedBytes_);
    }
    if (!ownedName_.empty()) {
        ::shm_unlink(ownedName_.c_str());
    }
    base_ = nullptr;
    mappedBytes_ = 0;
    data_ = nullptr;
    size_ = 0;
    ownedName_.clear();
}

// Forgets the mapping and the name without unmapping or unlinking, so the memory stays mapped for
// the life of the process and the object keeps its name.
void SharedMemory::Detach() {
    if (fd_ >= 0) {
        ::close(std::exchange(fd_, -1));
    }
    base_ = nullptr;
    mappedBytes_ = 0;
    data_ = nullptr;
    size_ = 0;
    ownedName_.clear();
}

// Gives 0 until the memory is mapped, so also between OpenMapping and Map.
ProcessId SharedMemory::CreatorProcessId() const {
    if (base_ == nullptr) {
        return 0;
    }
    return __atomic_load_n(&static_cast<const ObjectHeader*>(base_)->creatorPid, __ATOMIC_ACQUIRE);
}

// --- NamedMutex --------------------------------------------------------------------------------------

NamedMutex::NamedMutex() = default;
NamedMutex::~NamedMutex() {
    Close();
}
// `held_` must travel with the memory: the new owner's Close needs it, and the source must not act
// on a lock it no longer refers to.
NamedMutex::NamedMutex(NamedMutex&& other) noexcept
    : memory_(std::move(other.memory_)), held_(std::exchange(other.held_, false)) {}
NamedMutex& NamedMutex::operator=(NamedMutex&& other) noexcept {
    if (this != &other) {
        Close();
        memory_ = std::move(other.memory_);
        held_ = std::exchange(other.held_, false);
    }
    return *this;
}

// The mutex starts unlocked; creating it does not acquire it.
bool NamedMutex::Create(const std::string& windowsName, std::string& error) {
    return memory_.Create(windowsName, sizeof(pthread_mutex_t), error, [](std::byte* data, std::size_t) {
        return InitialiseRobustMutex(reinterpret_cast<pthread_mutex_t*>(data));
    });
}

bool NamedMutex::Open(const std::string& windowsName) {
    return OpenHolding(memory_, windowsName, sizeof(pthread_mutex_t));
}

void NamedMutex::Close() {
    if (held_) {
        // A held robust mutex is linked into its thread's list, which is walked when the thread
        // ends to mark the owner dead. Unmapping the memory would break that link, so it is left
        // mapped, and the Close below then finds nothing to release.
        memory_.Detach();
        held_ = false;
    }
    memory_.Close();
}

// Abandoned also means that the lock is held and must be released with Unlock; it warns that the
// previous owner died in the middle, so the data the mutex protects may be half updated.
NamedMutex::LockResult NamedMutex::Lock(std::int64_t timeoutMs) {
    if (!memory_.IsOpen()) {
        return LockResult::Failed;
    }
    bool abandoned = false;
    const int rc = LockRobust(reinterpret_cast<pthread_mutex_t*>(memory_.Data()), timeoutMs, abandoned);
    if (rc == 0) {
        held_ = true;
        return abandoned ? LockResult::Abandoned : LockResult::Acquired;
    }
    return rc == ETIMEDOUT ? LockResult::TimedOut : LockResult::Failed;
}

void NamedMutex::Unlock() {
    // Unlocking a robust mutex from a thread that does not own it fails, and `held_` then stays
    // true.
    if (memory_.IsOpen() && ::pthread_mutex_unlock(reinterpret_cast<pthread_mutex_t*>(memory_.Data())) == 0) {
        held_ = false;
    }
}

// --- NamedEvent --------------------------------------------------------------------------------------

NamedEvent::NamedEvent() = default;
NamedEvent::~NamedEvent() = default;
NamedEvent::NamedEvent(NamedEvent&&) noexcept = default;
NamedEvent& NamedEvent::operator=(NamedEvent&&) noexcept = default;

bool NamedEvent::Create(const std::string& windowsName, bool autoReset, std::string& error) {
    return memory_.Create(windowsName, sizeof(EventBlock), error, [autoReset](std::byte* data, std::size_t) {
        auto* block = reinterpret_cast<EventBlock*>(data);
        if (!InitialiseRobustMutex(&block->mutex)) {
            return false;
        }
        pthread_condattr_t attributes;
        if (::pthread_condattr_init(&attributes) != 0) {
            return false;
        }
        // The condition is used from several processes, so it has to be process-shared like the
        // mutex. If any step fails, the initialiser returns false and SharedMemory::Create removes
        // the object.
        const bool ok = ::pthread_condattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED) == 0 &&
                        ::pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC) == 0 &&
                        ::pthread_cond_init(&block->condition, &attributes) == 0;
        ::pthread_condattr_destroy(&attributes);
        block->flag = 0;
        block->autoReset = autoReset ? 1 : 0;
        return ok;
    });
}

bool NamedEvent::Open(const std::string& windowsName) {
    return OpenHolding(memory_, windowsName, sizeof(EventBlock));
}

void NamedEvent::Close() {
    memory_.Close();
}

// Waits at most a second for the block's mutex. The broadcast wakes every waiter, but on an
// auto-reset event the first to get the mutex clears the flag, and the others find it 0 and go on
// waiting.
bool NamedEvent::Set() {
    if (!memory_.IsOpen()) {
        return false;
    }
    auto* block = reinterpret_cast<EventBlock*>(memory_.Data());
    bool abandoned = false;
    if (LockRobust(&block->mutex, 1000, abandoned) != 0) {
        return false;
    }
    // A flag, not a count: setting a set event changes nothing, so one request is never run twice.
    block->flag = 1;
    ::pthread_cond_broadcast(&block->condition);
    ::pthread_mutex_unlock(&block->mutex);
    return true;
}

bool NamedEvent::Reset() {
    if (!memory_.IsOpen()) {
        return false;
    }
    auto* block = reinterpret_cast<EventBlock*>(memory_.Data());
    bool abandoned = false;
    if (LockRobust(&block->mutex, 1000, abandoned) != 0) {
        return false;
    }
    block->flag = 0;
    ::pthread_mutex_unlock(&block->mutex);
    return true;
}

NamedEvent::WaitResult NamedEvent::Wait(std::int64_t timeoutMs) {
    if (!memory_.IsOpen()) {
        return WaitResult::Failed;
    }
    auto* block = reinterpret_cast<EventBlock*>(memory_.Data());
    // Zero or a negative timeout gives a deadline of now, which makes the call a poll: a set flag
    // is still seen, and an unset one times out at once.
    const timespec deadline = MonotonicDeadline(std::max<std::int64_t>(timeoutMs, 0));
    bool abandoned = false;
    // The block's own mutex is held only for a moment; give it the whole wait at most.
    if (LockRobust(&block->mutex, std::max<std::int64_t>(timeoutMs, 1), abandoned) != 0) {
        return WaitResult::Failed;
    }
    int rc = 0;
    // Wake-ups may be spurious or lost to another waiter, so the flag is tested again each time.
    // The deadline is absolute, so going round again does not lengthen the wait.
    while (block->flag == 0 && rc != ETIMEDOUT) {
        rc = ::pthread_cond_clockwait(&block->condition, &block->mutex, CLOCK_MONOTONIC, &deadline);
        // The wait takes the mutex again before it returns, and its last holder may have died
        // meanwhile. The lock is held in that case and only needs repair; clearing rc lets the
        // loop test the flag again.
        if (rc == EOWNERDEAD) {
            ::pthread_mutex_consistent(&block->mutex);
            rc = 0;
        } else if (rc != 0 && rc != ETIMEDOUT) {
            ::pthread_mutex_unlock(&block->mutex);
            return WaitResult::Failed;
        }
    }
    // The flag decides, not rc: an event set just as the wait timed out still counts as signalled.
    const bool signalled = block->flag != 0;
    // Cleared under the same lock that saw it set, so one Set releases a single waiter of an
    // auto-reset event. Any other event stays set until Reset.
    if (signalled && block->autoReset != 0) {
        block->flag = 0;
    }
    ::pthread_mutex_unlock(&block->mutex);
    return signalled ? WaitResult::Signalled : WaitResult::TimedOut;
}

// An event and a process exit cannot be waited for together here, so the wait is cut into slices
// of at most 20 ms with a check of the process after each. A timeout of 50 ms gives waits of
// roughly 20, 20 and 10 ms, then a last poll. An exit is thus noticed about one slice late at
// worst.
EventOrProcess WaitForEventOrProcessExit(NamedEvent& event, ProcessId pid, std::int64_t timeoutMs) {
    constexpr std::int64_t sliceMs = 20;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max<std::int64_t>(timeoutMs, 0));
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count();
        const NamedEvent::WaitResult result = event.Wait(std::clamp<std::int64_t>(left, 0, sliceMs));
        if (result == NamedEvent::WaitResult::Signalled) {
            return EventOrProcess::Event;
        }
        if (result == NamedEvent::WaitResult::Failed) {
            return EventOrProcess::Failed;
        }
        if (!ProcessIsRunning(pid)) {
            // The engine may have answered just before it ended: the answer counts, as on Windows.
            return event.Wait(0) == NamedEvent::WaitResult::Signalled ? EventOrProcess::Event
                                                                      : EventOrProcess::ProcessGone;
        }
        // `left` was measured before the wait, so a timeout is reported only after a final poll of
        // the event and a check of the process.
        if (left <= 0) {
            return EventOrProcess::TimedOut;
        }
    }
}

} // namespace Platform
