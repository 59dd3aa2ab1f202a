// "Export event log as CSV..." of the running program, on the event log it recorded from the stand-in
// game: for Creatures 2 over its socket and for Docking Station with the monitor, the file read back
// holds the identity and counter rows, the header and one well-formed row per event the status line
// counts (and, for Creatures 2, the drive samples after a blank row); a target that cannot be written
// gives an error and leaves no file, whole or partial, behind.
#include "ui/MainWindow.h"

#include "describe/EventLogCsv.h"
#include "engine/connection/ClassicSocketSupport.h"
#include "engine/model/C2DetailsCapture.h"
#include "engine/model/C3MonitorCapture.h"
#include "session/EngineSession.h"
#include "ui/GuiTest.h"
#include "ui/mainwindow/LiveStandin.h"
#include "ui/mainwindow/RunningProgram.h"

#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using QuorlinUiTest::FindByName;

// The menu command's id, as the menu bar knows it.
constexpr int kExportEventLog = 6018;

using Row = std::vector<std::string>;

// Rows of a CSV text whose rows end with CR LF; a quoted cell may hold commas, quotes and line breaks.
// `complete` is cleared when the text does not end with a whole row.
std::vector<Row> ParseCsv(const std::string& text, bool& complete) {
    std::vector<Row> rows;
    Row row;
    std::string cell;
    bool quoted = false;
    std::size_t i = 0;
    complete = true;
    while (i < text.size()) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                i += 2;
                continue;
            }
            if (c == '"')
                quoted = false;
            else
                cell += c;
            ++i;
            continue;
        }
        if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row.push_back(cell);
            cell.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            row.push_back(cell);
            cell.clear();
            rows.push_back(row);
            row.clear();
            ++i;
        } else {
            cell += c;
        }
        ++i;
    }
    if (quoted || !cell.empty() || !row.empty())
        complete = false;
    return rows;
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The value of "name=value" in a fields cell, whose pairs are joined with "; ".
std::string FieldValue(const std::string& fields, const std::string& name) {
    const std::string key = name + "=";
    std::size_t at = fields.rfind(key, 0) == 0 ? 0 : fields.find("; " + key);
    if (at == std::string::npos)
        return "(none)";
    at += at == 0 ? key.size() : key.size() + 2;
    return fields.substr(at, fields.find("; ", at) - at);
}

class EventLogExportFromTheStandin : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
        std::string pattern = (fs::temp_directory_path() / "quorlin-export-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    void Prompts() {
        program.Frame()->SetEventLogPrompts(
            {[this](wxWindow*, const wxString&) { return chosen; },
             [this](wxWindow*, const wxString& message, const wxString& title) {
                 errors.push_back(title + ": " + message);
             }});
    }
    wxString Status() const {
        auto* bar = dynamic_cast<wxStatusBar*>(FindByName(program.Frame(), "status_line"));
        return bar != nullptr ? bar->GetStatusText(0) : wxString("(no status line)");
    }
    // Chooses the menu item as the user does, on the snapshot the window shows now.
    void Export(const fs::path& path) {
        chosen = wxString(path.string());
        ASSERT_TRUE(program.Frame()->GetMenuBar()->IsEnabled(kExportEventLog)) << "the export item is off";
        wxCommandEvent event(wxEVT_MENU, kExportEventLog);
        event.SetEventObject(program.Frame());
        program.Frame()->ProcessWindowEvent(event);
        QuorlinUiTest::Pump(1);
    }
    // The number of events the status line says the file holds.
    long ExportedCount(const fs::path& path) const {
        const wxString status = Status();
        const wxString suffix = " events to " + path.string();
        long count = -1;
        if (!status.StartsWith("Exported ") || !status.EndsWith(suffix) ||
            !status.Mid(9, status.length() - 9 - suffix.length()).ToLong(&count))
            ADD_FAILURE() << "status after the export: " << status;
        return count;
    }
    // With the game paused and its last reading taken, the window's snapshot and the session's newest
    // hold the same log: the file is the export of that log, byte for byte.
    void ExpectTheExportOfThePausedLog(bool classic) {
        ASSERT_EQ(live.Ask("dbg: paws"), "");
        program.RunFor(1500);
        const auto latest = program.Session()->Latest();
        ASSERT_TRUE(latest);
        const fs::path path = folder / "paused.csv";
        Export(path);
        std::ostringstream expected;
        ASSERT_TRUE(classic ? Describe::ExportC2EventsCsv(expected, *latest)
                            : Describe::ExportC3EventsCsv(expected, *latest));
        EXPECT_EQ(Read(path), expected.str());
        fs::remove(path);
        ASSERT_EQ(live.Ask("dbg: play"), "");
    }
    // The unwritable targets: a folder that cannot be made (below a plain file), and a folder where the
    // file should go.
    void ExpectUnwritableTargetsRefused() {
        const std::size_t before = errors.size();
        std::ofstream(folder / "plain") << "x";
        Export(folder / "plain" / "log.csv");
        ASSERT_EQ(errors.size(), before + 1) << "a folder that cannot be made gave no error";
        EXPECT_TRUE(errors.back().StartsWith("Export failed: Could not save the event log."))
            << errors.back();
        fs::create_directory(folder / "taken.csv");
        Export(folder / "taken.csv");
        ASSERT_EQ(errors.size(), before + 2) << "a folder in the file's place gave no error";
        EXPECT_TRUE(fs::is_directory(folder / "taken.csv"));
        EXPECT_TRUE(fs::is_empty(folder / "taken.csv"));
        EXPECT_EQ(Read(folder / "plain"), "x");
        // No half-written file anywhere: only what was there before.
        std::set<std::string> left;
        for (const auto& entry : fs::directory_iterator(folder))
            left.insert(entry.path().filename().string());
        EXPECT_EQ(left, (std::set<std::string>{"log.csv", "plain", "taken.csv"}));
    }

    QuorlinUiTest::LiveStandin live;
    QuorlinUiTest::RunningProgram& program = live.Program();
    fs::path folder;
    std::optional<wxString> chosen;
    std::vector<wxString> errors;
};

