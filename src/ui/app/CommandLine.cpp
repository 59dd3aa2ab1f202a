/*
 * Turns the stored settings and the command-line options into the first connection target.
 * ParseArguments, for a plain list of arguments, and TakeInitialTarget, for a parser that has
 * already run, both end in BuildInitialTarget, which holds the rules and touches neither the
 * parser nor the configuration. An unusable stored port is dropped without a message, while a bad
 * option ends in an error text. SaveEngineTarget writes the keys that ReadStoredEngineSettings
 * looks at first on the next start.
 */
#include "ui/app/CommandLine.h"

#include <wx/log.h>
#include <wx/msgout.h>

#include <limits>

namespace CommandLine {

namespace {

constexpr long long kMinPort = 1;
constexpr long long kMaxPort = 65535;

bool IsPort(long long value) {
    return value >= kMinPort && value <= kMaxPort;
}

// Copies by length, so a zero character inside the text does not cut it short.
std::string Utf8(const wxString& text) {
    const wxScopedCharBuffer bytes = text.utf8_str();
    return std::string(bytes.data(), bytes.length());
}

wxString FromUtf8(const std::string& text) {
    return wxString::FromUTF8(text.data(), text.size());
}

// The configuration reads integers as long, so the build stops on a platform where long is
// narrower than 64 bits. The fallback is returned when Read reports no value.
long long ReadInteger(const wxConfigBase& config, const wxString& key, long long fallback) {
    static_assert(sizeof(long) == sizeof(long long), "settings integers are read in 64 bits");
    long value = 0;
    return config.Read(key, &value) ? value : fallback;
}

// Collects what the command-line parser says instead of printing it, so the caller decides where it goes.
class CapturedOutput : public wxMessageOutput {
public:
    // Appends, so that several messages from one parse are all kept.
    void Output(const wxString& text) override { text_ += text; }
    const wxString& Text() const { return text_; }

private:
    wxString text_;
};

} // namespace

StoredEngineSettings ReadStoredEngineSettings(const wxConfigBase& config) {
    StoredEngineSettings stored;
    bool c2Socket = false;
    // Read first because the older key's value is the default for Engine/ClassicSocket on the next
    // line.
    config.Read("Engine/C2Socket", &c2Socket, false);
    config.Read("Engine/ClassicSocket", &stored.classicSocket, c2Socket);
    // The older key counts only when the newer one is absent: with no ClassicPort and a C2Port of
    // 5000 the result is 5000. A stored ClassicPort of 0 still wins, so a target saved without a
    // port does not bring the old port back.
    stored.classicPort = ReadInteger(config, "Engine/ClassicPort", ReadInteger(config, "Engine/C2Port", 0));
    stored.c3Port = ReadInteger(config, "Engine/C3Port", 0);
    config.Read("Engine/C3GameName", &stored.c3GameName, wxString());
    config.Read("Engine/C3Path", &stored.c3Path, wxString());
    return stored;
}

void SaveEngineTarget(wxConfigBase& config, const StartTarget& target) {
    config.Write("Engine/ClassicSocket", target.socket);
    // Zero means no port: IsPort refuses it at the next start, which leaves classicPort empty.
    config.Write("Engine/ClassicPort", static_cast<long>(target.classicPort.value_or(0)));
    config.Write("Engine/C3Port", static_cast<long>(target.c3Instance ? target.c3Instance->port : 0));
    // An empty game name is what tells BuildInitialTarget that no instance was saved.
    config.Write("Engine/C3GameName", target.c3Instance ? FromUtf8(target.c3Instance->gameName) : wxString());
    config.Write("Engine/C3Path", target.c3Instance ? FromUtf8(target.c3Instance->path) : wxString());
}

void DeclareOptions(wxCmdLineParser& parser) {
    parser.AddLongOption("game", "Game to inspect: c1, c2 or c3", wxCMD_LINE_VAL_STRING);
    parser.AddLongSwitch("socket", "Use the Creatures 1 or 2 CAOS socket, including on Windows");
    parser.AddLongSwitch("c2-socket", "Same as --socket");
    parser.AddLongOption("port", "Connect to Creatures 1 or 2 on this port", wxCMD_LINE_VAL_NUMBER);
}

Options ReadOptions(const wxCmdLineParser& parser) {
    Options options;
    if (wxString game; parser.Found("game", &game))
        options.game = game;
    options.socket = parser.Found("socket");
    options.c2Socket = parser.Found("c2-socket");
    // An absent option stays empty, which keeps it apart from --port 0, an error in
    // BuildInitialTarget.
    if (long port = 0; parser.Found("port", &port))
        options.port = port;
    return options;
}

// The stored values are laid down first and the options then override them. `ok` starts as false
// and is set only at the end, so each early return is a failure and its target is not to be used.
Outcome BuildInitialTarget(const Options& options, const StoredEngineSettings& stored) {
    Outcome outcome;
    StartTarget& target = outcome.target;
    target.game = TargetGame::Creatures3;
    target.socket = stored.classicSocket;
    if (IsPort(stored.classicPort))
        target.classicPort = static_cast<int>(stored.classicPort);
    if (!stored.c3GameName.empty()) {
        // The instance's port is checked by the connection layer when it is used; only a value that does
        // not fit in 32 bits is dropped here, so that it cannot turn into some other port.
        const bool fits = stored.c3Port >= std::numeric_limits<int>::min() &&
                          stored.c3Port <= std::numeric_limits<int>::max();
        // A stored port of 4294972296, for example, has 5000 in its low 32 bits; it becomes 0
        // here.
        target.c3Instance = CreatureConnection::C3Instance{fits ? static_cast<int>(stored.c3Port) : 0,
                                                           Utf8(stored.c3GameName), Utf8(stored.c3Path)};
    }

    if (options.game) {
        // The second argument makes the comparison ignore case, so C1 is accepted like c1.
        if (options.game->IsSameAs("c1", false)) {
            target.game = TargetGame::Creatures1;
        } else if (options.game->IsSameAs("c2", false)) {
            target.game = TargetGame::Creatures2;
        } else if (options.game->IsSameAs("c3", false)) {
            target.game = TargetGame::Creatures3;
        } else {
            outcome.error = "--game must be c1, c2 or c3";
            return outcome;
        }
    }
    const bool socketRequested = options.socket || options.c2Socket;
    // Any option, even --game alone, names a wish that discovery must not replace.
    outcome.autoDiscovery = !options.game && !options.port && !socketRequested;
    if (options.port || socketRequested) {
        // Socket options without --game mean Creatures 2, as the default Creatures 3 does not take
        // them. So --port 5000 alone gives Creatures 2 over the socket on port 5000, while --game
        // c3 --port 5000 is refused.
        if (!options.game) {
            target.game = TargetGame::Creatures2;
        } else if (target.game == TargetGame::Creatures3) {
            outcome.error = "The --socket and --port options are available for Creatures 1 and 2 only.";
            return outcome;
        }
        target.socket = true;
    }
    if (options.port) {
        // Checked while still 64 bits wide, so the cast to int below cannot change the number.
        if (!IsPort(*options.port)) {
            outcome.error = "--port must be between 1 and 65535";
            return outcome;
        }
        target.classicPort = static_cast<int>(*options.port);
    }
    outcome.ok = true;
    return outcome;
}

Outcome ParseArguments(const std::vector<wxString>& arguments, const StoredEngineSettings& stored) {
    // The first element fills the place of the program name, which the parser does not treat as an
    // argument. All strings are stored before pointers to them are taken, because a growing vector
    // would move them.
    std::vector<std::wstring> storage{L"quorlin"};
    for (const wxString& argument : arguments)
        storage.push_back(argument.ToStdWstring());
    std::vector<wchar_t*> argv;
    for (std::wstring& argument : storage)
        argv.push_back(argument.data());
    // The closing null pointer is not part of the count, which comes from `storage`.
    argv.push_back(nullptr);
    wxCmdLineParser parser;
    parser.SetCmdLine(static_cast<int>(storage.size()), argv.data());
    DeclareOptions(parser);

    CapturedOutput captured;
    // `captured` is a local object, so the previous output has to be back in place before this
    // function returns. Parse(false) keeps the usage text out of the message.
    wxMessageOutput* previous = wxMessageOutput::Set(&captured);
    const int parsed = parser.Parse(false);
    wxMessageOutput::Set(previous);
    if (parsed != 0) {
        Outcome outcome;
        outcome.error = captured.Text();
        outcome.error.Trim();
        return outcome;
    }
    return BuildInitialTarget(ReadOptions(parser), stored);
}

bool TakeInitialTarget(const wxCmdLineParser& parser, const wxConfigBase& config, StartTarget& target,
                       bool& autoDiscovery) {
    const Outcome outcome = BuildInitialTarget(ReadOptions(parser), ReadStoredEngineSettings(config));
    // On failure the caller's target and discovery flag stay as they were.
    if (!outcome.ok) {
        wxLogError("%s", outcome.error);
        return false;
    }
    target = outcome.target;
    autoDiscovery = outcome.autoDiscovery;
    return true;
}

} // namespace CommandLine
