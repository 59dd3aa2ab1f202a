#pragma once
// The first connection target: the settings saved at the last exit give the defaults, the command line
// overrides them. The rules are plain functions over the parsed options and the stored values, so they
// can be checked without a running application.

#include "engine/model/EngineTarget.h"

#include <wx/cmdline.h>
#include <wx/confbase.h>
#include <wx/string.h>

#include <optional>
#include <string>
#include <vector>

namespace CommandLine {

// The connection target that start-up decides.
using StartTarget = CreatureConnection::EngineTarget;

// The engine settings as stored, before any checking. Integers stay 64-bit here so that a value beyond
// 32 bits is refused rather than cut down to a valid-looking port.
struct StoredEngineSettings {
    bool classicSocket = false;
    long long classicPort = 0;
    long long c3Port = 0;
    wxString c3GameName;
    wxString c3Path;
};

// Engine/ClassicSocket (default Engine/C2Socket, else false), Engine/ClassicPort (default Engine/C2Port,
// else 0), Engine/C3Port (0), Engine/C3GameName and Engine/C3Path (empty).
StoredEngineSettings ReadStoredEngineSettings(const wxConfigBase& config);

// Writes the target back as the next start reads it: Engine/ClassicSocket, Engine/ClassicPort (0 without
// a port), Engine/C3Port, Engine/C3GameName and Engine/C3Path (0 and empty texts without an instance).
// The game is not saved; the older Engine/C2Socket and Engine/C2Port are never written.
void SaveEngineTarget(wxConfigBase& config, const StartTarget& target);

// The options as given; an absent option is empty or false.
struct Options {
    std::optional<wxString> game;
    bool socket = false;
    bool c2Socket = false;
    std::optional<long long> port;
};

// Declares --game, --socket, --c2-socket and --port, in this order (long names only).
void DeclareOptions(wxCmdLineParser& parser);
// The options of a parser that has parsed a command line with the options above.
Options ReadOptions(const wxCmdLineParser& parser);

struct Outcome {
    bool ok = false;
    wxString error; // why start-up ends, when not ok
    StartTarget target;
    bool autoDiscovery = false; // look for a running game: none of the options was given
};

// The initial target from the stored settings and the options.
Outcome BuildInitialTarget(const Options& options, const StoredEngineSettings& stored);

// Parses the arguments (without the program name) with the options above and builds the target. When
// the parser itself rejects them (an unknown option, a port that is not a number), `error` holds the
// parser's message.
Outcome ParseArguments(const std::vector<wxString>& arguments, const StoredEngineSettings& stored);

// For the application's parsed-command-line hook: builds the target from the parser and the
// configuration; on failure logs the reason at error level and returns false.
bool TakeInitialTarget(const wxCmdLineParser& parser, const wxConfigBase& config, StartTarget& target,
                       bool& autoDiscovery);

} // namespace CommandLine
