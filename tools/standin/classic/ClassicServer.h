#pragma once
// The stand-in's Creatures 1 or 2 CAOS socket: an SFC-CAOS/1 server for one game on one port, with its
// own command line (it runs instead of the engine transports when --classic is given).
//   --classic N              serve Creatures N (1 or 2)
//   --classic-port N         port to listen on (default 0: a free one)
//   --classic-world NAME     the world INFO names (default "World 1")
//   --classic-build TEXT     the build INFO names (default "45" for Creatures 2, "6" for Creatures 1)
//   --classic-info-game N    the game number INFO claims (default: the game served)
//   --classic-fault NAME     misbehave (below)
//   --classic-drip-ms N      pause between the bytes of a dripped reply (default 20)
//   --game NAME              accepted and ignored, so that the usual test launcher can start this mode
// Faults: refuse (close every connection at once), stall (read the request, never answer),
// close-mid-reply (EXEC: send half the reply, then reset), drip (one byte at a time), garbage (answer in
// another protocol), huge-reply (EXEC: a body of more than 64 MiB), wronggame (EXEC: always WRONGGAME with
// the other game), busy (EXEC: status BUSY with an empty body), cut-short (EXEC: a length one more than the
// body),
// nul-padding (EXEC: three NUL bytes after the output), refuse-info (INFO: FAIL "busy"),
// exit-during-request (EXEC: the process ends without answering).

#include <string>

namespace Standin::Classic {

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
    std::string world = "World 1";
    std::string build;
    int infoGame = 0; // 0: the game served
    Fault fault = Fault::None;
    int dripMs = 20;
};

// True when the command line asks for the CAOS socket mode (it holds --classic).
bool Requested(int argc, char** argv);
// False with a message for an unknown option or a bad value.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);

struct ScriptOutcome {
    bool ok = true;     // false: the game reports the script as failed, `output` is its error text
    std::string output; // what the script wrote
};

// Runs a script in the Creatures 1 and 2 dialect: "dde: puts [text]" and "dde: putv number", in any
// number and order; anything else fails as in the game.
ScriptOutcome RunClassicScript(const std::string& script);

// Serves until SIGTERM or SIGINT; prints "quorlin-standin ready pid=P port=N game=Creatures G" when ready.
int Main(int argc, char** argv);

} // namespace Standin::Classic
