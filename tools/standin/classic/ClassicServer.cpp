/*
 * Answers framed requests on a loopback port, one request per connection. Main parses the options,
 * builds a Server, opens its port with Start and then stays in Run, which hands each connection to
 * its own thread while a ticker thread moves the world on. A connection goes through ReadRequest
 * and Answer, and for a macro through Execute; the faults chosen in the options step in at fixed
 * points on that path. World and counters are shared between the threads under one mutex, and a
 * stop flag set by a signal ends the loops.
 */
#include "standin/classic/ClassicServer.h"

#include "platform/Socket.h"
#include "standin/ConnectionThreads.h"
#include "standin/classic/Dialects.h"
#include "standin/classic/c1/C1Macro.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Standin::Classic {
namespace {

// Read by every connection's thread as well as the accept loop, so an atomic rather than a sig_atomic_t.
std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

// Only stores the flag, since little else is allowed in a signal handler. The accept loop, the
// ticker and the waiting faults poll it.
void OnSignal(int) {
    stopRequested.store(true);
}

// Accepts a whole decimal number within low and high, both included. An empty text, "5x" or "+5"
// fails, and on failure value is left as it was, so a default set earlier survives.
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

// Names must match exactly; fault is left untouched when none does.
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

bool ParseWorldFault(const std::string& name, WorldFault::Action& action) {
    static const std::pair<const char*, WorldFault::Action> names[] = {
        {"kill", WorldFault::Action::Kill},
        {"remove", WorldFault::Action::Remove},
        {"select-next", WorldFault::Action::SelectNext},
        {"replace", WorldFault::Action::Replace},
        {"reload", WorldFault::Action::Reload},
        {"other-world", WorldFault::Action::OtherWorld},
    };
    for (const auto& [text, value] : names) {
        if (name == text) {
            action = value;
            return true;
        }
    }
    return false;
}

// Given to each Receive and SendAll call separately, so it limits one call and not a whole
// request.
constexpr std::int64_t kIoTimeoutMs = 10000;

// A game of 0 means that the header named none, which Answer accepts for either game.
struct Request {
    std::string verb;
    int game = 0;
    std::string body;
};

// Reads one request; false when the client sent something else or went away.
bool ReadRequest(Platform::Socket& client, Request& request, std::string& problem) {
    std::string header;
    char byte = 0;
    // Reads one byte at a time so that nothing of the body is swallowed with the header. The
    // newline must come within the first 256 bytes; otherwise the loop ends with another byte in
    // hand, and the check of byte below rejects the header.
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
    // The <= lets a trailing space yield an empty last field: "a b " splits into "a", "b" and "".
    // Doubled spaces also yield empty fields, so sloppy spacing fails the checks below instead of
    // being skipped.
    while (start <= header.size()) {
        const std::size_t space = header.find(' ', start);
        const std::size_t end = space == std::string::npos ? header.size() : space;
        fields.push_back(header.substr(start, end - start));
        start = end + 1;
    }
    int length = 0;
    // A header such as "SFC-CAOS/1 EXEC 12 2" gives the protocol, the verb, the body's length in
    // bytes and, optionally, the game. The number of fields is tested before any of them is
    // indexed. The length is limited to 16777216 before it is used to size the body.
    if (byte != '\n' || (fields.size() != 3 && fields.size() != 4) || fields[0] != "SFC-CAOS/1" ||
        !ParseInt(fields[2].c_str(), 0, 16 * 1024 * 1024, length) ||
        (fields.size() == 4 && !ParseInt(fields[3].c_str(), 1, 9, request.game))) {
        problem = "Malformed request header";
        return false;
    }
    request.verb = fields[1];
    request.body.resize(static_cast<std::size_t>(length));
    std::size_t got = 0;
    // Receive may deliver fewer bytes than asked for, so the loop continues until the announced
    // length is there. A length of 0 skips it.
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

// The body "a|b" with status OK becomes "SFC-CAOS/1 OK 3", a newline and the body. extraLength
// raises the announced length without adding bytes; with 1 the same frame claims 4, so the reader
// waits for a byte that does not come.
std::string Frame(const std::string& status, const std::string& body, long long extraLength = 0) {
    return "SFC-CAOS/1 " + status + " " + Decimal(static_cast<long long>(body.size()) + extraLength) + "\n" +
           body;
}

WorldConfig MakeWorldConfig(const Options& options) {
    WorldConfig config;
    config.game = options.game;
    config.build = BuildNumber(options);
    config.worldName = options.world;
    config.creatures = options.creatures;
    config.seed = static_cast<std::uint32_t>(options.seed);
    config.startTick = options.startTick;
    config.paused = options.paused;
    config.noSelection = options.noSelection;
    config.firstName = options.firstName;
    config.chemicalSkew = options.chemicalSkew;
    config.pauseIgnored = options.pauseIgnored;
    // The first matching case wins: game 1 is configured on its own, and for game 2 brainNeurons
    // takes priority, so largeLobe has no effect when both are given.
    if (options.game == 1) {
        ConfigureC1World(config, options.c1, options.largeLobe);
    } else if (options.brainNeurons > 0) {
        config.brain = C2NornBrainOfSize(options.brainNeurons);
        // Starts at the lobe count of the ordinary brain, so the lobes up to that index keep their
        // settings and only additional ones are changed.
        for (std::size_t lobe = C2NornBrain().size(); lobe < config.brain.size(); ++lobe) {
            config.brain[lobe].sourceLobe = {8, -1};
            config.brain[lobe].dendritesPerNeuron = {options.extraDendrites, 0};
        }
    } else if (options.largeLobe > 0) {
        config.brain = C2NornBrainWithLargeLobe(options.largeLobe);
    }
    config.objects = options.objects;
    return config;
}

class Server {
public:
    // The initializers read the members, not the parameter, because options has been moved from by
    // then. Members are built in the order of their declaration: options_ must stay before world_,
    // which is made from it, and world_ before dialect_, which asks it for the build.
    explicit Server(Options options)
        : options_(std::move(options)), world_(MakeWorldConfig(options_)),
          dialect_(options_.game == 1 ? MakeC1Dialect(world_.Build()) : MakeC2Dialect(world_.Build())) {
        if (options_.game == 1) {
            PrepareC1World(world_, options_.c1);
        }
        world_.tickAt = options_.tickAt;
        world_.tickAtNth = options_.tickAtNth;
    }

    bool Start(std::string& error) {
        if (!options_.scanPorts) {
            listener_ = Platform::Socket::ListenLoopback(options_.port, error);
            return listener_.IsOpen();
        }
        // Keeps the first port of the range that opens; the loop condition ends the search as soon
        // as the listener is open.
        for (int port = 20101; port <= 20110 && !listener_.IsOpen(); ++port) {
            listener_ = Platform::Socket::ListenLoopback(port, error);
        }
        if (!listener_.IsOpen()) {
            // Replaces the message of the last attempt, which would speak of a single port.
            error = "ports 20101 to 20110 are all taken";
        }
        return listener_.IsOpen();
    }
    // Asks the listener and not the options, since after a scan the options do not tell which port
    // was taken.
    int Port() const { return listener_.LocalPort(); }

    void Run() {
        std::thread ticker([this] { Tick(); });
        ConnectionThreads handlers;
        while (!stopRequested.load()) {
            // Accept comes back without a client after a short wait, which gives the loop a chance
            // to see the stop flag and to join connection threads that have finished.
            Platform::Socket client = listener_.Accept(100);
            if (!client.IsOpen()) {
                handlers.JoinFinished();
                continue;
            }
            // The lambda is not mutable, so a socket captured by value would be const inside it,
            // while Serve needs one it can change. Going through the shared pointer solves that
            // and keeps the socket open as long as the handler exists.
            handlers.Start(
                [this, socket = std::make_shared<Platform::Socket>(std::move(client))] { Serve(*socket); });
        }
        // Both kinds of thread use this object, so Run must not return, and let the Server be
        // destroyed, before they have all ended.
        handlers.JoinAll();
        ticker.join();
    }

private:
    void Tick() {
        auto next = std::chrono::steady_clock::now();
        while (!stopRequested.load()) {
            ::usleep(10000);
            // Without an interval this thread leaves the world alone.
            if (options_.tickMs <= 0) {
                continue;
            }
            const auto now = std::chrono::steady_clock::now();
            // Taken after the sleep and released at the end of the round, so macros can run while
            // the ticker sleeps.
            std::lock_guard<std::mutex> guard(worldLock_);
            // Ticks follow a fixed schedule and late ones are caught up. With tickMs 50, next at 0
            // and now at 220, the loop runs for 0, 50, 100, 150 and 200, five ticks, and leaves
            // next at 250.
            while (next <= now) {
                // Moves on even while the world is paused; otherwise the whole paused time would
                // be caught up in one burst when it resumes.
                next += std::chrono::milliseconds(options_.tickMs);
                if (!world_.paused) {
                    world_.Tick();
                }
            }
        }
    }

    // Whether the world fault follows this macro.
    bool Chosen(const std::string& macro) {
        const WorldFault& fault = options_.worldFault;
        // Macros without the marker return before the counter, so "after" counts matching macros
        // only. An empty marker matches every macro.
        if (fault.action == WorldFault::Action::None || faultFired_ ||
            (!fault.marker.empty() && macro.find(fault.marker) == std::string::npos)) {
            return false;
        }
        // With after 3 the first two matching macros pass and the third is chosen. With repeat set
        // faultFired_ stays false, and every later match is chosen as well.
        if (++faultSeen_ < fault.after) {
            return false;
        }
        faultFired_ = !fault.repeat;
        return true;
    }

    void ApplyWorldFault() {
        switch (options_.worldFault.action) {
        case WorldFault::Action::Kill:
            world_.KillSelected();
            break;
        case WorldFault::Action::Remove:
            world_.RemoveSelected();
            break;
        case WorldFault::Action::SelectNext:
            world_.SelectNext();
            break;
        case WorldFault::Action::Replace:
            world_.ReplaceSelected();
            break;
        case WorldFault::Action::Reload:
            world_.Reload();
            break;
        case WorldFault::Action::OtherWorld:
            world_.LoadOtherWorld();
            break;
        case WorldFault::Action::None:
            break;
        }
    }

    // The frame of one macro's outcome, under the world's lock.
    std::string Execute(const std::string& macro) {
        // Held for the whole macro, so neither a scheduled tick nor another connection's macro can
        // come in between.
        std::lock_guard<std::mutex> guard(worldLock_);
        ++macros_;
        // Decided before the macro runs but applied after it: this reply still describes the old
        // world, and the next macro is the first to meet the changed one.
        const bool chosen = Chosen(macro);
        MacroOutcome outcome;
        // A macro with this marker is answered without being run, though it still counts in
        // macros_ and can still set off the world fault.
        if (!options_.refuseMarker.empty() && macro.find(options_.refuseMarker) != std::string::npos) {
            outcome = dialect_.RefusalReply().empty()
                          ? MacroOutcome{MacroOutcome::Kind::Failed, "Macro refused by the stand-in's knob"}
                          : MacroOutcome{MacroOutcome::Kind::Refused, dialect_.RefusalReply()};
        } else {
            outcome =
                options_.game == 1 ? RunC1Macro(macro, dialect_, world_) : RunMacro(macro, dialect_, world_);
        }
        if (chosen) {
            ApplyWorldFault();
        }
        // The zero bytes are added before framing, so the announced length includes them: "a|b"
        // goes out with length 6.
        if (outcome.kind != MacroOutcome::Kind::Failed && options_.fault == Fault::NulPadding) {
            outcome.reply.append(3, '\0');
        }
        // A refusal is sent as OK with the dialect's refusal reply as its body, so a client has to
        // recognise it by its text. Only run-time failures get FAIL.
        return Frame(outcome.kind == MacroOutcome::Kind::Failed ? "FAIL" : "OK", outcome.reply);
    }

    std::string WorldBody() {
        // One lock for all the values, so that they belong to the same moment of the world.
        std::lock_guard<std::mutex> guard(worldLock_);
        return "tick=" + Decimal(world_.tick) + "\npaused=" + Decimal(world_.paused ? 1 : 0) +
               "\ncamera=" + Decimal(world_.cameraX) + "," + Decimal(world_.cameraY) +
               "\ncamera-target=" + Decimal(world_.cameraTarget) +
               "\nmonitor=" + Decimal(world_.monitorOn ? 1 : 0) + "\nmacros=" + Decimal(macros_) +
               "\ninfos=" + Decimal(infos_.load()) + "\nselected=" + Decimal(world_.selected) + "\n";
    }

    std::string InfoBody() {
        // Overrides the game line alone; the title below still names the game that is really
        // running.
        const int game = options_.infoGame != 0 ? options_.infoGame : options_.game;
        // The text goes out as it was given, even if it is no number. With "abc" for game 2, INFO
        // reports build=abc while the world runs as build 45, the fallback of BuildNumber.
        const std::string build = !options_.build.empty() ? options_.build : Decimal(BuildNumber(options_));
        char folder[4096] = {};
        if (::getcwd(folder, sizeof folder - 1) == nullptr) {
            folder[0] = '\0';
        }
        std::string world;
        {
            // Covers just the copy of the name; the other values do not depend on the world.
            std::lock_guard<std::mutex> guard(worldLock_);
            world = world_.worldName;
        }
        return "game=" + Decimal(game) + "\ntitle=Creatures " + Decimal(options_.game) + "\nbuild=" + build +
               "\nworld=" + world + "\nport=" + Decimal(Port()) + "\npid=" + Decimal(::getpid()) +
               "\nwine=" + (options_.wine ? "1" : "0") + "\npath.main=" + folder + "\n";
    }

    // The whole framed reply to one request, faults aside from how it is sent.
    std::string Answer(const Request& request) {
        // INFO and WORLD are answered before the faults that concern macros, so the state can
        // still be queried while such a fault is active.
        if (request.verb == "INFO") {
            // Counted before the fault is looked at, so refused requests are included in the
            // number WORLD reports.
            ++infos_;
            if (options_.fault == Fault::RefuseInfo) {
                return Frame("FAIL", "busy");
            }
            return Frame("OK", InfoBody());
        }
        if (request.verb == "WORLD") {
            return Frame("OK", WorldBody());
        }
        if (request.verb != "EXEC") {
            return Frame("BADVERB", "Unknown verb " + request.verb);
        }
        // The _exit below ends the whole process with status 3, with no destructors, joins or
        // reply, so the client sees its connection end in the middle of a request.
        if (options_.fault == Fault::ExitDuringRequest) {
            ::_exit(3);
        }
        // Names the game that is not running, whereas the genuine mismatch below names the one
        // that is.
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
            // The body is really built and sent, 67108880 bytes, with a matching length.
            return Frame("OK", std::string(67108864 + 16, 'x'));
        }
        return Execute(request.body);
    }

    void Serve(Platform::Socket& client) {
        // Closes before reading anything, so the client's request goes unanswered whatever its
        // verb.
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
            // The request has been read but not carried out. The connection stays open and silent
            // until the server stops.
            while (!stopRequested.load()) {
                ::usleep(20000);
            }
            return;
        } else if (options_.fault == Fault::Garbage) {
            reply = "HTTP/1.0 400 Bad Request\r\nContent-Length: 0\r\n\r\n";
        } else if (options_.fault == Fault::CutShort && request.verb == "EXEC") {
            const std::string whole = Answer(request);
            const std::size_t lineEnd = whole.find('\n');
            // Takes the body out of the finished frame and frames it anew with a length one too
            // high. The status is OK even when the macro failed.
            reply = Frame("OK", whole.substr(lineEnd + 1), 1);
        } else {
            reply = Answer(request);
        }
        if (options_.fault == Fault::CloseMidReply && request.verb == "EXEC") {
            // The macro has already run at this point, so its effects on the world stay although
            // the client gets half of the reply.
            client.SendAll(reply.data(), reply.size() / 2, kIoTimeoutMs);
            client.Abort();
            return;
        }
        if (options_.fault == Fault::Drip) {
            // Sends single bytes with a pause after each: 100 bytes at a dripMs of 20 take at
            // least 2 seconds. The flag is checked per byte so that a long reply does not hold up
            // the shutdown.
            for (const char byte : reply) {
                if (stopRequested.load() || !client.SendAll(&byte, 1, kIoTimeoutMs)) {
                    return;
                }
                ::usleep(static_cast<useconds_t>(options_.dripMs) * 1000);
            }
        } else {
            client.SendAll(reply.data(), reply.size(), kIoTimeoutMs);
        }
        // Ends the sending side alone. Closing the socket with unread input could make TCP reset
        // the connection and lose the end of the reply.
        client.ShutdownSend();
        // Let the client read to the end before the descriptor goes.
        char sink[256];
        // Discards whatever still arrives and ends when the client closes, an error occurs or
        // nothing comes within the wait.
        while (client.Receive(sink, sizeof sink, 2000) > 0) {
        }
    }

