#pragma once
// Named kernel objects of the Windows engine interface, stood in for by POSIX shared memory:
//  - SharedMemory: a named file mapping;
//  - NamedMutex: a robust, process-shared mutex (an owner that died reads as abandoned);
//  - NamedEvent: a flag with a process-shared mutex and condition variable, so that setting it twice
//    leaves it set once, as a Windows event does.
// Every object starts with a small header of ours: a ready word written last by the creator, and the
// creator's process id and start time. POSIX objects outlive a killed creator while Windows ones do not, so
// an opener treats an object that is not ready, or whose creator is gone, as absent. The creator removes
// the name when it closes its object.
// Names: "/" + the Windows name with every byte outside [A-Za-z0-9._] written as "-" and two hex digits
// (ObjectName), so "Docking Station_mutex" is "/Docking-20Station_mutex".

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Platform {

using ProcessId = std::uint32_t;

std::string ObjectName(const std::string& windowsName);

// Removes the object of that Windows name when it is stale (not ready, or its creator is gone). True when
// nothing of that name is left afterwards. Creators call it before creating.
bool RemoveStaleObject(const std::string& windowsName);

class SharedMemory {
public:
    enum class Access { ReadOnly, ReadWrite };

    SharedMemory();
    ~SharedMemory();
    SharedMemory(SharedMemory&&) noexcept;
    SharedMemory& operator=(SharedMemory&&) noexcept;
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;

    // Called on the new, zeroed bytes before the object is marked ready; false fails the creation.
    using Initialiser = std::function<bool(std::byte* data, std::size_t size)>;

    // Creates a new mapping of `size` zeroed bytes. Fails when a live object of that name exists (a stale
    // one is removed first). The name is removed again when this object is closed.
    bool Create(const std::string& windowsName, std::size_t size, std::string& error,
                const Initialiser& initialise = {});
    // Opens and maps all of an existing mapping: OpenMapping, then Map.
    bool Open(const std::string& windowsName, Access access);
    // Opens an existing mapping without mapping it, as the engine's file mapping is opened before its
    // view is: fails (absent) for a missing, stale or unready object.
    bool OpenMapping(const std::string& windowsName, Access access);
    // Maps all of the mapping OpenMapping opened; false when it cannot be mapped (it stays open).
    bool Map();
    bool IsMappingOpen() const { return fd_ >= 0 || base_ != nullptr; }
    void Close();
    // Forgets the mapping without unmapping it (it stays until the process ends).
    void Detach();

    bool IsOpen() const { return data_ != nullptr; }
    // The bytes actually mapped for the user: every access must stay within them.
    std::byte* Data() const { return data_; }
    std::size_t Size() const { return size_; }
    ProcessId CreatorProcessId() const;

private:
    int fd_ = -1; // the mapping opened and not mapped yet
    Access access_ = Access::ReadOnly;
    void* base_ = nullptr;
    std::size_t mappedBytes_ = 0;
    std::byte* data_ = nullptr;
    std::size_t size_ = 0;
    std::string ownedName_;
};

class NamedMutex {
public:
    enum class LockResult { Acquired, Abandoned, TimedOut, Failed };

    NamedMutex();
    ~NamedMutex();
    NamedMutex(NamedMutex&&) noexcept;
    NamedMutex& operator=(NamedMutex&&) noexcept;

    bool Create(const std::string& windowsName, std::string& error);
    bool Open(const std::string& windowsName);
    void Close();
    bool IsOpen() const { return memory_.IsOpen(); }

    // Waits up to timeoutMs (0: just try). Abandoned: the previous owner died holding it; the mutex has been
    // made consistent and is now owned by the caller, as WAIT_ABANDONED on Windows.
    LockResult Lock(std::int64_t timeoutMs);
    void Unlock();

private:
    SharedMemory memory_;
    // Held by a thread of this object. Closing a held mutex keeps its memory mapped: the kernel can then
    // still mark it abandoned when the holder dies, as Windows does with a mutex whose handle was closed.
    bool held_ = false;
};

class NamedEvent {
public:
    enum class WaitResult { Signalled, TimedOut, Failed };

    NamedEvent();
    ~NamedEvent();
    NamedEvent(NamedEvent&&) noexcept;
    NamedEvent& operator=(NamedEvent&&) noexcept;

    // An auto-reset event is cleared by the wait that it ends; a manual-reset one stays set until Reset.
    bool Create(const std::string& windowsName, bool autoReset, std::string& error);
    bool Open(const std::string& windowsName);
    void Close();
    bool IsOpen() const { return memory_.IsOpen(); }

    bool Set();
    bool Reset();
    WaitResult Wait(std::int64_t timeoutMs);

private:
    SharedMemory memory_;
};

enum class EventOrProcess { Event, ProcessGone, TimedOut, Failed };

// Waits until the event is set or the process has ended, whichever comes first, for at most timeoutMs.
// Waits in short slices and checks the process between them; a set event wins over an ended process.
EventOrProcess WaitForEventOrProcessExit(NamedEvent& event, ProcessId pid, std::int64_t timeoutMs);

} // namespace Platform
