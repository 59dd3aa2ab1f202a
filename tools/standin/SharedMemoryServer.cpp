/*
 * Answers scripts that arrive in a named block of shared memory. One thread waits for the request
 * event, copies the script out, runs it under a lock shared with the runner's other users, writes
 * reply and header back, and sets the result event. The fault option bends single steps of this
 * path, from the header written at the start to the length reported at the end.
 */
#include "standin/SharedMemoryServer.h"

#include "platform/Process.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace Standin {
namespace {

// The buffer as the engine lays it out: magic, process id, result code, data length, capacity, unused, data.
constexpr std::size_t headerBytes = 24;

// Copies bytes, so the offset needs no alignment; the value is stored in the machine's own byte
// order.
void Put(std::byte* base, std::size_t offset, std::uint32_t value) {
    std::memcpy(base + offset, &value, 4);
}

std::uint32_t Get(const std::byte* base, std::size_t offset) {
    std::uint32_t value;
    std::memcpy(&value, base + offset, 4);
    return value;
}

} // namespace

SharedMemoryServer::SharedMemoryServer(const Options& options, ScriptRunner& runner, std::mutex& runnerLock)
    : options_(options), runner_(runner), runnerLock_(runnerLock) {}

SharedMemoryServer::~SharedMemoryServer() {
    Stop();
}

bool SharedMemoryServer::Start(std::string& error) {
    const std::string& game = options_.game;
    // The chain stops at the first failure, before any thread exists; what was already created
    // stays until Stop closes it.
    if (!mutex_.Create(game + "_mutex", error) || !request_.Create(game + "_request", true, error) ||
        !result_.Create(game + "_result", true, error) ||
        !memory_.Create(game + "_mem", headerBytes + options_.capacity, error)) {
        return false;
    }
    std::byte* buffer = memory_.Data();
    std::memcpy(buffer, options_.fault == Fault::BadMagic ? "xxxx" : "c2e@", 4);
    Put(buffer, 4, Platform::CurrentProcessId());
    // BadCapacity announces 4096 bytes more than the data area has; the memory itself keeps its
    // true size.
    const std::uint64_t capacity =
        options_.fault == Fault::BadCapacity ? options_.capacity + 4096 : options_.capacity;
    Put(buffer, 16, static_cast<std::uint32_t>(std::min<std::uint64_t>(capacity, 0xFFFFFFFFu)));
    // Started last, because Serve uses the events and the memory at once.
    thread_ = std::thread([this] { Serve(); });
    return true;
}

void SharedMemoryServer::Stop() {
    stop_ = true;
    if (thread_.joinable()) {
        // The join must come before the closing, since Serve may still be inside Answer using
        // these objects.
        thread_.join();
    }
    memory_.Close();
    result_.Close();
    request_.Close();
    mutex_.Close();
}

void SharedMemoryServer::Serve() {
    while (!stop_) {
        // The wait is bounded so that stop_ is looked at again even when no request comes.
        if (request_.Wait(100) == Platform::NamedEvent::WaitResult::Signalled) {
            Answer();
        }
    }
}

void SharedMemoryServer::Answer() {
    std::byte* buffer = memory_.Data();
    std::byte* data = buffer + headerBytes;
    const std::size_t capacity = options_.capacity;
    const std::uint32_t lengthField = Get(buffer, 12);
    // The client wrote this length, so it is capped to the data area: a field of 500 with a
    // capacity of 100 reads 100 bytes.
    const std::size_t length = std::min<std::size_t>(lengthField, capacity);
    const std::string raw(reinterpret_cast<const char*>(data), length);
    std::string script = raw;
    // One closing NUL is dropped for the runner, while raw keeps it for the echo.
    if (!script.empty() && script.back() == '\0') {
        script.pop_back();
    }
    // Ends the process at once, without destructors, so Stop never runs and the client gets no
    // result.
    if (options_.fault == Fault::ExitDuringRequest) {
        ::_exit(3);
    }
    // The result event stays unset and the header unchanged; the thread goes on to wait for the
    // next request.
    if (options_.fault == Fault::Stall) {
        return;
    }
    ScriptResult result;
    {
        std::lock_guard guard(runnerLock_);
        result = runner_.Run(script);
    }
    // Replaces the reply only after the script has run, so its effects remain. The echo reports
    // the length as sent, before the cap.
    if (options_.echoRequest) {
        result = {"length=" + std::to_string(lengthField) + "|" + raw, 0};
    }
    if (options_.fault == Fault::Garbage) {
        result.reply = GarbageReply();
    }
    bool nul = options_.fault != Fault::NoNul;
    // As the engine's output stream, which holds one byte less than the data area: a reply that overflows
    // it is cut at capacity - 1 bytes, with no closing NUL, and reported as a success.
    const std::size_t stream = capacity > 0 ? capacity - 1 : 0;
    // With a capacity of 10, a reply of 9 bytes plus NUL just fits and reports 10; one of 10 bytes
    // is cut to 9 and reports 9.
    if (result.reply.size() > stream) {
        result.reply.resize(stream);
        result.status = 0;
        nul = false;
    }
    std::memcpy(data, result.reply.data(), result.reply.size());
    std::uint32_t written = static_cast<std::uint32_t>(result.reply.size());
    if (nul) {
        data[result.reply.size()] = std::byte{0};
        ++written;
    }
    // Only the reported length is false; the reply bytes are already in place.
    if (options_.fault == Fault::BadLength) {
        written = static_cast<std::uint32_t>(capacity + 1);
    } else if (options_.fault == Fault::HugeReply) {
        written = 0xFFFFFFFFu;
    }
    Put(buffer, 8, static_cast<std::uint32_t>(result.status));
    Put(buffer, 12, written);
    // Set last, so the reply and both header fields are complete when the client wakes.
    result_.Set();
}

} // namespace Standin
