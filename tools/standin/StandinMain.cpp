// quorlin-standin: a stand-in for a running Creatures Evolution Engine, for tests and for running Quorlin
// without the game. It prints one line when it is ready and runs until SIGTERM or SIGINT.

#include "platform/NamedObjects.h"
#include "standin/C3CaosRunner.h"
#include "standin/ScriptRunner.h"
#include "standin/SharedMemoryServer.h"
#include "standin/StandinOptions.h"
#include "standin/TcpServer.h"
#include "standin/classic/ClassicServer.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <string>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void OnSignal(int) {
    stopRequested = 1;
}

// Takes the game's mutex and dies holding it, so that the owner reads it as abandoned.
int GrabMutexAndDie(const std::string& game) {
    Platform::NamedMutex mutex;
    if (!mutex.Open(game + "_mutex")) {
        std::fprintf(stderr, "quorlin-standin: no mutex of '%s'\n", game.c_str());
        return 2;
    }
    const auto result = mutex.Lock(5000);
    if (result != Platform::NamedMutex::LockResult::Acquired &&
        result != Platform::NamedMutex::LockResult::Abandoned) {
        std::fprintf(stderr, "quorlin-standin: could not take the mutex of '%s'\n", game.c_str());
        return 2;
    }
    std::printf("holding\n");
    std::fflush(stdout);
    ::_exit(0);
}

} // namespace

int main(int argc, char** argv) {
    // One usage for both modes, so that --help answers whatever else is on the line.
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--help") {
            std::fputs(Standin::Usage(), stdout);
            return 0;
        }
    }
    if (Standin::Classic::Requested(argc, argv)) {
        return Standin::Classic::Main(argc, argv);
    }
    Standin::Options options;
    std::string error;
    if (!Standin::ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "quorlin-standin: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(Standin::Usage(), stdout);
        return 0;
    }
    if (!options.grabMutex.empty()) {
        return GrabMutexAndDie(options.grabMutex);
    }
    std::signal(SIGPIPE, SIG_IGN);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    Standin::World world(options.world);
    std::unique_ptr<Standin::ScriptRunner> runner =
        options.fixedReply ? Standin::MakeFixedReplyRunner(options.fixedReplySize)
                           : Standin::MakeC3CaosRunner(world, options.worldFault);
    // Guards the world too: it ticks between scripts, never during one.
    std::mutex runnerLock;
    // Scripts from both transports run one at a time, as in the game.
    Standin::SharedMemoryServer shm(options, *runner, runnerLock);
    Standin::TcpServer tcp(options, *runner, runnerLock);
    if (options.shm && !shm.Start(error)) {
        std::fprintf(stderr, "quorlin-standin: %s\n", error.c_str());
        return 1;
    }
    if (options.tcp && !tcp.Start(error)) {
        std::fprintf(stderr, "quorlin-standin: %s\n", error.c_str());
        return 1;
    }
    std::printf("quorlin-standin ready pid=%d port=%d game=%s\n", static_cast<int>(::getpid()), tcp.Port(),
                options.game.c_str());
    std::fflush(stdout);
    auto nextTick = std::chrono::steady_clock::now();
    while (stopRequested == 0) {
        ::usleep(options.tickMs > 0 && options.tickMs < 20 ? static_cast<useconds_t>(options.tickMs) * 1000
                                                           : 20000);
        if (options.tickMs <= 0) {
            continue;
        }
        // Catch up at most a second of ticks after a stall, as a game that skips frames.
        const auto now = std::chrono::steady_clock::now();
        const auto period = std::chrono::milliseconds(options.tickMs);
        if (now - nextTick > std::chrono::seconds(1)) {
            nextTick = now - std::chrono::seconds(1);
        }
        std::lock_guard guard(runnerLock);
        for (; nextTick + period <= now; nextTick += period) {
            if (!world.paused) {
                world.Tick();
            }
        }
    }
    tcp.Stop();
    shm.Stop();
    return 0;
}
