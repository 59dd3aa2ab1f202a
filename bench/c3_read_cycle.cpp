// One Creatures 3 / Docking Station read cycle (discovery and state script) against the stand-in game,
// for a norn-sized brain and for the largest brain, over shared memory and over TCP. Beside it, in the
// same run: the bare round trip of the same two scripts over the same connection (the same reply
// bytes, without the reader), and the reader's own work on those replies with no transport at all.
// The reader's share is the cycle less the bare round trip.

#include "ProgramAllocator.h"
#include "RatioReporter.h"
#include "RecordingConnection.h"
#include "engine/c3/BrainStorage.h"
#include "engine/connection/SharedMemoryConnection.h"
#include "engine/connection/SocketConnection.h"
#include "engine/reader/C3Scripts.h"
#include "engine/reader/EngineReader.h"

// Benchmark programs link no test library; the stand-in launcher has no test dependency of its own.
#include "common/StandinProcess.cpp"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

enum Brain { Norn = 0, Largest = 1 };
enum Transport { SharedMemory = 0, Tcp = 1 };

QuorlinTest::StandinProcess& Standin(int brain) {
    static QuorlinTest::StandinProcess processes[2];
    QuorlinTest::StandinProcess& process = processes[brain];
    if (process.Pid() < 0) {
        // A still world, so that every cycle carries the same bytes; room for the largest brain's lobes.
        const std::vector<std::string> arguments = {"--tick-ms", "0",       "--capacity",
                                                    "16777216",  "--brain", brain == Norn ? "norn" : "large"};
        if (!process.Start(QuorlinTest::StandinWith(arguments)))
            std::fprintf(stderr, "%s\n", process.Error().c_str());
    }
    return process;
}

std::unique_ptr<CreatureConnection::IConnection> Connect(int brain, int transport) {
    const QuorlinTest::StandinProcess& standin = Standin(brain);
    std::unique_ptr<CreatureConnection::IConnection> connection;
    if (transport == SharedMemory)
        connection = std::make_unique<CreatureConnection::SharedMemoryConnection>();
    else
        connection = std::make_unique<CreatureConnection::SocketConnection>();
    CreatureConnection::ConnectionSettings settings = connection->GetSettings();
    settings.serverName = standin.GameName();
    settings.port = standin.Port();
    settings.autoDetectGame = false;
    // Mapped for the whole run, so that the reader knows the buffer's real capacity.
    settings.keepOpen = transport == SharedMemory;
    connection->SetSettings(settings);
    if (transport == SharedMemory)
        connection->Connect();
    return connection;
}

EngineReader::CatalogueLoader AnyCatalogue() {
    return [](const std::string&, const std::string&) { return std::make_shared<const Catalogue>(); };
}

// Answers the recorded replies in turn, with no transport behind it.
class Replay : public CreatureConnection::IConnection {
public:
    Replay(std::vector<std::string> replies, std::uint32_t capacity)
        : replies_(std::move(replies)), capacity_(capacity) {
        error_.transport = CreatureConnection::TransportKind::SharedMemory;
    }
    bool Connect() override { return true; }
    void Disconnect() override {}
    bool IsConnected() override { return true; }
    bool Execute(const std::string&, std::string& reply, int& status) override {
        reply = replies_[next_++ % replies_.size()];
        status = 0;
        return true;
    }
    bool Ping() override { return true; }
    bool ConnectWithRetry(int, int) override { return true; }
    CreatureConnection::ConnectionError LastError() override { return error_; }
    CreatureConnection::ConnectionSettings GetSettings() override { return {}; }
    void SetSettings(const CreatureConnection::ConnectionSettings&) override {}
    std::uint32_t MaxRequestSize() override { return capacity_; }
    std::size_t LastReplySize() override { return 0; }
    void SetKeepOpen(bool) override {}
    bool KeepOpen() override { return false; }
    GameKind ServedGame() override { return GameKind::None; }

private:
    std::vector<std::string> replies_;
    std::size_t next_ = 0;
    std::uint32_t capacity_;
    CreatureConnection::ConnectionError error_;
};

void Label(benchmark::State& state, std::size_t replyBytes) {
    state.SetLabel(std::string(state.range(0) == Norn ? "norn" : "largest") +
                   (state.range(1) == SharedMemory ? " shared memory" : " tcp"));
    state.counters["reply_bytes"] = static_cast<double>(replyBytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * replyBytes));
}

