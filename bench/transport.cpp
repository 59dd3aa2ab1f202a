// Moving a 1 MiB reply from the stand-in game over shared memory and over TCP, beside a plain memcpy and a
// raw loopback socket transfer of the same bytes, so that each transport's own cost can be read off.

#include "engine/connection/SharedMemoryConnection.h"
#include "engine/connection/SocketConnection.h"
#include "platform/Socket.h"

// Benchmark programs link no test library; the stand-in launcher has no test dependency of its own.
#include "common/StandinProcess.cpp"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

// Equals 1048576, the number passed as text to --fixed-reply in Standin. The two must change
// together, because Check rejects a reply of any other length.
constexpr std::size_t replyBytes = 1 << 20;

// Both processes are function statics, so one started by an earlier run is reused while its Pid()
// is not negative. A failed start is printed and the object is still returned.
QuorlinTest::StandinProcess& Standin(bool sharedMemory) {
    static QuorlinTest::StandinProcess shm;
    static QuorlinTest::StandinProcess tcp;
    QuorlinTest::StandinProcess& process = sharedMemory ? shm : tcp;
    if (process.Pid() < 0) {
        // The capacity given for shared memory, 2097152, is twice the 1048576-byte reply.
        const std::vector<std::string> arguments =
            sharedMemory
                ? std::vector<std::string>{"--no-tcp", "--capacity", "2097152", "--fixed-reply", "1048576"}
                : std::vector<std::string>{"--no-shm", "--fixed-reply", "1048576"};
        if (!process.Start(QuorlinTest::StandinWith(arguments))) {
            std::fprintf(stderr, "%s\n", process.Error().c_str());
        }
    }
    return process;
}

// The length is tested even when ok is true: throughput is computed from replyBytes, so a short
// reply would otherwise be credited with bytes that never arrived.
void Check(benchmark::State& state, bool ok, const std::string& reply, const std::string& message) {
    if (!ok || reply.size() != replyBytes) {
        state.SkipWithError(("exchange failed: " + message).c_str());
    }
}

// Range 0: every exchange opens and closes the engine's objects, as the program does; 1: kept open.
void SharedMemoryReply(benchmark::State& state) {
    auto& standin = Standin(true);
    CreatureConnection::SharedMemoryConnection connection;
    CreatureConnection::ConnectionSettings settings;
    settings.serverName = standin.GameName();
    settings.autoDetectGame = false;
    settings.keepOpen = state.range(0) == 1;
    connection.SetSettings(settings);
    // Connecting before the loop keeps that step out of the timed exchanges.
    if (settings.keepOpen) {
        connection.Connect();
    }
    std::string reply;
    for (auto _ : state) {
        int status = -1;
        const bool ok = connection.Execute("outs \"x\"", reply, status);
        Check(state, ok, reply, connection.LastError().message);
        benchmark::DoNotOptimize(reply.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * replyBytes));
}
// Wall-clock time is used because the reply is produced in another process, whose work this
// thread's CPU time would not show.
BENCHMARK(SharedMemoryReply)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

void TcpReply(benchmark::State& state) {
    auto& standin = Standin(false);
    CreatureConnection::SocketConnection connection;
    // Starts from the connection's own settings, so only the port differs from them.
    CreatureConnection::ConnectionSettings settings = connection.GetSettings();
    settings.port = standin.Port();
    connection.SetSettings(settings);
    std::string reply;
    for (auto _ : state) {
        int status = -1;
        const bool ok = connection.Execute("outs \"x\"", reply, status);
        Check(state, ok, reply, connection.LastError().message);
        benchmark::DoNotOptimize(reply.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * replyBytes));
}
BENCHMARK(TcpReply)->Unit(benchmark::kMicrosecond)->UseRealTime();

void PlainMemcpy(benchmark::State& state) {
    std::string source(replyBytes, 'x');
    std::string target(replyBytes, '\0');
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), replyBytes);
        benchmark::DoNotOptimize(target.data());
        // The copied bytes are never read, so the compiler must be made to treat them as used or
        // it could drop the copy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * replyBytes));
}
BENCHMARK(PlainMemcpy)->Unit(benchmark::kMicrosecond);

// One connection per transfer, as the engine's TCP port makes one per script.
void RawLoopbackSocket(benchmark::State& state) {
    std::string error;
    // Port 0 lets the system pick a free port, which LocalPort then reports for the client.
    Platform::Socket listener = Platform::Socket::ListenLoopback(0, error);
    const int port = listener.LocalPort();
    std::atomic<bool> stop{false};
    std::thread server([&] {
        const std::string block(replyBytes, 'x');
        while (!stop) {
            // The bounded wait brings the loop back to test stop even when no client comes.
            Platform::Socket peer = listener.Accept(50);
            if (peer.IsOpen()) {
                peer.SendAll(block.data(), block.size(), 5000);
            }
        }
    });
    std::string reply;
    // At 65535 bytes a call, a full reply takes at least 17 receives: 16 bring 1048560 bytes and
    // leave 16.
    std::string chunk(65535, '\0');
    for (auto _ : state) {
        Platform::Socket::ConnectResult result{};
        Platform::Socket client = Platform::Socket::ConnectLoopback(port, 2000, result);
        // Without this the second pass would end with 2097152 bytes and fail the length test.
        reply.clear();
        long n;
        // Zero and negative results both end the loop, so a transfer that broke off early shows up
        // only as a short reply in Check.
        while ((n = client.Receive(chunk.data(), chunk.size(), 5000)) > 0) {
            reply.append(chunk.data(), static_cast<std::size_t>(n));
        }
        Check(state, result == Platform::Socket::ConnectResult::Connected, reply, "raw transfer");
    }
    // Must be set before join, or the server loop would never end. The join must come before
    // return, since the thread uses listener and stop by reference.
    stop = true;
    server.join();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * replyBytes));
}
BENCHMARK(RawLoopbackSocket)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
