#include "standin/classic/ClassicServer.h"

#include "platform/Socket.h"

#include <atomic>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Standin::Classic {
namespace {

// Read by every connection's thread as well as the accept loop, so an atomic rather than a sig_atomic_t.
std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

void OnSignal(int) {
    stopRequested.store(true);
}

std::string Decimal(long long value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

bool ParseInt(const char* text, int low, int high, int& value) {
    const char* end = text + std::strlen(text);
    int parsed = 0;
    const auto result = std::from_chars(text, end, parsed);
    if (result.ec != std::errc() || result.ptr != end || parsed < low || parsed > high) {
        return false;
    }
    value = parsed;
    return true;
}

bool ParseFault(const std::string& name, Fault& fault) {
    static const std::pair<const char*, Fault> names[] = {
        {"refuse", Fault::Refuse},
        {"stall", Fault::Stall},
        {"close-mid-reply", Fault::CloseMidReply},
        {"drip", Fault::Drip},
        {"garbage", Fault::Garbage},
        {"huge-reply", Fault::HugeReply},
        {"wronggame", Fault::WrongGame},
        {"busy", Fault::Busy},
        {"cut-short", Fault::CutShort},
        {"nul-padding", Fault::NulPadding},
        {"refuse-info", Fault::RefuseInfo},
        {"exit-during-request", Fault::ExitDuringRequest},
    };
    for (const auto& [text, value] : names) {
        if (name == text) {
            fault = value;
            return true;
        }
    }
    return false;
}

constexpr std::int64_t kIoTimeoutMs = 10000;

struct Request {
    std::string verb;
    int game = 0;
    std::string body;
};

// Reads one request; false when the client sent something else or went away.
bool ReadRequest(Platform::Socket& client, Request& request, std::string& problem) {
    std::string header;
    char byte = 0;
    while (header.size() < 256) {
        const long n = client.Receive(&byte, 1, kIoTimeoutMs);
        if (n <= 0) {
            problem = "The request ended before its header";
            return false;
        }
        if (byte == '\n') {
            break;
        }
        header += byte;
    }
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (start <= header.size()) {
        const std::size_t space = header.find(' ', start);
        const std::size_t end = space == std::string::npos ? header.size() : space;
        fields.push_back(header.substr(start, end - start));
        start = end + 1;
    }
    int length = 0;
    if (byte != '\n' || (fields.size() != 3 && fields.size() != 4) || fields[0] != "SFC-CAOS/1" ||
        !ParseInt(fields[2].c_str(), 0, 16 * 1024 * 1024, length) ||
        (fields.size() == 4 && !ParseInt(fields[3].c_str(), 1, 9, request.game))) {
        problem = "Malformed request header";
        return false;
    }
    request.verb = fields[1];
    request.body.resize(static_cast<std::size_t>(length));
    std::size_t got = 0;
    while (got < request.body.size()) {
        const long n = client.Receive(request.body.data() + got, request.body.size() - got, kIoTimeoutMs);
        if (n <= 0) {
            problem = "The request ended before its body";
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

std::string Frame(const std::string& status, const std::string& body, long long extraLength = 0) {
    return "SFC-CAOS/1 " + status + " " + Decimal(static_cast<long long>(body.size()) + extraLength) + "\n" +
           body;
}

class Server {
public:
    explicit Server(Options options) : options_(std::move(options)) {}

    bool Start(std::string& error) {
        listener_ = Platform::Socket::ListenLoopback(options_.port, error);
        return listener_.IsOpen();
    }
    int Port() const { return listener_.LocalPort(); }

    void Run() {
        std::vector<std::thread> handlers;
        while (!stopRequested.load()) {
            Platform::Socket client = listener_.Accept(100);
            if (!client.IsOpen()) {
                continue;
            }
            handlers.emplace_back(
                [this, socket = std::make_shared<Platform::Socket>(std::move(client))] { Serve(*socket); });
        }
        for (std::thread& handler : handlers) {
            handler.join();
        }
    }

private:
    std::string InfoBody() const {
        const int game = options_.infoGame != 0 ? options_.infoGame : options_.game;
        const std::string build = !options_.build.empty() ? options_.build : options_.game == 1 ? "6" : "45";
        char folder[4096] = {};
        if (::getcwd(folder, sizeof folder - 1) == nullptr) {
            folder[0] = '\0';
        }
        return "game=" + Decimal(game) + "\ntitle=Creatures " + Decimal(options_.game) + "\nbuild=" + build +
               "\nworld=" + options_.world + "\npid=" + Decimal(::getpid()) +
               "\nwine=0\npath.main=" + folder + "\n";
    }

    // The whole framed reply to one request, faults aside from how it is sent.
    std::string Answer(const Request& request) const {
        if (request.verb == "INFO") {
            if (options_.fault == Fault::RefuseInfo) {
                return Frame("FAIL", "busy");
            }
            return Frame("OK", InfoBody());
        }
        if (request.verb != "EXEC") {
            return Frame("BADVERB", "Unknown verb " + request.verb);
        }
        if (options_.fault == Fault::ExitDuringRequest) {
            ::_exit(3);
        }
        if (options_.fault == Fault::WrongGame) {
            return Frame("WRONGGAME", Decimal(options_.game == 1 ? 2 : 1));
        }
        if (request.game != 0 && request.game != options_.game) {
            return Frame("WRONGGAME", Decimal(options_.game));
        }
        if (options_.fault == Fault::Busy) {
            return Frame("BUSY", "");
        }
        if (options_.fault == Fault::HugeReply) {
            return Frame("OK", std::string(67108864 + 16, 'x'));
        }
        ScriptOutcome outcome = RunClassicScript(request.body);
        if (outcome.ok && options_.fault == Fault::NulPadding) {
            outcome.output.append(3, '\0');
        }
        return Frame(outcome.ok ? "OK" : "FAIL", outcome.output);
    }

    void Serve(Platform::Socket& client) {
        if (options_.fault == Fault::Refuse) {
            client.Close();
            return;
        }
        Request request;
        std::string problem;
        std::string reply;
        if (!ReadRequest(client, request, problem)) {
            reply = Frame("BADREQUEST", problem);
        } else if (options_.fault == Fault::Stall) {
            while (!stopRequested.load()) {
                ::usleep(20000);
            }
            return;
        } else if (options_.fault == Fault::Garbage) {
            reply = "HTTP/1.0 400 Bad Request\r\nContent-Length: 0\r\n\r\n";
        } else if (options_.fault == Fault::CutShort && request.verb == "EXEC") {
            const std::string whole = Answer(request);
            const std::size_t lineEnd = whole.find('\n');
            reply = Frame("OK", whole.substr(lineEnd + 1), 1);
        } else {
            reply = Answer(request);
        }
        if (options_.fault == Fault::CloseMidReply && request.verb == "EXEC") {
            client.SendAll(reply.data(), reply.size() / 2, kIoTimeoutMs);
            client.Abort();
            return;
        }
        if (options_.fault == Fault::Drip) {
            for (const char byte : reply) {
                if (stopRequested.load() || !client.SendAll(&byte, 1, kIoTimeoutMs)) {
                    return;
                }
                ::usleep(static_cast<useconds_t>(options_.dripMs) * 1000);
            }
        } else {
            client.SendAll(reply.data(), reply.size(), kIoTimeoutMs);
        }
        client.ShutdownSend();
        // Let the client read to the end before the descriptor goes.
        char sink[256];
        while (client.Receive(sink, sizeof sink, 2000) > 0) {
        }
    }

    Options options_;
    Platform::Socket listener_;
};

} // namespace

bool Requested(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--classic") == 0) {
            return true;
        }
    }
    return false;
}

bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc) {
            error = "missing value for " + name;
            return false;
        }
        const char* value = argv[++i];
        bool ok = true;
        if (name == "--classic") {
            ok = ParseInt(value, 1, 2, options.game);
        } else if (name == "--classic-port") {
            ok = ParseInt(value, 0, 65535, options.port);
        } else if (name == "--classic-world") {
            options.world = value;
        } else if (name == "--classic-build") {
            options.build = value;
        } else if (name == "--classic-info-game") {
            ok = ParseInt(value, -1000, 1000, options.infoGame);
        } else if (name == "--classic-fault") {
            ok = ParseFault(value, options.fault);
        } else if (name == "--classic-drip-ms") {
            ok = ParseInt(value, 0, 10000, options.dripMs);
        } else if (name == "--game") {
            // The shared-memory game name of the engine mode; this mode has none.
        } else {
            error = "unknown option " + name;
            return false;
        }
        if (!ok) {
            error = "bad value for " + name + ": " + value;
            return false;
        }
    }
    if (options.game == 0) {
        error = "--classic must be 1 or 2";
        return false;
    }
    return true;
}

int Main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "quorlin-standin: %s\n", error.c_str());
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    Server server(options);
    if (!server.Start(error)) {
        std::fprintf(stderr, "quorlin-standin: %s\n", error.c_str());
        return 1;
    }
    std::printf("quorlin-standin ready pid=%d port=%d game=Creatures %d\n", static_cast<int>(::getpid()),
                server.Port(), options.game);
    std::fflush(stdout);
    server.Run();
    return 0;
}

} // namespace Standin::Classic
