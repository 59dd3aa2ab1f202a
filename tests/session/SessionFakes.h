// Scripted stand-ins for what the session's worker talks to: a connection that only records its fate,
// a reader whose every call a test can script or hold, and a watcher of the worker's cycles. Threads
// are ordered with latches and condition variables, never with sleeps; the only time-outs are guards
// that turn a hang into a failure.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <latch>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "session/EngineSession.h"

namespace SessionTest {

// A hang guard, never a measure of speed.
constexpr std::chrono::seconds kGuard{60};

// What became of the connections a test made.
struct ConnectionLog {
    std::mutex lock;
    std::vector<std::string> events; // "disconnect <name>", "delete <name>"

    void Add(std::string event) {
        std::lock_guard guard(lock);
        events.push_back(std::move(event));
    }
    std::vector<std::string> Events() {
        std::lock_guard guard(lock);
        return events;
    }
};

class FakeConnection final : public CreatureConnection::IConnection {
public:
    FakeConnection(std::string name, std::shared_ptr<ConnectionLog> log, bool throwOnDisconnect = false)
        : name_(std::move(name)), log_(std::move(log)), throwOnDisconnect_(throwOnDisconnect) {}
    ~FakeConnection() override { log_->Add("delete " + name_); }

    const std::string& Name() const { return name_; }

    bool Connect() override { return true; }
    void Disconnect() override {
        log_->Add("disconnect " + name_);
        if (throwOnDisconnect_) {
            throw std::runtime_error("disconnect failed");
        }
    }
    bool IsConnected() override { return true; }
    bool Execute(const std::string&, std::string&, int&) override { return false; }
    bool Ping() override { return true; }
    bool ConnectWithRetry(int, int) override { return true; }
    CreatureConnection::ConnectionError LastError() override { return {}; }
    CreatureConnection::ConnectionSettings GetSettings() override { return {}; }
    void SetSettings(const CreatureConnection::ConnectionSettings&) override {}
    std::uint32_t MaxRequestSize() override { return 0; }
    std::size_t LastReplySize() override { return 0; }
    void SetKeepOpen(bool) override {}
    bool KeepOpen() override { return false; }
    GameKind ServedGame() override { return GameKind::None; }

private:
    std::string name_;
    std::shared_ptr<ConnectionLog> log_;
    bool throwOnDisconnect_;
};

using ReadFunction =
    std::function<EngineSnapshot(const std::atomic<bool>& stop, const std::optional<CreatureIdentity>& pinned,
                                 const InspectionRequest& request)>;
using ExecuteFunction = std::function<bool(const EngineCommand& command, std::string& error)>;
using ControlFunction = std::function<bool(int kind, std::string& error)>;

// The behaviour of every reader the session makes, and the calls they received. Behaviours are copied
// out under the lock and run outside it, so a behaviour may block.
struct ReaderScript {
    std::mutex lock;
    std::vector<std::string> calls;             // "monitor", "execute", "control <kind>", "read"
    std::vector<std::string> readerConnections; // the connection of each reader made, in order
    std::vector<int> readerKinds;
    std::vector<std::optional<CreatureIdentity>> readPins;
    ReadFunction read;
    ExecuteFunction execute;
    ControlFunction control;

    void Call(std::string call) {
        std::lock_guard guard(lock);
        calls.push_back(std::move(call));
    }
    std::vector<std::string> Calls() {
        std::lock_guard guard(lock);
        return calls;
    }
    void SetRead(ReadFunction function) {
        std::lock_guard guard(lock);
        read = std::move(function);
    }
    void SetExecute(ExecuteFunction function) {
        std::lock_guard guard(lock);
        execute = std::move(function);
    }
    void SetControl(ControlFunction function) {
        std::lock_guard guard(lock);
        control = std::move(function);
    }
};

// A reading as a reader gives one: creature data of world "Albia".
inline EngineSnapshot ReadingOf(const std::string& worldName) {
    EngineSnapshot snapshot;
    snapshot.status = SnapshotStatus::CreatureData;
    snapshot.worldName = worldName;
    snapshot.creature.valid = true;
    return snapshot;
}

class ScriptedReader final : public SessionReader {
public:
    explicit ScriptedReader(std::shared_ptr<ReaderScript> script) : script_(std::move(script)) {}

    void ReadMonitorOnly(const InspectionRequest&) override { script_->Call("monitor"); }
    bool Execute(const EngineCommand& command, std::string& error) override {
        script_->Call("execute");
        ExecuteFunction execute;
        {
            std::lock_guard guard(script_->lock);
            execute = script_->execute;
        }
        if (!execute) {
            error.clear();
            return true;
        }
        return execute(command, error);
    }
    bool PauseOrStep(GameControl game, std::string& error) override {
        const int kind = static_cast<int>(game);
        script_->Call("control " + std::to_string(kind));
        ControlFunction control;
        {
            std::lock_guard guard(script_->lock);
            control = script_->control;
        }
        if (!control) {
            error.clear();
            return true;
        }
        return control(kind, error);
    }
    EngineSnapshot Read(const std::atomic<bool>& stop, const std::optional<CreatureIdentity>& pinned,
                        const InspectionRequest& request) override {
        ReadFunction read;
        {
            std::lock_guard guard(script_->lock);
            script_->calls.push_back("read");
            script_->readPins.push_back(pinned);
            read = script_->read;
        }
        if (!read) {
            return ReadingOf("Albia");
        }
        return read(stop, pinned, request);
    }

private:
    std::shared_ptr<ReaderScript> script_;
};

inline ReaderFactory ScriptedReaderFactory(std::shared_ptr<ReaderScript> script) {
    return [script](CreatureConnection::IConnection& connection, CatalogueLoader, GameKind kind,
                    EngineEnumerator) -> std::unique_ptr<SessionReader> {
        {
            std::lock_guard guard(script->lock);
            auto* fake = dynamic_cast<FakeConnection*>(&connection);
            script->readerConnections.push_back(fake ? fake->Name() : std::string("real"));
            script->readerKinds.push_back(static_cast<int>(kind));
        }
        return std::make_unique<ScriptedReader>(script);
    };
}

// Counts the worker's finished cycles.
class CycleWatcher {
public:
    void CycleEnded() {
        {
            std::lock_guard guard(lock_);
            ++cycles_;
        }
        changed_.notify_all();
    }
    // True once at least `count` cycles have finished.
    bool WaitForCycles(int count) {
        std::unique_lock guard(lock_);
        return changed_.wait_for(guard, kGuard, [&] { return cycles_ >= count; });
    }
    int Cycles() {
        std::lock_guard guard(lock_);
        return cycles_;
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    int cycles_ = 0;
};

// Session seams that tell `watcher` of each finished cycle.
inline EngineSession::Seams CountingCycles(const std::shared_ptr<CycleWatcher>& watcher) {
    EngineSession::Seams seams;
    seams.cycleEnded = [watcher] { watcher->CycleEnded(); };
    return seams;
}

// Holds the first call that arrives until the test lets it go, and tells the test that it got there;
// later calls pass straight through.
struct Hold {
    std::latch reached{1};
    std::latch release{1};
    std::atomic<bool> used{false};

    // On the worker: say "here", then wait for the test.
    void Arrive() {
        if (used.exchange(true)) {
            return;
        }
        reached.count_down();
        release.wait();
    }
};

} // namespace SessionTest