    // Not changed after construction, which is why the threads read it without the lock.
    Options options_;
    Platform::Socket listener_;
    std::mutex worldLock_; // the world, the macro count and the fault's count
    World world_;
    Dialect dialect_;
    long long macros_ = 0;
    std::atomic<long long> infos_{0}; // INFO requests so far, counted outside the world's lock
    int faultSeen_ = 0;
    bool faultFired_ = false;
};

} // namespace

bool Requested(int argc, char** argv) {
    // Looks for the option's presence alone; its value is checked later by ParseOptions.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--classic") == 0) {
            return true;
        }
    }
    return false;
}

int BuildNumber(const Options& options) {
    int build = 0;
    const char* text = options.build.c_str();
    // A text that is no whole number from 0 to 1000000 is treated like a missing one, and the
    // game's default build is used.
    if (!options.build.empty() && ParseInt(text, 0, 1000000, build)) {
        return build;
    }
    return options.game == 1 ? 6 : 45;
}

bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        // These options take no value, so they must be handled before the check for a following
        // argument; otherwise one at the end of the line would be reported as lacking its value.
        // The "or" in each assignment keeps flags set by earlier arguments.
        if (name == "--classic-wine" || name == "--classic-paused" || name == "--classic-no-selection" ||
            name == "--classic-fault-repeat" || name == "--classic-pause-ignored") {
            options.pauseIgnored = options.pauseIgnored || name == "--classic-pause-ignored";
            options.wine = options.wine || name == "--classic-wine";
            options.paused = options.paused || name == "--classic-paused";
            options.noSelection = options.noSelection || name == "--classic-no-selection";
            options.worldFault.repeat = options.worldFault.repeat || name == "--classic-fault-repeat";
            continue;
        }
        if (i + 1 >= argc) {
            error = "missing value for " + name;
            return false;
        }
        // The next argument is taken as the value whatever it looks like, even when it starts with
        // dashes.
        const char* value = argv[++i];
        bool ok = true;
        if (name == "--classic") {
            ok = ParseInt(value, 1, 2, options.game);
        } else if (name == "--classic-port") {
            ok = ParseInt(value, 0, 65535, options.port);
            // Naming a port turns off the search through the default range, so Start tries this
            // one and no other.
            options.scanPorts = false;
        } else if (name == "--classic-creatures") {
            ok = ParseInt(value, 0, 100, options.creatures);
        } else if (name == "--classic-seed") {
            ok = ParseInt(value, 0, 2147483647, options.seed);
        } else if (name == "--classic-start-tick") {
            ok = ParseInt(value, 0, 2000000000, options.startTick);
        } else if (name == "--classic-tick-ms") {
            ok = ParseInt(value, 0, 100000, options.tickMs);
        } else if (name == "--classic-large-lobe") {
            ok = ParseInt(value, 1, 65536, options.largeLobe);
        } else if (name == "--classic-brain-neurons") {
            ok = ParseInt(value, 1, 70000, options.brainNeurons);
        } else if (name == "--classic-objects") {
            ok = ParseInt(value, 0, 200, options.objects);
        } else if (name == "--classic-tick-at") {
            options.tickAt = value;
        } else if (name == "--classic-tick-at-nth") {
            ok = ParseInt(value, 0, 1000000, options.tickAtNth);
        } else if (name == "--classic-name") {
            options.firstName = value;
        } else if (name == "--classic-extra-dendrites") {
            ok = ParseInt(value, 0, 255, options.extraDendrites);
        } else if (name == "--classic-chem-skew") {
            ok = ParseInt(value, -255, 255, options.chemicalSkew);
        } else if (name == "--classic-refuse") {
            options.refuseMarker = value;
        } else if (name == "--classic-world-fault") {
            ok = ParseWorldFault(value, options.worldFault.action);
        } else if (name == "--classic-fault-after") {
            ok = ParseInt(value, 1, 1000000, options.worldFault.after);
        } else if (name == "--classic-fault-marker") {
            options.worldFault.marker = value;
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
        } else if (ParseC1Option(name, value, options.c1, ok)) {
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
    // ParseInt lets only 1 or 2 through for --classic, so a 0 here means that the option was not
    // given.
    if (options.game == 0) {
        error = "--classic must be 1 or 2";
        return false;
    }
    return true;
}

// Exits with 2 for bad options, 1 when no port could be opened and 0 after a requested stop.
int Main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "quorlin-standin: %s\n", error.c_str());
        return 2;
    }
    // Writing to a connection that the client has closed would otherwise end the process; ignored,
    // it becomes a failed send on that connection.
    std::signal(SIGPIPE, SIG_IGN);
    // Installed before the server is built, so a signal during startup is remembered and Run
    // leaves its loop at the first check.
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
    // Printed once the port is open, so a program that waits for this line can connect straight
    // away and read the port from it.
    std::printf("quorlin-standin ready pid=%d port=%d game=Creatures %d\n", static_cast<int>(::getpid()),
                server.Port(), options.game);
    // Output to a pipe is buffered, and without the flush the line could stay unseen while Run
    // goes on.
    std::fflush(stdout);
    server.Run();
    return 0;
}

} // namespace Standin::Classic