TEST_F(EventLogExportFromTheStandin, CreaturesTwo) {
    ASSERT_TRUE(live.Start(QuorlinUiTest::LiveGame::C2, {"--classic-build", "46", "--classic-tick-ms", "20"}))
        << live.Error();
    Prompts();
    ASSERT_TRUE(program.RunUntil([&] {
        const auto latest = program.Session()->Latest();
        return latest && latest->creatureRecord && latest->classicDetails &&
               latest->classicDetails->events.size() >= 12 &&
               latest->classicDetails->driveSamples.size() >= 2;
    })) << "the log never filled";
    program.RunFor(200); // the window takes the newest reading

    const fs::path path = folder / "log.csv";
    Export(path);
    EXPECT_TRUE(errors.empty()) << errors.front();
    const long count = ExportedCount(path);
    bool complete = false;
    const std::vector<Row> rows = ParseCsv(Read(path), complete);
    EXPECT_TRUE(complete) << "the file ends inside a row";
    ASSERT_GE(rows.size(), 5u + static_cast<std::size_t>(std::max(count, 0L)));

    ASSERT_EQ(rows[0].size(), 12u);
    EXPECT_EQ(rows[0][0], "creature");
    EXPECT_FALSE(rows[0][1].empty()) << "the creature's name";
    EXPECT_EQ((Row{rows[0][2], rows[0][4], rows[0][6], rows[0][8], rows[0][10]}),
              (Row{"moniker", "unid", "world", "biotick", "stik"}));
    ASSERT_EQ(rows[1].size(), 8u);
    EXPECT_EQ((Row{rows[1][0], rows[1][2], rows[1][4], rows[1][6]}),
              (Row{"lost_events", "discarded_events", "rejected_records", "recording_gap"}));
    EXPECT_EQ(rows[2], (Row{"biotick", "sequence", "type", "summary", "fields", "raw_record"}));

    // One row per event, in (BioTick, sequence) order, each naming itself in its fields.
    ASSERT_GE(count, 12);
    std::pair<unsigned long, unsigned long> previous{0, 0};
    std::set<std::string> types;
    for (long i = 0; i < count; ++i) {
        const Row& row = rows[3 + static_cast<std::size_t>(i)];
        ASSERT_EQ(row.size(), 6u) << "event row " << i;
        const std::pair<unsigned long, unsigned long> at{std::stoul(row[0]), std::stoul(row[1])};
        EXPECT_LE(previous, at) << "event row " << i << " out of order";
        previous = at;
        types.insert(row[2]);
        EXPECT_FALSE(row[3].empty()) << "an event without its summary";
        EXPECT_EQ(FieldValue(row[4], "Type"), row[2]);
        EXPECT_EQ(FieldValue(row[4], "Sequence"), row[1]);
        EXPECT_EQ(FieldValue(row[4], "BioTick"), row[0]);
        EXPECT_EQ(row[4].find("Raw record="), std::string::npos);
        EXPECT_FALSE(row[5].empty()) << "an event without its raw record";
    }
    EXPECT_GE(types.size(), 3u) << "events of several kinds";

    // After a blank row, the drive samples: BioTick and the 17 drives.
    const std::size_t blank = 3 + static_cast<std::size_t>(count);
    EXPECT_EQ(rows[blank], Row{""});
    ASSERT_GT(rows.size(), blank + 2);
    EXPECT_EQ(rows[blank + 1].size(), 18u);
    EXPECT_EQ(rows[blank + 1][0], "biotick");
    for (std::size_t i = blank + 2; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 18u) << "drive row " << i;
        for (std::size_t d = 1; d < 18; ++d)
            EXPECT_LE(std::stoi(rows[i][d]), 255);
    }

    ExpectTheExportOfThePausedLog(true);
    ExpectUnwritableTargetsRefused();
}

