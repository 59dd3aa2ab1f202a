/*
 * Checks how stored engine settings and command-line arguments combine into the target the program
 * starts with. A case travels as a settings file through OpenPreferencesFile and
 * ReadStoredEngineSettings into ParseArguments, whose outcome holds either an error or a target.
 * Separate tests cover arguments the parser cannot read, the route through TakeInitialTarget and
 * the log, and a target saved and read back.
 */
#include "ui/app/CommandLine.h"

#include "engine/connection/ConnectionPlan.h"
#include "ui/app/Settings.h"

#include "ui/app/SettingsTestSupport.h"

#include <wx/log.h>

namespace {

using CommandLine::StartTarget;

// The stored settings of a case, as lines of the settings file's [Engine] group.
struct TargetCase {
    // Printed on failure and turned into the test's name suffix, so names must stay distinct once
    // punctuation becomes underscores.
    const char* name;
    std::vector<wxString> arguments;
    const char* engineSettings;
    // Expected result; an empty error means start-up goes on.
    const char* error;
    // The number of a TargetGame value: the cases expect 0 for c3, 1 for c2 and 2 for c1.
    int game;
    bool socket;
    // Empty when no usable port was stored or given, even if socket is true.
    std::optional<int> classicPort;
    // True in the cases without arguments and false in those with any, so even --socket alone
    // turns it off.
    bool autoDiscovery;
    // Present in the cases that store a C3GameName, even when another game is chosen.
    std::optional<CreatureConnection::C3Instance> c3Instance;
};

// GoogleTest prints a failing parameter with this; otherwise it would dump the struct's bytes.
std::ostream& operator<<(std::ostream& out, const TargetCase& c) {
    return out << c.name;
}

// WithParamInterface adds the parameter alone, as TemporaryHome already brings the test base
// class.
class InitialTargetTest : public SettingsTest::TemporaryHome,
                          public testing::WithParamInterface<TargetCase> {};

TEST_P(InitialTargetTest, SettingsGiveTheDefaultsAndTheCommandLineOverridesThem) {
    const TargetCase& c = GetParam();
    SettingsTest::WriteBytes(PreferencesFile(), std::string("[Engine]\n") + c.engineSettings);
    auto config = Settings::OpenPreferencesFile(PreferencesFile().string());
    const CommandLine::Outcome outcome =
        CommandLine::ParseArguments(c.arguments, CommandLine::ReadStoredEngineSettings(*config));
    // A refused case has no target worth comparing, and its remaining fields were left out of the
    // table.
    if (*c.error != '\0') {
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.error, c.error);
        return;
    }
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(outcome.target.game, static_cast<TargetGame>(c.game));
    EXPECT_EQ(outcome.target.socket, c.socket);
    EXPECT_EQ(outcome.target.classicPort, c.classicPort);
    EXPECT_EQ(outcome.target.c3Instance, c.c3Instance);
    EXPECT_EQ(outcome.autoDiscovery, c.autoDiscovery);
    // An accepted target must also be buildable, including those whose instance port is -5 or 0.
    EXPECT_NO_THROW(CreatureConnection::BuildEngineTarget(outcome.target, 0));
}

// The same instance as a value and as stored lines; change both together.
const CreatureConnection::C3Instance kStoredInstance{20001, "Docking Station", "/games/ds"};
constexpr const char* kInstanceSettings = "C3Port=20001\nC3GameName=Docking Station\nC3Path=/games/ds\n";

