/*
 * Exchanges scripts and replies with a running engine through named objects and one mapped buffer.
 * Connect walks the candidate names until one has a mutex, both events and a mapping with a valid
 * header. Execute then takes the mutex, writes the request, sets the request event, waits for the
 * result event and reads the reply out of the same buffer. It connects by itself when nothing is
 * open, and every path that took the mutex gives it back before the objects are closed. Settings
 * and the last error live in record_.
 */
#include "engine/connection/SharedMemoryConnection.h"

#include "platform/Process.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace CreatureConnection {
namespace {

// Copies the bytes instead of casting the pointer, so neither alignment nor aliasing rules matter.
// The word is taken in the machine's own byte order.
std::uint32_t ReadWord(const std::byte* base, std::size_t offset) {
    std::uint32_t value;
    std::memcpy(&value, base + offset, sizeof value);
    return value;
}

void WriteWord(std::byte* base, std::size_t offset, std::uint32_t value) {
    std::memcpy(base + offset, &value, sizeof value);
}

// What MaxRequestSize answers, in bytes, before a buffer has been seen. Execute still checks each
// request against the real capacity.
constexpr std::uint32_t noBufferLimit = 1048576;

std::mutex gameNamesLock;
std::vector<std::string> gameNamesOverride; // guarded by gameNamesLock; empty: the known names

} // namespace

std::vector<std::string> C2eGameNames() {
    static const std::vector<std::string> names = {"Docking Station", "Creatures 3", "Creatures Village",
                                                   "Sea-Monkeys"};
    std::lock_guard lock(gameNamesLock);
    // The copy is made while the lock is held, so a later override cannot change the list a caller
    // is walking.
    return gameNamesOverride.empty() ? names : gameNamesOverride;
}

void SetGameNamesForTesting(std::vector<std::string> names) {
    std::lock_guard lock(gameNamesLock);
    gameNamesOverride = std::move(names);
}

SharedMemoryConnection::SharedMemoryConnection() {}

SharedMemoryConnection::~SharedMemoryConnection() {
    Disconnect();
}

// Also runs after OpenCandidate stopped halfway, when some of these objects were not opened.
void SharedMemoryConnection::Release() {
    memory_.Close();
    resultEvent_.Close();
    requestEvent_.Close();
    mutex_.Close();
}

// Expects the mutex of the same name to be open already. On failure it leaves behind whatever it
// opened, and Connect must call Release before trying another name.
bool SharedMemoryConnection::OpenCandidate(const std::string& name) {
    if (!requestEvent_.Open(name + "_request")) {
        record_.error.message = "Failed to open request event for '" + name + "'";
        return false;
    }
    if (!resultEvent_.Open(name + "_result")) {
        record_.error.message = "Failed to open result event for '" + name + "'";
        return false;
    }
    if (!memory_.OpenMapping(name + "_mem", Platform::SharedMemory::Access::ReadWrite)) {
        record_.error.message = "Failed to open memory mapped file for '" + name + "'";
        return false;
    }
    if (!memory_.Map()) {
        record_.error.message = "Failed to map shared memory for '" + name + "'";
        return false;
    }
    // Has to come before any header read: the magic and the capacity lie in the first 24 bytes,
    // and CheckedCapacity subtracts dataOffset from the size. A mapping of exactly 24 bytes
    // passes, with no room for data.
    if (memory_.Size() < SharedBuffer::dataOffset) {
        record_.error.message = "Shared memory of '" + name + "' is too small for the buffer header (" +
                                std::to_string(memory_.Size()) + " bytes)";
        return false;
    }
    if (std::memcmp(memory_.Data() + SharedBuffer::magicOffset, SharedBuffer::magic, 4) != 0) {
        record_.error.message = "Invalid shared memory magic cookie for '" + name + "'";
        return false;
    }
    std::uint32_t capacity = 0;
    if (!CheckedCapacity(capacity)) {
        record_.error.message += " for '" + name + "'";
        return false;
    }
    return true;
}

// Needs a mapping of at least dataOffset bytes, or the unsigned subtraction wraps to a huge room.
// A mapping of 1024 bytes leaves 1000 for data: a capacity of 1000 passes, 1001 is refused. The
// output is written even when the result is false.
bool SharedMemoryConnection::CheckedCapacity(std::uint32_t& capacity) {
    // The engine writes the capacity; only what is really mapped may be touched.
    capacity = ReadWord(memory_.Data(), SharedBuffer::capacityOffset);
    const std::size_t room = memory_.Size() - SharedBuffer::dataOffset;
    if (capacity > room) {
        record_.error.message = "Shared memory buffer capacity (" + std::to_string(capacity) +
                                " bytes) is larger than the mapped data area (" + std::to_string(room) +
                                " bytes)";
        return false;
    }
    return true;
}

