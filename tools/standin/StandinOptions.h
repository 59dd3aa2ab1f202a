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
// Faults: refuse (TCP: reset the connection at once), stall (read the request, never answer),
// close-mid-reply (TCP: send half the reply, then reset), drip (TCP: one byte at a time), read-until-eof
// (TCP: read the request until the client's end of stream), bad-magic, bad-capacity (capacity field beyond
// the mapping), bad-length (reply length beyond the capacity), huge-reply (TCP: more than 64 MiB; shared
// memory: a length of 0xFFFFFFFF), exit-during-request, no-nul (shared memory: no NUL after the reply).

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
};

// False with a message for an unknown option or a bad value.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);

} // namespace Standin