class EventLogExportFromTheC3Standin : public EventLogExportFromTheStandin,
                                       public testing::WithParamInterface<QuorlinUiTest::LiveGame> {};

TEST_P(EventLogExportFromTheC3Standin, CreaturesThree) {
    ASSERT_TRUE(live.Start(GetParam())) << live.Error();
    Prompts();
    ASSERT_TRUE(program.RunUntil([&] {
        const auto latest = program.Session()->Latest();
        return latest && latest->monitorCapture && latest->monitorCapture->events.size() >= 20;
    })) << "the monitor log never filled";
    program.RunFor(200);

    const fs::path path = folder / "log.csv";
    Export(path);
    EXPECT_TRUE(errors.empty()) << errors.front();
    const long count = ExportedCount(path);
    bool complete = false;
    const std::vector<Row> rows = ParseCsv(Read(path), complete);
    EXPECT_TRUE(complete) << "the file ends inside a row";
    ASSERT_GE(count, 20);
    ASSERT_EQ(rows.size(), 3u + static_cast<std::size_t>(count));

    ASSERT_EQ(rows[0].size(), 10u);
    EXPECT_EQ((Row{rows[0][0], rows[0][2], rows[0][4], rows[0][6], rows[0][8]}),
              (Row{"creature", "moniker", "unid", "world", "game"}));
    EXPECT_FALSE(rows[0][1].empty()) << "the creature's name";
    EXPECT_FALSE(rows[0][3].empty()) << "the creature's moniker";
    ASSERT_EQ(rows[1].size(), 8u);
    EXPECT_EQ((Row{rows[1][0], rows[1][2], rows[1][4], rows[1][6]}),
              (Row{"lost_events", "trimmed_events", "rejected_records", "restarted_sessions"}));
    EXPECT_EQ(rows[2],
              (Row{"world_tick", "engine_tick", "session", "sequence", "type", "summary", "fields"}));

    const std::set<std::string> codes = {"STIM", "DECN", "ATTN", "INVL", "LIFE", "AGED",
                                         "INST", "KNOW", "CHEM", "DRIV", "RWRD"};
    std::set<std::string> types;
    for (std::size_t i = 3; i < rows.size(); ++i) {
        const Row& row = rows[i];
        ASSERT_EQ(row.size(), 7u) << "event row " << i;
        for (std::size_t c = 0; c < 4; ++c)
            EXPECT_NO_THROW((void)std::stoul(row[c])) << "event row " << i << " cell " << c;
        EXPECT_EQ(codes.count(row[4]), 1u) << row[4];
        types.insert(row[4]);
        EXPECT_FALSE(row[5].empty()) << "an event without its summary";
        EXPECT_NE(row[6].find('='), std::string::npos) << "an event without its fields";
    }
    EXPECT_GE(types.size(), 5u) << "events of several kinds";

    ExpectTheExportOfThePausedLog(false);
    ExpectUnwritableTargetsRefused();
}

INSTANTIATE_TEST_SUITE_P(Transports, EventLogExportFromTheC3Standin,
                         testing::Values(QuorlinUiTest::LiveGame::C3SharedMemory,
                                         QuorlinUiTest::LiveGame::C3Tcp),
                         QuorlinUiTest::LiveGameName);

} // namespace
