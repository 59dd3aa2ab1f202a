// Over TCP the catalogue loader asks on every refresh (every 100 ms at the fastest) which process listens
// on the engine's port, to find its installation. While the holder found the time before still holds the
// socket, only its descriptors are read; a new listener costs a reading of the kernel's socket tables
// (which hold every connection closed in the last minute) and a walk through every process's
// descriptors. The figures are ratios to the bare reading of the two tables.

#include "RatioReporter.h"
#include "engine/connection/MachineCfg.h"
#include "platform/Process.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>

namespace {

// A socket of this process listening on a free loopback port.
class Listener {
public:
    Listener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd_, 4) != 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
    }
    ~Listener() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

std::size_t ReadWhole(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    std::string text;
    char buffer[8192];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return text.size();
}

void BM_ReadSocketTables(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadWhole("/proc/net/tcp"));
        benchmark::DoNotOptimize(ReadWhole("/proc/net/tcp6"));
    }
}
BENCHMARK(BM_ReadSocketTables)->Unit(benchmark::kMicrosecond);

void BM_ListenerFoundBefore(benchmark::State& state) {
    const Listener listener;
    if (Platform::TcpPortListener(listener.Port()) != Platform::CurrentProcessId())
        state.SkipWithError("the listener was not found");
    for (auto _ : state)
        benchmark::DoNotOptimize(Platform::TcpPortListener(listener.Port()));
}
BENCHMARK(BM_ListenerFoundBefore)->Unit(benchmark::kMicrosecond);

// What the loader asks: the listener, then its folders.
void BM_EngineFolderFoundBefore(benchmark::State& state) {
    const Listener listener;
    if (CreatureConnection::EngineFolderServingPort(listener.Port()).empty())
        state.SkipWithError("no folder was found");
    for (auto _ : state)
        benchmark::DoNotOptimize(CreatureConnection::EngineFolderServingPort(listener.Port()));
}
BENCHMARK(BM_EngineFolderFoundBefore)->Unit(benchmark::kMicrosecond);

// A listener asked for the first time: the tables are read and every process's descriptors are walked
// through (how many processes the machine runs, and how many sockets it closed lately, decide the cost).
void BM_NewListenerLookup(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto listener = std::make_unique<Listener>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(Platform::TcpPortListener(listener->Port()));
        state.PauseTiming();
        listener.reset();
        state.ResumeTiming();
    }
    state.counters["processes"] = static_cast<double>(Platform::ListProcessIds().size());
}
BENCHMARK(BM_NewListenerLookup)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BenchRatios::RatioReporter reporter([](const auto& time, const auto& ratio) {
        (void)time;
        ratio("listener found before / reading the socket tables", "BM_ListenerFoundBefore",
              "BM_ReadSocketTables");
        ratio("engine folder found before / reading the socket tables", "BM_EngineFolderFoundBefore",
              "BM_ReadSocketTables");
        ratio("a new listener's lookup / reading the socket tables", "BM_NewListenerLookup",
              "BM_ReadSocketTables");
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