bool SharedMemoryConnection::Connect() {
    if (connected_) {
        return true;
    }
    record_.BeginConnect();
    std::vector<std::string> candidates;
    if (!record_.settings.serverName.empty()) {
        candidates.push_back(record_.settings.serverName);
    }
    if (record_.settings.autoDetectGame) {
        for (const std::string& name : C2eGameNames()) {
            // A configured name that is also a known one keeps its first place and is tried once.
            if (std::find(candidates.begin(), candidates.end(), name) == candidates.end()) {
                candidates.push_back(name);
            }
        }
    }
    if (candidates.empty()) {
        record_.Fail("No game name configured (set serverName or enable autoDetectGame)");
        return false;
    }
    std::string tried;
    // Chooses the final error: with no mutex found, the list of names tried; otherwise the message
    // of the last candidate that OpenCandidate refused.
    bool anyMutex = false;
    for (const std::string& name : candidates) {
        tried += (tried.empty() ? "" : ", ") + name;
        if (!mutex_.Open(name + "_mutex")) {
            continue;
        }
        anyMutex = true;
        if (!OpenCandidate(name)) {
            // Drops this candidate's objects, so those of two engines are never mixed.
            Release();
            continue;
        }
        // The name that answered becomes the configured one, so the next Connect tries it first.
        record_.settings.serverName = name;
        connected_ = true;
        record_.MarkConnected();
        // Remembered while the buffer is mapped, because MaxRequestSize falls back on it after
        // Disconnect.
        lastCapacity_ = MaxRequestSize();
        return true;
    }
    record_.error.state = Failed;
    if (!anyMutex) {
        record_.error.message = "No running Creatures engine found (tried: " + tried + ")";
    }
    return false;
}

void SharedMemoryConnection::Disconnect() {
    if (!connected_) {
        return;
    }
    Release();
    connected_ = false;
    record_.MarkIdle();
}