void ReadCycle(benchmark::State& state) {
    auto connection = Connect(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    EngineReader reader(*connection, AnyCatalogue(), GameKind::Creatures3, {});
    const std::atomic<bool> stop{false};
    std::size_t replyBytes = 0;
    for (auto _ : state) {
        const EngineSnapshot snapshot = reader.Read(stop, std::nullopt, {});
        if (snapshot.status != SnapshotStatus::CreatureData) {
            state.SkipWithError(snapshot.creature.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(snapshot.brain.lobes.data());
    }
    {
        Recorder recorder(*connection);
        EngineReader once(recorder, AnyCatalogue(), GameKind::Creatures3, {});
        once.Read(stop, std::nullopt, {});
        for (const std::string& reply : recorder.replies)
            replyBytes += reply.size();
    }
    Label(state, replyBytes);
}

// The same two scripts over the same connection, replies received and dropped.
void BareRoundTrip(benchmark::State& state) {
    auto connection = Connect(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<std::string> scripts;
    {
        Recorder recorder(*connection);
        EngineReader once(recorder, AnyCatalogue(), GameKind::Creatures3, {});
        const std::atomic<bool> stop{false};
        if (once.Read(stop, std::nullopt, {}).status != SnapshotStatus::CreatureData) {
            state.SkipWithError("the stand-in could not be read");
            return;
        }
        scripts = recorder.scripts;
    }
    std::string reply;
    std::size_t replyBytes = 0;
    for (auto _ : state) {
        replyBytes = 0;
        for (const std::string& script : scripts) {
            int status = -1;
            if (!connection->Execute(script, reply, status)) {
                state.SkipWithError(connection->LastError().message.c_str());
                break;
            }
            replyBytes += reply.size();
            benchmark::DoNotOptimize(reply.data());
        }
    }
    Label(state, replyBytes);
}

// The reader alone: the recorded replies handed over from memory. Each reading is dropped at once
// (published 0), or published and held until the next one replaces it, as the window holds it: in a
// plain shared pointer, as the session once published it (1), or as the session publishes it now (2),
// so that a reading is made in the storage of one let go.
void ReaderWork(benchmark::State& state) {
    auto connection = Connect(static_cast<int>(state.range(0)), SharedMemory);
    Recorder recorder(*connection);
    const std::atomic<bool> stop{false};
    {
        EngineReader once(recorder, AnyCatalogue(), GameKind::Creatures3, {});
        if (once.Read(stop, std::nullopt, {}).status != SnapshotStatus::CreatureData) {
            state.SkipWithError("the stand-in could not be read");
            return;
        }
    }
    Replay replay(recorder.replies, connection->MaxRequestSize());
    EngineReader reader(replay, AnyCatalogue(), GameKind::Creatures3, {});
    const std::int64_t publish = state.range(1);
    std::shared_ptr<const EngineSnapshot> held;
    for (auto _ : state) {
        EngineSnapshot snapshot = reader.Read(stop, std::nullopt, {});
        if (snapshot.status != SnapshotStatus::CreatureData) {
            state.SkipWithError(snapshot.creature.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(snapshot.brain.lobes.data());
        if (publish == 1)
            held = std::make_shared<const EngineSnapshot>(std::move(snapshot));
        else if (publish == 2)
            held = PublishSnapshot(std::move(snapshot));
    }
    std::size_t replyBytes = 0;
    for (const std::string& reply : recorder.replies)
        replyBytes += reply.size();
    state.SetLabel(std::string(state.range(0) == Norn ? "norn" : "largest") +
                   (publish == 0   ? ", no transport"
                    : publish == 1 ? ", no transport, held"
                                   : ", no transport, published"));
    state.counters["reply_bytes"] = static_cast<double>(replyBytes);
}

void BothBrainsBothTransports(benchmark::internal::Benchmark* b) {
    b->ArgNames({"brain", "transport"});
    for (int brain : {Norn, Largest})
        for (int transport : {SharedMemory, Tcp})
            b->Args({brain, transport});
    b->Unit(benchmark::kMicrosecond)->UseRealTime();
}

BENCHMARK(ReadCycle)->Apply(BothBrainsBothTransports);
BENCHMARK(BareRoundTrip)->Apply(BothBrainsBothTransports);
BENCHMARK(ReaderWork)
    ->ArgNames({"brain", "published"})
    ->Args({Norn, 0})
    ->Args({Norn, 1})
    ->Args({Norn, 2})
    ->Args({Largest, 0})
    ->Args({Largest, 1})
    ->Args({Largest, 2})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    BenchRatios::UseProgramAllocator(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The goal is a ratio to the bare round trip of the same scripts over the same connection.
    BenchRatios::RatioReporter reporter([](const auto&, const auto& ratio) {
        for (const char* brain : {"0", "1"})
            for (const char* transport : {"0", "1"}) {
                const std::string args = std::string("/brain:") + brain + "/transport:" + transport;
                ratio(std::string(brain[0] == '0' ? "norn" : "largest brain") +
                          (transport[0] == '0' ? ", shared memory" : ", TCP") +
                          ": read cycle / bare round trip",
                      "ReadCycle" + args, "BareRoundTrip" + args);
            }
        // The reader's own share of a shared-memory cycle, each reading dropped, held, or published
        // and held.
        for (const char* brain : {"0", "1"})
            for (const char* published : {"0", "1", "2"})
                ratio(std::string(brain[0] == '0' ? "norn" : "largest brain") + ": reader work" +
                          (published[0] == '0'   ? ""
                           : published[0] == '1' ? ", held"
                                                 : ", published") +
                          " / bare round trip, shared memory",
                      std::string("ReaderWork/brain:") + brain + "/published:" + published,
                      std::string("BareRoundTrip/brain:") + brain + "/transport:0");
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
