#pragma once
// The stand-in's Creatures 1 or 2 CAOS socket: an SFC-CAOS/1 server for one game on one port, with its
// own command line (it runs instead of the engine transports when --classic is given). EXEC runs the
// macro in the game's dialect against a classic world (standin/classic/ClassicCaos.h); INFO describes the
// server; WORLD, which no game has, tells tests what the macros did: "tick=", "paused=", "camera=x,y",
// "camera-target=", "monitor=", "macros=" (EXEC requests so far), "infos=" (INFO requests so far) and
// "selected=" lines.
//   --classic N              serve Creatures N (1 or 2)
//   --classic-port N         port to listen on (0: a free one; default: the first free port of 20101 to
//                            20110, as the games do)
//   --classic-world NAME     the world's name, which INFO reports (default "World 1")
//   --classic-build TEXT     the build INFO names and, when it is a number, vrsn (default "45" for
//                            Creatures 2, "6" for Creatures 1)
//   --classic-info-game N    the game number INFO claims (default: the game served)
//   --classic-wine           INFO says the game runs under Wine
//   --classic-creatures N    creatures in the world (default 3, at most 100)
//   --classic-seed N         seed of monikers and changing values (default 1)
//   --classic-start-tick N   the world tick at start (default 5000)
//   --classic-tick-ms N      milliseconds per world tick (default 100; 0: the world moves only with
//                            dbg: tock)
//   --classic-paused         start paused
//   --classic-pause-ignored  the game never pauses, whatever a macro asks
//   --classic-no-selection   no creature is selected (norn is 0)
//   --classic-large-lobe N   the brain gets one more lobe of about N neurons
//   --classic-brain-neurons N  the brain gets more lobes, so that it holds about N neurons in all
//   --classic-objects N      scenery objects besides the creatures (default 3), which creatures remember
//   --classic-tick-at TEXT   the world ticks once whenever a macro prints TEXT with dde: puts ...
//   --classic-tick-at-nth N  ... or only the N-th time it does
//   --classic-name TEXT      the first creature's name
//   --classic-extra-dendrites N  the lobes that --classic-brain-neurons adds get N dendrites a neuron
//   --classic-chem-skew N    every chem command leaves its chemical N off the level it asked for
//   --classic-refuse TEXT    a macro holding TEXT is refused as the game refuses a broken macro ("0000"
//                            from Creatures 2)
//   --classic-world-fault ACTION  something happens to the world after a chosen macro: kill, remove,
//                            select-next, replace, reload, other-world
//   --classic-fault-after N  the chosen macro is the N-th (default 1) ...
//   --classic-fault-marker TEXT  ... of the macros that hold TEXT (default: of all macros)
//   --classic-fault-repeat   the world fault happens again after every later macro that holds TEXT
//   --classic-fault NAME     misbehave (below)
//   --classic-drip-ms N      pause between the bytes of a dripped reply (default 20)
//   (Creatures 1's own options: standin/classic/c1/C1World.h)
//   --game NAME              accepted and ignored, so that the usual test launcher can start this mode
// Faults: refuse (close every connection at once), stall (read the request, never answer),
// close-mid-reply (EXEC: send half the reply, then reset), drip (one byte at a time), garbage (answer in
// another protocol), huge-reply (EXEC: a body of more than 64 MiB), wronggame (EXEC: always WRONGGAME with
// the other game), busy (EXEC: status BUSY with an empty body), cut-short (EXEC: a length one more than the
// body),
// nul-padding (EXEC: three NUL bytes after the output), refuse-info (INFO: FAIL "busy"),
// exit-during-request (EXEC: the process ends without answering).

#include "standin/classic/c1/C1World.h"

#include <string>

namespace Standin::Classic {

struct WorldFault {
    enum class Action { None, Kill, Remove, SelectNext, Replace, Reload, OtherWorld };
    Action action = Action::None;
    int after = 1;       // the chosen macro: the n-th (from 1) of those that hold `marker`
    std::string marker;  // empty: every macro counts
    bool repeat = false; // also every later macro that holds `marker`
};

enum class Fault {
    None,
    Refuse,
    Stall,
    CloseMidReply,
    Drip,
    Garbage,
    HugeReply,
    WrongGame,
    Busy,
    CutShort,
    NulPadding,
    RefuseInfo,
    ExitDuringRequest,
};

struct Options {
    int game = 0;
    int port = 0;
    bool scanPorts = true; // the first free port of 20101 to 20110, unless a port was given
    std::string world = "World 1";
    std::string build;
    int infoGame = 0; // 0: the game served
    bool wine = false;
    int creatures = 3;
    int seed = 1;
    int startTick = 5000;
    int tickMs = 100;
    bool paused = false;
    bool pauseIgnored = false;
    bool noSelection = false;
    int largeLobe = 0;
    int brainNeurons = 0;
    int objects = 3;
    std::string tickAt;
    int tickAtNth = 0;
    std::string firstName;
    int extraDendrites = 0;
    int chemicalSkew = 0;
    std::string refuseMarker;
    WorldFault worldFault;
    Fault fault = Fault::None;
    int dripMs = 20;
    C1Options c1;
};

// The build a served game reports through vrsn: the --classic-build number, else the game's default.
int BuildNumber(const Options& options);

// True when the command line asks for the CAOS socket mode (it holds --classic).
bool Requested(int argc, char** argv);
// False with a message for an unknown option or a bad value.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);

// Serves until SIGTERM or SIGINT; prints "quorlin-standin ready pid=P port=N game=Creatures G" when ready.
int Main(int argc, char** argv);

} // namespace Standin::Classic
