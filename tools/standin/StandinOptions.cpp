/*
 * Turns the command line into an Options struct and holds the help text for it. The parser walks
 * the arguments once from left to right, and each branch either stores into the struct or sets a
 * message and returns false. Options that are absent leave the defaults of the struct in place.
 * After a failure the struct holds whatever was read before the bad argument, so a caller must
 * stop there, as main does. Settings of the simulated world go into the nested world member, from
 * which main builds the World.
 */
#include "standin/StandinOptions.h"

#include <charconv>
#include <cstring>
#include <utility>

namespace Standin {
namespace {

// Accepts decimal digits only, and the whole text must be used up: "80" passes, while "80x" stops
// early and fails. An empty text, a minus sign and a number too large for size_t fail as well, so
// callers have to check only their own upper limit.
bool ParseSize(const char* text, std::size_t& value) {
    const char* end = text + std::strlen(text);
    const auto [ptr, ec] = std::from_chars(text, end, value);
    return ec == std::errc() && ptr == end;
}

// Maps the words of --fault to the enumeration. Fault::None has no word, since it is what Options
// holds when the option is absent. A new fault needs an entry here, a value in the enumeration and
// a word in the usage text; without the entry the parser refuses it as unknown.
const std::pair<const char*, Fault> faults[] = {
    {"refuse", Fault::Refuse},
    {"stall", Fault::Stall},
    {"close-mid-reply", Fault::CloseMidReply},
    {"drip", Fault::Drip},
    {"read-until-eof", Fault::ReadUntilEof},
    {"bad-magic", Fault::BadMagic},
    {"bad-capacity", Fault::BadCapacity},
    {"bad-length", Fault::BadLength},
    {"huge-reply", Fault::HugeReply},
    {"exit-during-request", Fault::ExitDuringRequest},
    {"no-nul", Fault::NoNul},
    {"garbage", Fault::Garbage},
};

} // namespace

// The adjacent literals join into one string with static lifetime, so the caller prints it and
// never frees it. Nothing ties the text to the parser: defaults quoted here repeat those of the
// Options struct and have to be changed together with them. The options that begin with --classic
// are described here too, but main hands such a command line to Classic::Main before ParseOptions
// would run.
const char* Usage() {
    return "usage: quorlin-standin [options]\n"
           "A stand-in for a running Creatures 3 / Docking Station engine: it serves a simulated world over "
           "the\n"
           "engine's shared memory (game name) and TCP port (written to $HOME/.creaturesengine/port), "
           "prints\n"
           "\"quorlin-standin ready pid=P port=N game=G\" and runs until SIGTERM or SIGINT (Ctrl+C).\n"
           "  --game NAME            game name of the shared-memory objects and gnam (\"Docking Station\")\n"
           "  --port N               TCP port (default 0: a free one)\n"
           "  --no-tcp, --no-shm     serve one transport only\n"
           "  --capacity N           bytes of the shared buffer's data area (1048576)\n"
           "  --world NAME           the world's name (\"Standin World\")\n"
           "  --creatures N          creatures in the world (3)\n"
           "  --brain norn|large     norn: 15 lobes, 992 neurons; large: 64 lobes, 64,000 neurons\n"
           "  --dump-version 1.0|1.1 brain dump version (1.1)\n"
           "  --dump-sizes full|compact  sizes the brain specification lists (full)\n"
           "  --community-edition N  eame \"engine_community_edition\" answers N (0: not set)\n"
           "  --no-invo              a community edition without invo\n"
           "  --seed N, --start-tick N, --tick-ms N (50; 0: only dbg: tock), --paused\n"
           "  --world-fault ACTION   after a chosen script: kill, remove, select-next, replace, reload,\n"
           "                         other-world; or changed (that script answers \"QLCHANGED1\");\n"
           "                         or reject (that script fails with a CAOS error)\n"
           "  --fault-after N        the chosen script is the N-th (1) ...\n"
           "  --fault-marker TEXT    ... of the scripts holding TEXT\n"
           "  --fault-repeat         and again with every later such script\n"
           "  --no-selection         no creature is selected\n"
           "  --no-monitor, --monitor-ring N (1024), --monitor-events-per-tick N (1),\n"
           "  --monitor-fault vanish|cut|bad-record, --monitor-fault-after N (1)  the monitor commands\n"
           "  --fault NAME           transport faults: refuse, stall, close-mid-reply, drip, "
           "read-until-eof,\n"
           "                         bad-magic, bad-capacity, bad-length, huge-reply, exit-during-request, "
           "no-nul,\n"
           "                         garbage\n"
           "  --drip-ms N, --fixed-reply N, --echo-request, --grab-mutex NAME\n"
           "With --classic, a Creatures 1 or 2 CAOS socket server (SFC-CAOS/1) instead, with options of its "
           "own:\n"
           "  --classic 1|2          the game served\n"
           "  --classic-port N       port (default: the first free one of 20101 to 20110, as the games do;\n"
           "                         0: any free one)\n"
           "  --classic-world NAME   the world INFO names (\"World 1\")\n"
           "  --classic-build TEXT   the build INFO names (45 for Creatures 2, 6 for Creatures 1)\n"
           "  --classic-info-game N, --classic-wine  what INFO claims\n"
           "  --classic-creatures N (3), --classic-seed N, --classic-start-tick N,\n"
           "  --classic-tick-ms N (100; 0: only dbg: tock), --classic-paused, --classic-pause-ignored,\n"
           "  --classic-no-selection, --classic-large-lobe N, --classic-chem-skew N  the world\n"
           "  --classic-brain-neurons N, --classic-extra-dendrites N, --classic-objects N (3),\n"
           "  --classic-name TEXT    a larger brain, denser lobes, more remembered objects, a name\n"
           "  --classic-tick-at TEXT, --classic-tick-at-nth N  the world ticks inside a macro\n"
           "  --classic-refuse TEXT  a macro holding TEXT is refused as the game refuses a broken one\n"
           "  --classic-world-fault ACTION, --classic-fault-after N, --classic-fault-marker TEXT,\n"
           "  --classic-fault-repeat  the world faults, as above\n"
           "  --classic-fault NAME   refuse, stall, close-mid-reply, drip, garbage, huge-reply, wronggame,\n"
           "                         busy, cut-short, nul-padding, refuse-info, exit-during-request\n"
           "  --classic-drip-ms N    pause between the bytes of a dripped reply (20)\n";
}

// Asking for help does not end the walk: the flag is set and the remaining arguments are still
// checked, so a bad one after it makes the call fail. Main looks for --help itself beforehand,
// which is why the option answers there whatever else is on the line.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        // Checks that a value follows and steps over it. With "--port 8080" at index 1 the value
        // is argument 2; this moves i to 2 and the loop then moves it to 3. Each option that takes
        // a value must call it exactly once, or the value would be read as the next option. The
        // value is taken whatever it looks like, so "--game --port" names the game "--port".
        const auto needValue = [&]() {
            if (value == nullptr) {
                error = option + " needs a value";
                return false;
            }
            ++i;
            return true;
        };
        std::size_t number = 0;
        if (option == "--help") {
            options.help = true;
        } else if (option == "--no-tcp") {
            options.tcp = false;
        } else if (option == "--no-shm") {
            options.shm = false;
        } else if (option == "--echo-request") {
            options.echoRequest = true;
        } else if (option == "--game") {
            if (!needValue()) {
                return false;
            }
            options.game = value;
        } else if (option == "--grab-mutex") {
            if (!needValue()) {
                return false;
            }
            options.grabMutex = value;
        } else if (option == "--port" || option == "--capacity" || option == "--fixed-reply" ||
                   option == "--drip-ms") {
            if (!needValue()) {
                return false;
            }
            // These four share one number check; the range is then a matter for the single option.
            if (!ParseSize(value, number)) {
                error = option + " needs a number";
                return false;
            }
            if (option == "--port") {
                // The check comes before the cast to int, and 65535 is the highest TCP port. Zero
                // passes and asks for a free port.
                if (number > 65535) {
                    error = "--port must be 0 to 65535";
                    return false;
                }
                options.port = static_cast<int>(number);
            } else if (option == "--capacity") {
                options.capacity = number;
            } else if (option == "--fixed-reply") {
                // A flag of its own, because the size cannot tell the two cases apart:
                // "--fixed-reply 0" asks for an empty reply to each script, not for the normal
                // runner.
                options.fixedReply = true;
                options.fixedReplySize = number;
            } else {
                options.dripMs = static_cast<int>(number);
            }
        } else if (option == "--no-invo") {
            options.world.invo = false;
        } else if (option == "--fault-repeat") {
            options.worldFault.repeat = true;
        } else if (option == "--no-selection") {
            options.world.noSelection = true;
        } else if (option == "--paused") {
            options.world.paused = true;
        } else if (option == "--world" || option == "--brain" || option == "--dump-version" ||
                   option == "--dump-sizes" || option == "--world-fault" || option == "--fault-marker") {
            if (!needValue()) {
                return false;
            }
            const std::string text = value;
            // A world name and a fault marker may be any text. The other options of this group
            // test their value inside the branch condition, so an unknown word fails the condition
            // and falls through to the last branch.
            if (option == "--world") {
                options.world.worldName = text;
            } else if (option == "--fault-marker") {
                options.worldFault.marker = text;
            } else if (option == "--brain" && (text == "norn" || text == "large")) {
                options.world.brain = text == "norn" ? BrainSize::Norn : BrainSize::Large;
            } else if (option == "--dump-version" && (text == "1.0" || text == "1.1")) {
                options.world.dumpVersion =
                    text == "1.0" ? StandinDumps::DumpVersion::V1_0 : StandinDumps::DumpVersion::V1_1;
            } else if (option == "--dump-sizes" && (text == "full" || text == "compact")) {
                options.world.sizeForm =
                    text == "full" ? StandinDumps::SizeForm::Full : StandinDumps::SizeForm::Compact;
            } else if (option != "--world-fault" || !ParseWorldFaultAction(text, options.worldFault.action)) {
                // Two cases end here. "--brain huge" matched no branch above and is refused
                // because the option is not --world-fault. For --world-fault the condition itself
                // does the parsing and stores the action, so this body is reached only when the
                // word is unknown. An option added to this group without a branch of its own would
                // also be refused here.
                error = "bad value for " + option + ": " + text;
                return false;
            }
        } else if (option == "--creatures" || option == "--community-edition" || option == "--seed" ||
                   option == "--start-tick" || option == "--tick-ms" || option == "--fault-after") {
            if (!needValue()) {
                return false;
            }
            // The limit is the largest int32_t, so the cast below cannot change the value. The
            // upper bound has to be tested on the unsigned number, before the cast.
            if (!ParseSize(value, number) || number > 2147483647u) {
                error = option + " needs a number from 0 to 2147483647";
                return false;
            }
            const auto n = static_cast<std::int32_t>(number);
            if (option == "--creatures") {
                if (n > 100) {
                    error = "--creatures must be 0 to 100";
                    return false;
                }
                options.world.creatures = n;
            } else if (option == "--community-edition") {
                options.world.communityEdition = n;
            } else if (option == "--seed") {
                options.world.seed = static_cast<std::uint32_t>(n);
            } else if (option == "--start-tick") {
                options.world.startTick = n;
            } else if (option == "--tick-ms") {
                options.tickMs = n;
            } else {
                // Only --fault-after is left of the group. Scripts are counted from 1, so 0 would
                // choose none.
                if (n < 1) {
                    error = "--fault-after must be 1 or more";
                    return false;
                }
                options.worldFault.after = n;
            }
        } else if (option == "--fault") {
            if (!needValue()) {
                return false;
            }
            bool known = false;
            // The names in the table differ, so at most one entry matches. When --fault is given
            // twice the later one replaces the earlier, as there is room for one transport fault.
            for (const auto& [name, fault] : faults) {
                if (std::strcmp(name, value) == 0) {
                    options.fault = fault;
                    known = true;
                }
            }
            if (!known) {
                error = std::string("unknown fault ") + value;
                return false;
            }
        } else if (const int used = ParseMonitorOption(option, value, options.world.monitor, error);
                   used != 0) {
            // The monitor's own parser answers how many arguments it used: 0 means the option is
            // not one of its own and the chain goes on to the unknown option error, a negative
            // number means it is one with a bad value.
            if (used < 0) {
                return false;
            }
            // The loop adds one itself, so only the rest is added here: an option with a value
            // uses 2 arguments and moves i by 1.
            i += used - 1;
        } else {
            error = "unknown option " + option;
            return false;
        }
    }
    // Copied after the loop, so that --game counts wherever it stands on the line. The world's
    // gnam then answers the same name that the transports are given in options.game.
    options.world.gameName = options.game;
    return true;
}

} // namespace Standin