// True means a reply was read, not that the script succeeded: the engine's own result code is in
// `status`. On false, `reply` and `status` are left untouched.
bool SharedMemoryConnection::Execute(const std::string& script, std::string& reply, int& status) {
    if (inCall_) {
        record_.error.message = "Reentrant call to Execute() detected - nested calls are not allowed";
        return false;
    }
    // Every return from here on must clear this flag, or all later calls would be refused as
    // nested.
    inCall_ = true;
    const bool wasOpen = connected_;
    if (!wasOpen && !Connect()) {
        inCall_ = false;
        return false;
    }
    // Applies separately to the mutex and to the reply, so with 5000 a call can wait about 10
    // seconds in all.
    const std::int64_t wait = record_.settings.replyTimeoutMs > 0 ? record_.settings.replyTimeoutMs : 5000;
    bool result = false;
    const auto locked = mutex_.Lock(wait);
    // An abandoned mutex is owned by this call too: its last holder ended without releasing it. It
    // must be unlocked like any other.
    if (locked != Platform::NamedMutex::LockResult::Acquired &&
        locked != Platform::NamedMutex::LockResult::Abandoned) {
        record_.error.message = "Failed to acquire mutex";
    } else {
        std::byte* buffer = memory_.Data();
        const std::string request = record_.settings.prefixExecute ? "execute\n" + script : script;
        std::uint32_t capacity = 0;
        // Read again under the mutex, since the field may have changed since Connect.
        if (!CheckedCapacity(capacity)) {
            mutex_.Unlock();
        } else if (request.size() + 1 > capacity) {
            mutex_.Unlock();
            record_.error.message = "Script too large for buffer";
        } else {
            std::memcpy(buffer + SharedBuffer::dataOffset, request.data(), request.size());
            buffer[SharedBuffer::dataOffset + request.size()] = std::byte{0};
            WriteWord(buffer, SharedBuffer::lengthOffset, static_cast<std::uint32_t>(request.size() + 1));
            // A result event left set by an earlier request would end the wait at once. Resetting
            // after requestEvent_.Set() could wipe out a quick answer.
            resultEvent_.Reset();
            requestEvent_.Set();

            const Platform::ProcessId engine = ReadWord(buffer, SharedBuffer::processIdOffset);
            // Waiting on the process as well as the event ends the wait early when the engine
            // dies.
            const bool answered = Platform::ProcessIsRunning(engine) &&
                                  Platform::WaitForEventOrProcessExit(resultEvent_, engine, wait) ==
                                      Platform::EventOrProcess::Event;
            if (!answered) {
                mutex_.Unlock();
                // Tells a slow engine from a dead one. After a timeout the connection may stay
                // open; after an exit it is dropped whatever keepOpen says.
                if (Platform::ProcessIsRunning(engine)) {
                    record_.error.message = "Timeout waiting for response";
                } else {
                    record_.error.message = "Engine process has exited";
                    Disconnect();
                    inCall_ = false;
                    return false;
                }
            } else {
                // Both fields come from the engine: check them against each other and the mapping first.
                const std::uint32_t length = ReadWord(buffer, SharedBuffer::lengthOffset);
                // Once this and the length test pass, length <= capacity <= mapped room, so the
                // copy below stays inside the mapping.
                if (!CheckedCapacity(capacity)) {
                    mutex_.Unlock();
                } else if (length > capacity) {
                    mutex_.Unlock();
                    record_.error.message = "Reply length (" + std::to_string(length) +
                                            " bytes) is larger than the buffer capacity (" +
                                            std::to_string(capacity) + " bytes)";
                } else {
                    std::size_t n = length;
                    const std::byte* data = buffer + SharedBuffer::dataOffset;
                    // Drops a single closing zero: length 5 holding "ping" and a zero gives
                    // "ping". A length of 0 gives an empty reply.
                    if (n > 0 && data[n - 1] == std::byte{0}) {
                        --n;
                    }
                    // Copied before the unlock, after which another client may overwrite the
                    // buffer.
                    reply.assign(reinterpret_cast<const char*>(data), n);
                    status = static_cast<std::int32_t>(ReadWord(buffer, SharedBuffer::resultOffset));
                    lastReplySize_ = reply.size();
                    record_.error.lastReply = reply;
                    mutex_.Unlock();
                    result = true;
                }
            }
        }
    }
    // A connection opened by this call is closed again even with keepOpen; only one that was open
    // beforehand can stay.
    if (!(wasOpen && record_.settings.keepOpen)) {
        Disconnect();
    }
    inCall_ = false;
    return result;
}

// Does not connect by itself. The shorter time-out is put back whatever the outcome, and a
// non-zero result code counts as failure.
bool SharedMemoryConnection::Ping() {
    if (!connected_) {
        return false;
    }
    const std::int32_t saved = record_.settings.replyTimeoutMs;
    record_.settings.replyTimeoutMs = 1000;
    std::string reply;
    int status = -1;
    const bool ok = Execute("outs \"ping\"", reply, status);
    record_.settings.replyTimeoutMs = saved;
    return ok && status == 0;
}

bool SharedMemoryConnection::ConnectWithRetry(int attempts, int initialDelayMs) {
    return ConnectAndPingWithRetry(*this, attempts, initialDelayMs, JitteredRetryPause);
}

// Has no effect while connected, so the settings cannot change under an open engine.
void SharedMemoryConnection::SetSettings(const ConnectionSettings& settings) {
    if (!connected_) {
        if (settings.serverName != record_.settings.serverName ||
            settings.autoDetectGame != record_.settings.autoDetectGame) {
            lastCapacity_ = 0; // another engine may answer, with a buffer of its own
        }
        record_.settings = settings;
    }
}

std::uint32_t SharedMemoryConnection::MaxRequestSize() {
    if (!memory_.IsOpen() || memory_.Size() < SharedBuffer::dataOffset) {
        // Between exchanges nothing is mapped. The readers size their scripts and replies by this
        // before the exchange maps the buffer again, so the engine's buffer as last seen serves better
        // than a default that a smaller buffer would cut every large reply short of.
        return lastCapacity_ != 0 ? lastCapacity_ : noBufferLimit;
    }
    const std::size_t room = memory_.Size() - SharedBuffer::dataOffset;
    const std::uint32_t capacity = ReadWord(memory_.Data(), SharedBuffer::capacityOffset);
    // Clamps where CheckedCapacity refuses: a capacity of 2000 with 1000 bytes mapped gives 1000.
    // The terminating zero has to fit in this figure too.
    return static_cast<std::uint32_t>(std::min<std::size_t>(capacity, room));
}

} // namespace CreatureConnection