// Stored classic ports that do not fit are dropped quietly, while the same fault in --port ends
// the start with an error. 4294972296 is 4294967296 + 5000 and would pass as port 5000 if cut to
// 32 bits; 4294987297 would likewise pass as 20001. ClassicPort wins over the older C2Port by
// being present: ClassicPort=0 hides C2Port=4000. --port or --socket without --game selects game
// 1, and --port implies the socket.
INSTANTIATE_TEST_SUITE_P(
    Cases, InitialTargetTest,
    testing::Values(
        TargetCase{"nothing", {}, "", "", 0, false, std::nullopt, true, std::nullopt},
        TargetCase{"stored classic socket",
                   {},
                   "ClassicSocket=1\nClassicPort=20001\n",
                   "",
                   0,
                   true,
                   20001,
                   true,
                   std::nullopt},
        TargetCase{"game c1", {"--game", "c1"}, "", "", 2, false, std::nullopt, false, std::nullopt},
        TargetCase{"game C1 in capitals", {"--game=C1"}, "", "", 2, false, std::nullopt, false, std::nullopt},
        TargetCase{"game C2 with socket",
                   {"--game", "C2", "--socket"},
                   "",
                   "",
                   1,
                   true,
                   std::nullopt,
                   false,
                   std::nullopt},
        TargetCase{"port alone", {"--port", "5000"}, "", "", 1, true, 5000, false, std::nullopt},
        TargetCase{"port replaces the stored one",
                   {"--port=5000"},
                   "ClassicPort=4000\n",
                   "",
                   1,
                   true,
                   5000,
                   false,
                   std::nullopt},
        TargetCase{"c2-socket with the older stored port",
                   {"--c2-socket"},
                   "C2Port=4000\n",
                   "",
                   1,
                   true,
                   4000,
                   false,
                   std::nullopt},
        TargetCase{"socket alone without a stored port",
                   {"--socket"},
                   "",
                   "",
                   1,
                   true,
                   std::nullopt,
                   false,
                   std::nullopt},
        TargetCase{"newer stored names win",
                   {"--socket"},
                   "C2Socket=0\nC2Port=4000\nClassicPort=4001\n",
                   "",
                   1,
                   true,
                   4001,
                   false,
                   std::nullopt},
        TargetCase{"older socket name as default",
                   {},
                   "C2Socket=1\n",
                   "",
                   0,
                   true,
                   std::nullopt,
                   true,
                   std::nullopt},
        TargetCase{"stored port 0 gives no port",
                   {},
                   "ClassicPort=0\nC2Port=4000\n",
                   "",
                   0,
                   false,
                   std::nullopt,
                   true,
                   std::nullopt},
        TargetCase{"stored port beyond 32 bits is refused",
                   {},
                   "ClassicPort=4294972296\n",
                   "",
                   0,
                   false,
                   std::nullopt,
                   true,
                   std::nullopt},
        TargetCase{"stored port 65536 is ignored",
                   {"--game", "c2"},
                   "ClassicPort=65536\n",
                   "",
                   1,
                   false,
                   std::nullopt,
                   false,
                   std::nullopt},
        TargetCase{"game c3 keeps the stored instance",
                   {"--game", "c3"},
                   kInstanceSettings,
                   "",
                   0,
                   false,
                   std::nullopt,
                   false,
                   kStoredInstance},
        TargetCase{"instance with every option",
                   {"--game", "c1", "--port", "7"},
                   kInstanceSettings,
                   "",
                   2,
                   true,
                   7,
                   false,
                   kStoredInstance},
        TargetCase{"no instance without a game name",
                   {},
                   "C3Port=20001\nC3Path=/games/ds\n",
                   "",
                   0,
                   false,
                   std::nullopt,
                   true,
                   std::nullopt},
        TargetCase{"instance port passed on unchecked",
                   {},
                   "C3Port=-5\nC3GameName=Creatures 3\n",
                   "",
                   0,
                   false,
                   std::nullopt,
                   true,
                   CreatureConnection::C3Instance{-5, "Creatures 3", ""}},
        TargetCase{"instance port beyond 32 bits becomes 0",
                   {},
                   "C3Port=4294987297\nC3GameName=Creatures 3\n",
                   "",
                   0,
                   false,
                   std::nullopt,
                   true,
                   CreatureConnection::C3Instance{0, "Creatures 3", ""}},
        TargetCase{"non-ASCII instance texts travel as UTF-8",
                   {},
                   "C3GameName=Cr\xC3\xA9"
                   "atures\nC3Path=/h/\xE2\x98\x83\n",
                   "",
                   0,
                   false,
                   std::nullopt,
                   true,
                   CreatureConnection::C3Instance{0,
                                                  "Cr\xC3\xA9"
                                                  "atures",
                                                  "/h/\xE2\x98\x83"}},
        TargetCase{"unknown game", {"--game", "c4"}, "", "--game must be c1, c2 or c3"},
        TargetCase{"empty game", {"--game="}, "", "--game must be c1, c2 or c3"},
        TargetCase{"c3 with port",
                   {"--game", "c3", "--port", "5000"},
                   "",
                   "The --socket and --port options are available for Creatures 1 and 2 only."},
        TargetCase{"c3 with socket",
                   {"--game", "C3", "--c2-socket"},
                   "",
                   "The --socket and --port options are available for Creatures 1 and 2 only."},
        TargetCase{"port 0", {"--port", "0"}, "", "--port must be between 1 and 65535"},
        TargetCase{"port 65536", {"--port", "65536"}, "", "--port must be between 1 and 65535"},
        TargetCase{"port 70000", {"--port", "70000"}, "", "--port must be between 1 and 65535"},
        TargetCase{"negative port", {"--port=-1"}, "", "--port must be between 1 and 65535"},
        TargetCase{"port that wraps to 5000 in 32 bits",
                   {"--port", "4294972296"},
                   "",
                   "--port must be between 1 and 65535"}),
    [](const testing::TestParamInfo<TargetCase>& info) {
        // GoogleTest refuses spaces and hyphens in names, so "game C2 with socket" becomes
        // game_C2_with_socket. The cast matters because isalnum is undefined for negative values,
        // which a plain char can hold.
        std::string name;
        for (const char* p = info.param.name; *p != '\0'; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// These fail while being read, unlike 70000, which reads as a number and then fails the range
// check. The last number is too large even for 64 bits.
TEST(CommandLineParserTest, ParserRejectsWhatItCannotReadBeforeTheTargetIsBuilt) {
    for (const std::vector<wxString>& arguments :
         {std::vector<wxString>{"--port", "abc"}, std::vector<wxString>{"--port"},
          std::vector<wxString>{"--game"}, std::vector<wxString>{"--colour"},
          std::vector<wxString>{"-p", "5000"}, std::vector<wxString>{"--port", "99999999999999999999999"}}) {
        const CommandLine::Outcome outcome = CommandLine::ParseArguments(arguments, {});
        EXPECT_FALSE(outcome.ok) << arguments[0];
        EXPECT_FALSE(outcome.error.empty()) << arguments[0];
    }
}

TEST(CommandLineParserTest, TakeInitialTargetLogsTheReasonAtErrorLevel) {
    struct Collector : wxLog {
        // Other levels are dropped, so a reason logged as a warning would leave errors empty and
        // fail the comparison.
        void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override {
            if (level == wxLOG_Error)
                errors += text;
        }
        wxString errors;
    };
    Collector collector;
    // SetActiveTarget hands back the earlier target, which has to return before the local
    // collector is destroyed.
    wxLog* previous = wxLog::SetActiveTarget(&collector);
    wxCmdLineParser parser;
    const wchar_t* argv[] = {L"quorlin", L"--port", L"70000", nullptr};
    // The count covers the program name and two arguments, not the closing null. SetCmdLine takes
    // non-const pointers, hence the cast.
    parser.SetCmdLine(3, const_cast<wchar_t**>(argv));
    CommandLine::DeclareOptions(parser);
    // 0 means the syntax was accepted, so the refusal below comes from TakeInitialTarget's own
    // check; false keeps the usage message from being shown.
    ASSERT_EQ(parser.Parse(false), 0);
    // Without file names this configuration lives in memory and brings no stored settings.
    wxFileConfig config(wxEmptyString, wxEmptyString, wxEmptyString, wxEmptyString,
                        wxCONFIG_USE_RELATIVE_PATH);
    CommandLine::StartTarget target;
    // 9 is none of the game numbers used in the cases, so a target written in spite of the refusal
    // would show.
    target.game = static_cast<TargetGame>(9);
    bool autoDiscovery = true;
    EXPECT_FALSE(CommandLine::TakeInitialTarget(parser, config, target, autoDiscovery));
    wxLog::FlushActive();
    wxLog::SetActiveTarget(previous);
    EXPECT_EQ(collector.errors, "--port must be between 1 and 65535");
    EXPECT_EQ(target.game, static_cast<TargetGame>(9));
}

class SaveEngineTargetTest : public SettingsTest::TemporaryHome {};

// The game is not among the saved settings: Creatures2 goes in, but the next start without
// arguments gets Creatures3, the default. The socket, port and instance survive.
TEST_F(SaveEngineTargetTest, TargetSavedAtExitIsTheNextStartsDefault) {
    StartTarget target;
    target.game = TargetGame::Creatures2;
    target.socket = true;
    target.classicPort = 20101;
    // The literal is split because a hex escape takes in all hex digits that follow: unsplit, \xA9
    // would swallow the a of atures.
    target.c3Instance = CreatureConnection::C3Instance{20002,
                                                       "Cr\xC3\xA9"
                                                       "atures 3",
                                                       "/games/c3"};
    {
        // Destroying the configuration at the end of this block writes it out before it is opened
        // again.
        auto config = Settings::OpenPreferencesFile(PreferencesFile().string());
        CommandLine::SaveEngineTarget(*config, target);
    }
    auto config = Settings::OpenPreferencesFile(PreferencesFile().string());
    const CommandLine::Outcome outcome =
        CommandLine::ParseArguments({}, CommandLine::ReadStoredEngineSettings(*config));
    ASSERT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.target.game, TargetGame::Creatures3);
    EXPECT_TRUE(outcome.target.socket);
    EXPECT_EQ(outcome.target.classicPort, 20101);
    EXPECT_EQ(outcome.target.c3Instance, target.c3Instance);
    EXPECT_FALSE(config->HasEntry("Engine/C2Socket"));
    EXPECT_FALSE(config->HasEntry("Engine/C2Port"));
}

// A missing port and instance are written as zeros and empty texts, which read back as missing:
// port 0 gives no port and an instance without a game name gives none.
TEST_F(SaveEngineTargetTest, TargetWithoutPortOrInstanceSavesZerosAndEmptyTexts) {
    {
        auto config = Settings::OpenPreferencesFile(PreferencesFile().string());
        CommandLine::SaveEngineTarget(*config, StartTarget{});
    }
    EXPECT_EQ(SettingsTest::ReadBytes(PreferencesFile()),
              "[Engine]\nClassicSocket=0\nClassicPort=0\nC3Port=0\nC3GameName=\nC3Path=\n");
}

} // namespace
