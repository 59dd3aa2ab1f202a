// One Creatures 2 read cycle against the stand-in's Creatures 2 socket for a norn-sized brain, with and
// without the dendrites: discovery and the monitor capture (and the connection read), each macro one
// SFC-CAOS/1 exchange, and the world identification's INFO probe; also the same cycle with its world
// given, without the probe. Beside it, in the same run: the bare round trip of the same macros over the
// same socket (the same reply bytes, without the reader), also between the cycles of the read-cycle
// benchmarks themselves; the same with the INFO probe ahead of it, as a bare client would make every
// exchange of the cycle one after another; the INFO probe alone; and the reader's own work on the
// recorded replies with no transport at all. The ratios to the bare round trip are printed at the end.

#include "ProgramAllocator.h"
#include "RatioReporter.h"
#include "RecordingConnection.h"
#include "engine/connection/ClassicSocketConnection.h"
#include "engine/connection/SfcCaos.h"
#include "engine/reader/EngineReader.h"
#include "engine/reader/c2/C2Reader.h"

// Benchmark programs link no test library; the stand-in launcher has no test dependency of its own.
#include "common/StandinProcess.cpp"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

namespace {

enum Wish { Core = 0, Dendrites = 1 };

QuorlinTest::StandinProcess& Standin() {
    static QuorlinTest::StandinProcess process;
    if (process.Pid() < 0) {
        // A still world, so that every cycle carries the same bytes.
        const std::vector<std::string> arguments = {"--classic",       "2",  "--classic-port",    "0",
                                                    "--classic-build", "46", "--classic-tick-ms", "0"};
        if (!process.Start(QuorlinTest::StandinWith(arguments)))
            std::fprintf(stderr, "%s\n", process.Error().c_str());
    }
    return process;
}

std::unique_ptr<CreatureConnection::IConnection> Connect() {
    auto connection = std::make_unique<CreatureConnection::C1C2SocketConnection>();
    CreatureConnection::ConnectionSettings settings = connection->GetSettings();
    settings.port = Standin().Port();
    settings.fixedPort = true;
    settings.classicGame = GameKind::Creatures2;
    connection->SetSettings(settings);
    return connection;
}

InspectionRequest Request(int wish) {
    InspectionRequest request;
    request.classic.lobeDetails = true;
    if (wish == Dendrites)
        request.connections = ConnectionsScope::AllTracts;
    return request;
}

// Answers each macro with the reply recorded for it, with no transport behind it.
class Replay : public CreatureConnection::IConnection {
public:
    explicit Replay(std::map<std::string, std::string> replies) : replies_(std::move(replies)) {
        error_.transport = CreatureConnection::TransportKind::ClassicSocket;
    }
    bool Connect() override { return true; }
    void Disconnect() override {}
    bool IsConnected() override { return true; }
    bool Execute(const std::string& script, std::string& reply, int& status) override {
        const auto found = replies_.find(script);
        reply = found == replies_.end() ? std::string() : found->second;
        status = 0;
        return true;
    }
    bool Ping() override { return true; }
    bool ConnectWithRetry(int, int) override { return true; }
    CreatureConnection::ConnectionError LastError() override { return error_; }
    CreatureConnection::ConnectionSettings GetSettings() override { return {}; }
    void SetSettings(const CreatureConnection::ConnectionSettings&) override {}
    std::uint32_t MaxRequestSize() override { return 0; }
    std::size_t LastReplySize() override { return 0; }
    void SetKeepOpen(bool) override {}
    bool KeepOpen() override { return false; }
    GameKind ServedGame() override { return GameKind::Creatures2; }

private:
    std::map<std::string, std::string> replies_;
    CreatureConnection::ConnectionError error_;
};

// The macros and replies of one steady cycle: the reader's second, once the lobe properties are known.
// `all` also holds those of the first cycle.
bool RecordCycle(int wish, std::vector<std::string>& scripts, std::vector<std::string>& replies,
                 std::map<std::string, std::string>* all = nullptr) {
    auto connection = Connect();
    Recorder recorder(*connection);
    EngineReader reader(recorder, {}, GameKind::Creatures2, {});
    const std::atomic<bool> stop{false};
    reader.Read(stop, std::nullopt, Request(wish));
    if (all != nullptr) {
        for (std::size_t i = 0; i < recorder.scripts.size(); ++i)
            (*all)[recorder.scripts[i]] = recorder.replies[i];
    }
    recorder.scripts.clear();
    recorder.replies.clear();
    const EngineSnapshot snapshot = reader.Read(stop, std::nullopt, Request(wish));
    scripts = recorder.scripts;
    replies = recorder.replies;
    if (all != nullptr) {
        for (std::size_t i = 0; i < scripts.size(); ++i)
            (*all)[scripts[i]] = replies[i];
    }
    return snapshot.status == SnapshotStatus::CreatureData &&
           (wish == Core || (snapshot.connections && snapshot.connections->note.empty()));
}

// RecordCycle for the benchmark's argument; a benchmark it fails for is skipped with the reason.
bool RecordCycleOf(benchmark::State& state, std::vector<std::string>& scripts,
                   std::vector<std::string>& replies) {
    if (RecordCycle(static_cast<int>(state.range(0)), scripts, replies))
        return true;
    state.SkipWithError("the stand-in could not be read");
    return false;
}

void Label(benchmark::State& state, const std::vector<std::string>& replies) {
    std::size_t bytes = 0;
    for (const std::string& reply : replies)
        bytes += reply.size();
    state.SetLabel(state.range(0) == Core ? "norn" : "norn with dendrites");
    state.counters["reply_bytes"] = static_cast<double>(bytes);
    state.counters["macros"] = static_cast<double>(replies.size());
}

// The same macros over the same socket, replies received and dropped; false with the message.
bool RoundTrip(CreatureConnection::IConnection& connection, const std::vector<std::string>& scripts,
               std::string& error) {
    std::string reply;
    for (const std::string& script : scripts) {
        int status = -1;
        if (!connection.Execute(script, reply, status)) {
            error = connection.LastError().message;
            return false;
        }
        benchmark::DoNotOptimize(reply.data());
    }
    return true;
}

// Each iteration is one read cycle of `reader`; between two of them, untimed, the bare round trip of the
// same macros, so that both meet the same load: the counter "ratio" is the cycle's time over the round
// trip's, and "bare_us" the round trip's own.
template <typename Reader>
void MeasureCycles(benchmark::State& state, Reader& reader, const std::vector<std::string>& scripts,
                   const std::vector<std::string>& replies) {
    const int wish = static_cast<int>(state.range(0));
    auto bare = Connect();
    const std::atomic<bool> stop{false};
    reader.Read(stop, std::nullopt, Request(wish));
    using Clock = std::chrono::steady_clock;
    double cycles = 0;
    double trips = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const EngineSnapshot snapshot = reader.Read(stop, std::nullopt, Request(wish));
        const auto end = Clock::now();
        if (snapshot.status != SnapshotStatus::CreatureData) {
            state.SkipWithError(snapshot.creature.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(snapshot.brain.lobes.data());
        const double cycle = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(cycle);
        cycles += cycle;
        std::string error;
        const auto tripStart = Clock::now();
        if (!RoundTrip(*bare, scripts, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        trips += std::chrono::duration<double>(Clock::now() - tripStart).count();
    }
    Label(state, replies);
    if (trips > 0) {
        state.counters["bare_us"] = trips / static_cast<double>(state.iterations()) * 1e6;
        state.counters["ratio"] = cycles / trips;
    }
}

// The read cycle as the program runs it, the world identified by the socket's INFO.
void ReadCycle(benchmark::State& state) {
    std::vector<std::string> scripts;
    std::vector<std::string> replies;
    if (!RecordCycleOf(state, scripts, replies))
        return;
    auto connection = Connect();
    EngineReader reader(*connection, {}, GameKind::Creatures2, {});
    MeasureCycles(state, reader, scripts, replies);
}

// The same cycle with its world given rather than asked of the socket: what the INFO probe adds is the
// difference to ReadCycle.
void ReadCycleWorldGiven(benchmark::State& state) {
    std::vector<std::string> scripts;
    std::vector<std::string> replies;
    if (!RecordCycleOf(state, scripts, replies))
        return;
    auto connection = Connect();
    const C2Read::WorldIdentity world{"World 1", static_cast<std::uint32_t>(Standin().Pid()), true};
    C2Reader reader(*connection, {}, [world](std::vector<EngineChoice>&) { return world; });
    MeasureCycles(state, reader, scripts, replies);
}

// The same macros over the same socket, replies received and dropped; with `probe`, the INFO probe
// ahead of them, as a bare client would make every exchange of a cycle one after another.
void BareRun(benchmark::State& state, bool probe) {
    std::vector<std::string> scripts;
    std::vector<std::string> replies;
    if (!RecordCycleOf(state, scripts, replies))
        return;
    auto connection = Connect();
    const int port = Standin().Port();
    for (auto _ : state) {
        CreatureConnection::SocketServerInfo info;
        std::string error;
        if ((probe && !CreatureConnection::ProbeSocketInfo(port, info, 5000, error)) ||
            !RoundTrip(*connection, scripts, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(info.world.data());
    }
    Label(state, replies);
}

void BareRoundTrip(benchmark::State& state) {
    BareRun(state, false);
}

// Every exchange a read cycle makes, the world's INFO probe the identity rules ask for among them.
void BareExchanges(benchmark::State& state) {
    BareRun(state, true);
}

// The INFO probe by which every cycle makes sure of its world.
void WorldProbe(benchmark::State& state) {
    const int port = Standin().Port();
    for (auto _ : state) {
        {
            CreatureConnection::SocketServerInfo info;
            std::string error;
            if (!CreatureConnection::ProbeSocketInfo(port, info, 5000, error)) {
                state.SkipWithError(error.c_str());
                break;
            }
            benchmark::DoNotOptimize(info.world.data());
        }
    }
}

// The reader alone: the recorded replies handed over from memory, the world given.
void ReaderWork(benchmark::State& state) {
    const int wish = static_cast<int>(state.range(0));
    std::vector<std::string> scripts;
    std::vector<std::string> replies;
    std::map<std::string, std::string> all;
    if (!RecordCycle(wish, scripts, replies, &all)) {
        state.SkipWithError("the stand-in could not be read");
        return;
    }
    Replay replay(std::move(all));
    const C2Read::WorldIdentity world{"World 1", static_cast<std::uint32_t>(Standin().Pid()), true};
    C2Reader reader(replay, {}, [world](std::vector<EngineChoice>&) { return world; });
    const std::atomic<bool> stop{false};
    reader.Read(stop, std::nullopt, Request(wish));
    for (auto _ : state) {
        const EngineSnapshot snapshot = reader.Read(stop, std::nullopt, Request(wish));
        if (snapshot.status != SnapshotStatus::CreatureData) {
            state.SkipWithError(snapshot.creature.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(snapshot.brain.lobes.data());
    }
    Label(state, replies);
}

void BothWishes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"wish"})->Arg(Core)->Arg(Dendrites)->Unit(benchmark::kMicrosecond)->UseRealTime();
}

BENCHMARK(ReadCycle)
    ->ArgNames({"wish"})
    ->Arg(Core)
    ->Arg(Dendrites)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();
BENCHMARK(ReadCycleWorldGiven)
    ->ArgNames({"wish"})
    ->Arg(Core)
    ->Arg(Dendrites)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();
BENCHMARK(BareRoundTrip)->Apply(BothWishes);
BENCHMARK(BareExchanges)->Apply(BothWishes);
BENCHMARK(WorldProbe)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(ReaderWork)->Apply(BothWishes);

} // namespace

int main(int argc, char** argv) {
    BenchRatios::UseProgramAllocator(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BenchRatios::RatioReporter reporter([](const auto& time, const auto& ratio) {
        (void)time;
        for (const char* wish : {"wish:0", "wish:1"}) {
            const std::string suffix = std::string("/") + wish;
            ratio(std::string("read cycle / bare round trip, ") + wish, "ReadCycle" + suffix + "/manual_time",
                  "BareRoundTrip" + suffix);
            ratio(std::string("read cycle, world given / bare round trip, ") + wish,
                  "ReadCycleWorldGiven" + suffix + "/manual_time", "BareRoundTrip" + suffix);
            ratio(std::string("reader's own work / bare round trip, ") + wish, "ReaderWork" + suffix,
                  "BareRoundTrip" + suffix);
            ratio(std::string("read cycle / its exchanges one after another, INFO included, ") + wish,
                  "ReadCycle" + suffix + "/manual_time", "BareExchanges" + suffix);
        }
        ratio("world probe / bare round trip, wish:0", "WorldProbe", "BareRoundTrip/wish:0");
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
