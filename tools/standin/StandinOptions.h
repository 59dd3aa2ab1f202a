#pragma once
// The stand-in game's command line.
//   --game NAME           game name of the shared-memory objects (default "Docking Station")
//   --port N              TCP port to listen on (default 0: a free one); written to
//   $HOME/.creaturesengine/port
//   --no-tcp, --no-shm    serve only one transport
//   --capacity N          bytes of the shared buffer's data area (default 1048576)
//   --fixed-reply N       answer every script with N bytes
//   --fault NAME          misbehave (below)
//   --drip-ms N           pause between the bytes of a dripped reply (default 20)
//   --echo-request        answer with the request as it arrived: shared memory "length=N|" and the N bytes
//                         of the data area; TCP every byte received, "rscr" line included
//   --grab-mutex NAME     another mode: take the mutex of game NAME, print "holding", and die holding it
// The world (scripts run in the Creatures 3 dialect against it):
//   --world NAME          the world's name, wnam (default "Standin World")
//   --creatures N         creatures in the world (default 3; 0 for an empty world; at most 100)
//   --brain norn|large    norn: 15 lobes, 992 neurons, 30 tracts; large: 64 lobes, 64,000 neurons, 32 tracts
//                         of 20,000 dendrites (for benchmarks)
//   --dump-version V      brain dumps of version 1.0 or 1.1 (default 1.1)
//   --dump-sizes F        full: the brain specification lists the dumps' real sizes (default); compact: the
//                         shorter sizes some engines list
//   --community-edition N eame "engine_community_edition" answers N (default 0: not set)
//   --no-invo             a community edition without invo
//   --seed N              seed of the world's monikers and changing values (default 1)
//   --start-tick N        the world tick at start (default 1000)
//   --tick-ms N           milliseconds per world tick (default 50; 0: the world moves only with dbg: tock)
//   --paused              start paused
//   --world-fault ACTION  something happens to the world after a chosen script: kill, remove, select-next,
//                         replace, reload, other-world, or changed (that script answers "QLCHANGED1")
//   --fault-after N       the chosen script is the N-th (default 1) ...
//   --fault-marker TEXT   ... of the scripts that hold TEXT (default: of all scripts)
//   --fault-repeat        the fault happens again with every later script that holds TEXT
//   --no-selection        no creature is selected (targ norn is null)
//   --no-monitor, --monitor-ring N, --monitor-events-per-tick N, --monitor-fault vanish|cut|bad-record,
//   --monitor-fault-after N  the monitor commands of a community edition (standin/monitor/MonitorConfig.h)
// Faults: refuse (TCP: reset the connection at once), stall (read the request, never answer),
// close-mid-reply (TCP: send half the reply, then reset), drip (TCP: one byte at a time), read-until-eof
// (TCP: read the request until the client's end of stream), bad-magic, bad-capacity (capacity field beyond
// the mapping), bad-length (reply length beyond the capacity), huge-reply (TCP: more than 64 MiB; shared
// memory: a length of 0xFFFFFFFF), exit-during-request, no-nul (shared memory: no NUL after the reply),
// garbage (every reply is bytes that follow no reply grammar).

#include "standin/C3CaosRunner.h"
#include "standin/world/World.h"

#include <cstddef>
#include <string>

namespace Standin {

enum class Fault {
    None,
    Refuse,
    Stall,
    CloseMidReply,
    Drip,
    ReadUntilEof,
    BadMagic,
    BadCapacity,
    BadLength,
    HugeReply,
    ExitDuringRequest,
    NoNul,
    Garbage,
};

struct Options {
    std::string game = "Docking Station";
    int port = 0;
    bool tcp = true;
    bool shm = true;
    std::size_t capacity = 1048576;
    bool fixedReply = false;
    std::size_t fixedReplySize = 0;
    Fault fault = Fault::None;
    int dripMs = 20;
    bool echoRequest = false;
    std::string grabMutex;
    WorldConfig world;
    int tickMs = 50;
    WorldFault worldFault;
    bool help = false; // --help: print the usage and exit
};

// The command line's usage text, for --help.
const char* Usage();

// False with a message for an unknown option or a bad value.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);

} // namespace Standin
