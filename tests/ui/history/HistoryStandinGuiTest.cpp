// The History tab in the running program against the stand-in game, on each of the three games: the
// recorder takes a sample from each new reading, the File menu's "Export history as CSV..." writes all
// of them to the chosen file (read back here: header, one row per sample, the numbers as the file format
// gives them, the stand-in's own world and creature), and a path that cannot be written gives the error
// message and leaves no file, or no part of one, behind.
#include "ui/MainWindow.h"
#include "ui/tabs/history/HistoryPanel.h"
#include "ui/widgets/FactText.h"

#include "common/StandinProcess.h"
#include "ui/GuiTest.h"
#include "ui/mainwindow/LiveStandin.h"

#include <gtest/gtest.h>
#include <wx/button.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using QuorlinUiTest::FindByName;
using QuorlinUiTest::LiveStandin;

constexpr int kExportHistory = 6017; // File > Export history as CSV...

void Menu(wxWindow* frame, int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
}

// One CSV line into its fields: fields in double quotes may hold commas, and a doubled quote is one.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The lines of a text whose lines end in "\r\n"; false when one does not.
bool CrLfLines(const std::string& text, std::vector<std::string>& lines) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            return false;
        const std::string line = text.substr(start, end - start);
        if (line.find('\n') != std::string::npos && line.find('"') == std::string::npos)
            return false;
        lines.push_back(line);
        start = end + 2;
    }
    return true;
}

std::string Format17(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class HistoryAgainstTheStandin : public testing::TestWithParam<QuorlinUiTest::LiveGame> {};

TEST_P(HistoryAgainstTheStandin, RecordsTheReadingsAndExportsThemFromTheFileMenu) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    const int classic = QuorlinUiTest::ClassicOf(GetParam());
    LiveStandin live;
    ASSERT_TRUE(live.Start(GetParam())) << live.Error();
    live.Program().Resize(1280, 900);
    auto* history = dynamic_cast<HistoryPanel*>(FindByName(live.Frame(), "History"));
    ASSERT_NE(history, nullptr);
    auto* status = dynamic_cast<InspectorUi::FactText*>(FindByName(history, "History status"));
    auto* exportButton = dynamic_cast<wxButton*>(FindByName(history, "History export CSV"));
    ASSERT_TRUE(status && exportButton);

    // The tab records while another page is shown: several readings, several samples.
    ASSERT_TRUE(live.Program().ShowPage("Overview"));
    ASSERT_TRUE(live.Program().RunUntil([&] { return history->Recorder().Count() >= 6; }, 30))
        << "the recorder holds " << history->Recorder().Count() << " samples: " << status->GetLabel();
    ASSERT_TRUE(live.Program().ShowPage("History"));
    const std::size_t count = history->Recorder().Count();
    const wxString countText = wxString::Format("%zu / 1200 samples", count);
    EXPECT_TRUE(status->GetLabel().StartsWith(countText)) << status->GetLabel() << " for " << count;
    if (classic != 1)
        EXPECT_TRUE(status->GetLabel().StartsWith(countText + ", tick ")) << status->GetLabel();
    EXPECT_TRUE(exportButton->IsEnabled());
    // Each sample is a reading at a later tick or with new data: ticks never go back.
    const auto& samples = history->Recorder().Samples();
    for (std::size_t i = 1; i < samples.size(); ++i)
        EXPECT_GE(samples[i].world_tick, samples[i - 1].world_tick) << i;

    // File > Export history as CSV... into a folder of the test's own.
    const fs::path folder = QuorlinTest::MakeUniqueDirectory("quorlin-history-export-");
    const fs::path path = folder / "quorlin-history.csv";
    std::vector<wxString> errors;
    HistoryPanel::ExportPrompts prompts;
    fs::path chosen = path;
    prompts.choosePath = [&](wxWindow*) -> std::optional<wxString> { return wxString(chosen.string()); };
    prompts.showError = [&](wxWindow*, const wxString& message, const wxString& title) {
        errors.push_back(title + ": " + message);
    };
    history->SetExportPrompts(prompts);
    // Updates paused, so that the samples exported are the ones the test compares with.
    live.Frame()->SetUpdatesPaused(true);
    live.Program().RunFor(500);
    std::vector<HistorySample> recorded(history->Recorder().Samples().begin(),
                                        history->Recorder().Samples().end());
    Menu(live.Frame(), kExportHistory);
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(status->GetLabel(), wxString::Format("Exported %zu recorded samples.", recorded.size()));
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"quorlin-history.csv"})
        << "a temporary file was left";

    std::vector<std::string> lines;
    const std::string text = ReadFile(path);
    ASSERT_TRUE(CrLfLines(text, lines)) << "lines do not all end in CR LF";
    ASSERT_EQ(lines.size(), recorded.size() + 1) << "a header and one line per sample";
    const std::vector<std::string> header = Fields(lines[0]);
    ASSERT_EQ(header.size(), 318u);
    EXPECT_EQ(lines[0].rfind("world,moniker,agent_id,name,snapshot_sequence,world_tick,received_utc,", 0),
              0u);
    EXPECT_EQ(header[38], "drive_0");
    EXPECT_EQ(header[58], "chemical_0");
    EXPECT_EQ(header[313], "chemical_255");
    EXPECT_EQ(header[314], "game_version");
    EXPECT_EQ(header[317], "age_unit");
    const auto column = [&](const std::string& name) {
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    };

    // The world of the creature: the engine's world name; Creatures 1 and 2 may add the connection it
    // was read over before it (their creatures' identities are bound to it).
    const auto latest = live.Program().Session()->Latest();
    const std::string worldName = classic == 0 ? live.Ask("outs wnam") : latest->worldName;
    const auto isWorld = [&](const std::string& text) {
        return text == worldName ||
               (classic != 0 && text.size() > worldName.size() &&
                text.compare(text.size() - worldName.size() - 1, std::string::npos, ":" + worldName) == 0);
    };
    const std::string moniker = live.Program().Session()->Latest()->creature.moniker.utf8_string();
    const std::size_t drives = classic == 1 ? 13 : classic == 2 ? 17 : 20;
    long lastTick = -1;
    for (std::size_t row = 0; row < recorded.size(); ++row) {
        SCOPED_TRACE("row " + std::to_string(row + 1));
        const std::vector<std::string> fields = Fields(lines[row + 1]);
        ASSERT_EQ(fields.size(), 318u) << lines[row + 1];
        const HistorySample& sample = recorded[row];
        EXPECT_TRUE(isWorld(fields[0])) << fields[0] << " for the world " << worldName;
        if (row > 0)
            EXPECT_EQ(fields[0], Fields(lines[1])[0]);
        EXPECT_EQ(fields[1], moniker);
        EXPECT_EQ(fields[column("snapshot_sequence")], std::to_string(sample.snapshot_sequence));
        EXPECT_EQ(fields[column("world_tick")], std::to_string(sample.world_tick));
        const long tick = std::stol(fields[column("world_tick")]);
        EXPECT_GE(tick, lastTick);
        lastTick = tick;
        // 2027-01-01T02:03:04.567Z
        const std::string& received = fields[column("received_utc")];
        EXPECT_EQ(received.size(), 24u) << received;
        EXPECT_EQ(received.substr(received.size() - 1), "Z");
        EXPECT_EQ(received[10], 'T');
        EXPECT_EQ(fields[column("gap_before")], "0");
        EXPECT_EQ(fields[column("elapsed_capture_seconds")], Format17(sample.elapsed_capture_seconds));
        if (row == 0)
            EXPECT_EQ(fields[column("elapsed_capture_seconds")], "0");
        for (std::size_t d = 0; d < 20; ++d) {
            const std::string& value = fields[38 + d];
            if (d >= drives) {
                EXPECT_EQ(value, "") << "drive " << d;
                continue;
            }
            EXPECT_EQ(value, Format17(static_cast<double>(sample.drives[d]))) << "drive " << d;
            if (classic != 0) {
                // A byte of the game divided by 255.
                const double byte = std::stod(value) * 255.0;
                EXPECT_NEAR(byte, std::round(byte), 1e-3) << "drive " << d << " = " << value;
            }
        }
        for (std::size_t c = 0; c < 256; ++c)
            EXPECT_EQ(fields[58 + c], Format17(static_cast<double>(sample.chemicals[c]))) << "chemical " << c;
        EXPECT_EQ(fields[314], std::to_string(classic == 0 ? 3 : classic));
        EXPECT_EQ(fields[316], classic == 0 ? "engine concentration" : "byte / 255");
        EXPECT_EQ(fields[317], classic == 0            ? "tage_ticks"
                               : sample.age_in_minutes ? "minutes"
                                                       : "live_update_ticks");
        if (classic == 0) {
            EXPECT_EQ(fields[2], live.Ask("targ norn outv unid"));
            EXPECT_NE(fields[column("mind_enabled")], "");
        } else {
            EXPECT_EQ(fields[column("mind_enabled")], "");
            EXPECT_EQ(fields[column("brain_decision_neuron")], "");
        }
    }
    // The last row is the tick the game stands at, or an earlier one.
    if (classic != 1)
        EXPECT_LE(lastTick, live.Tick());

    // Paths that cannot be written: the error, and nothing half-written beside the old file.
    const std::string before = ReadFile(path);
    const std::string failed = "CSV export failed: Could not save the history CSV. Check that the folder is "
                               "writable and has free space.";
    // A file stands where the folder should be.
    std::ofstream(folder / "not a folder") << "kept";
    chosen = folder / "not a folder" / "history.csv";
    Menu(live.Frame(), kExportHistory);
    ASSERT_EQ(errors.size(), 1u) << "no error for a path below a file";
    EXPECT_TRUE(errors.back().StartsWith(failed)) << errors.back();
    EXPECT_EQ(ReadFile(folder / "not a folder"), "kept");
    fs::remove(folder / "not a folder");
    // A folder the user may not write to (root may write anywhere, so only for others).
    std::size_t expectedErrors = 1;
    if (::geteuid() != 0) {
        const fs::path locked = folder / "locked";
        fs::create_directory(locked);
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
        chosen = locked / "history.csv";
        Menu(live.Frame(), kExportHistory);
        ASSERT_EQ(errors.size(), ++expectedErrors) << "no error for a folder without write permission";
        EXPECT_TRUE(errors.back().StartsWith(failed)) << errors.back();
        fs::permissions(locked, fs::perms::owner_all);
        EXPECT_TRUE(fs::is_empty(locked));
        fs::remove(locked);
    }
    // A folder where the file should go: it cannot be replaced.
    const fs::path occupied = folder / "occupied.csv";
    fs::create_directory(occupied);
    chosen = occupied;
    Menu(live.Frame(), kExportHistory);
    ASSERT_EQ(errors.size(), ++expectedErrors) << "no error when a folder stands where the file should go";
    EXPECT_TRUE(errors.back().StartsWith(failed)) << errors.back();
    EXPECT_TRUE(fs::is_directory(occupied));
    EXPECT_TRUE(fs::is_empty(occupied));
    EXPECT_EQ(Entries(folder), (std::vector<std::string>{"occupied.csv", "quorlin-history.csv"}))
        << "a temporary file was left";
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(status->GetLabel(), wxString::Format("Exported %zu recorded samples.", recorded.size()))
        << "a failure changes no status";
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Games, HistoryAgainstTheStandin,
                         testing::Values(QuorlinUiTest::LiveGame::C3SharedMemory,
                                         QuorlinUiTest::LiveGame::C3Tcp, QuorlinUiTest::LiveGame::C2,
                                         QuorlinUiTest::LiveGame::C1),
                         QuorlinUiTest::LiveGameName);

} // namespace

namespace {

// The game selects another creature: the history starts again with that creature alone, and so does the
// file exported from it.
class HistoryOfAnotherCreature : public testing::TestWithParam<QuorlinUiTest::LiveGame> {};

TEST_P(HistoryOfAnotherCreature, StartsAgain) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    const int classic = QuorlinUiTest::ClassicOf(GetParam());
    LiveStandin live;
    const std::vector<std::string> knob = QuorlinUiTest::SelectNextKnob(classic);
    ASSERT_TRUE(live.Start(GetParam(), knob)) << live.Error();
    auto* history = dynamic_cast<HistoryPanel*>(FindByName(live.Frame(), "History"));
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(live.Program().RunUntil([&] { return history->Recorder().Count() >= 4; }));
    const std::string first = history->Recorder().Samples().back().identity.moniker;

    ASSERT_EQ(live.Ask(QuorlinUiTest::SelectNextScript(classic)), "QLTESTSELECT");
    ASSERT_TRUE(live.Program().RunUntil([&] {
        const auto& samples = history->Recorder().Samples();
        return !samples.empty() && samples.back().identity.moniker != first && samples.size() >= 3;
    })) << "the history never took the next creature";
    for (const HistorySample& sample : history->Recorder().Samples())
        EXPECT_NE(sample.identity.moniker, first) << "a sample of the earlier creature stayed";
    EXPECT_EQ(history->Recorder().Samples().front().elapsed_capture_seconds, 0.0);

    const fs::path folder = QuorlinTest::MakeUniqueDirectory("quorlin-history-next-");
    HistoryPanel::ExportPrompts prompts;
    prompts.choosePath = [&](wxWindow*) -> std::optional<wxString> {
        return wxString((folder / "next.csv").string());
    };
    std::vector<wxString> errors;
    prompts.showError = [&](wxWindow*, const wxString& message, const wxString&) {
        errors.push_back(message);
    };
    history->SetExportPrompts(prompts);
    live.Frame()->SetUpdatesPaused(true);
    live.Program().RunFor(500);
    const std::size_t count = history->Recorder().Count();
    Menu(live.Frame(), kExportHistory);
    ASSERT_TRUE(errors.empty()) << errors.front();
    std::vector<std::string> lines;
    ASSERT_TRUE(CrLfLines(ReadFile(folder / "next.csv"), lines));
    ASSERT_EQ(lines.size(), count + 1);
    const std::string moniker = Fields(lines[1])[1];
    EXPECT_NE(moniker, first);
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(Fields(lines[i])[1], moniker) << "line " << i;
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Games, HistoryOfAnotherCreature,
                         testing::Values(QuorlinUiTest::LiveGame::C3SharedMemory, QuorlinUiTest::LiveGame::C2,
                                         QuorlinUiTest::LiveGame::C1),
                         QuorlinUiTest::LiveGameName);

} // namespace

namespace {

// One reading fails in the middle of the record: the next sample says a gap came before it, in the
// tab's record and in the exported file.
class HistoryWithAFailedReading : public testing::TestWithParam<QuorlinUiTest::LiveGame> {};

// Lets the program take one reading at a time and hands each to the window before asking for the next,
// so that on a busy machine a later reading cannot replace the failed one before the window sees it.
bool ReadOneAtATimeUntil(QuorlinUiTest::RunningProgram& program, const std::function<bool()>& done,
                         int seconds = 20) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
        const auto before = program.Session()->Latest();
        const std::uint64_t sequence = before ? before->sequence : 0;
        program.Session()->RequestRefresh(true);
        while (std::chrono::steady_clock::now() < until) {
            const auto now = program.Session()->Latest();
            if (now && now->sequence != sequence)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        program.Frame()->Poll();
        QuorlinUiTest::Pump(2);
        if (done())
            return true;
    }
    return false;
}

TEST_P(HistoryWithAFailedReading, MarksTheGap) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    LiveStandin live;
    // The twelfth state script answers as a game whose creature changed while it was read, which fails the
    // reading whatever it asked for (a script the engine refuses with an error fails it only when it asked
    // for no tracts: with tracts the state is read again without them); twelfth, so that the readings the
    // window takes while it opens come before it.
    ASSERT_TRUE(live.Start(GetParam(),
                           {"--world-fault", "changed", "--fault-marker", "QLSTATE1", "--fault-after", "12"}))
        << live.Error();
    auto* history = dynamic_cast<HistoryPanel*>(FindByName(live.Frame(), "History"));
    ASSERT_NE(history, nullptr);
    const auto gapAt = [&]() -> long {
        const auto& samples = history->Recorder().Samples();
        for (std::size_t i = 0; i < samples.size(); ++i)
            if (samples[i].gap_before)
                return static_cast<long>(i);
        return -1;
    };
    ASSERT_TRUE(
        ReadOneAtATimeUntil(live.Program(), [&] { return gapAt() > 0 && history->Recorder().Count() >= 14; }))
        << "no gap was recorded among " << history->Recorder().Count() << " samples";
    const long gap = gapAt();
    EXPECT_LE(gap, 11) << "the gap comes after the readings before the failed one";

    const fs::path folder = QuorlinTest::MakeUniqueDirectory("quorlin-history-gap-");
    HistoryPanel::ExportPrompts prompts;
    prompts.choosePath = [&](wxWindow*) -> std::optional<wxString> {
        return wxString((folder / "gap.csv").string());
    };
    std::vector<wxString> errors;
    prompts.showError = [&](wxWindow*, const wxString& message, const wxString&) {
        errors.push_back(message);
    };
    history->SetExportPrompts(prompts);
    Menu(live.Frame(), kExportHistory);
    ASSERT_TRUE(errors.empty()) << errors.front();
    std::vector<std::string> lines;
    ASSERT_TRUE(CrLfLines(ReadFile(folder / "gap.csv"), lines));
    ASSERT_EQ(lines.size(), history->Recorder().Count() + 1);
    const std::size_t column = 8; // gap_before
    ASSERT_EQ(Fields(lines[0])[column], "gap_before");
    for (std::size_t row = 1; row < lines.size(); ++row)
        EXPECT_EQ(Fields(lines[row])[column], static_cast<long>(row - 1) == gap ? "1" : "0")
            << "line " << row;
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Transports, HistoryWithAFailedReading,
                         testing::Values(QuorlinUiTest::LiveGame::C3SharedMemory,
                                         QuorlinUiTest::LiveGame::C3Tcp),
                         QuorlinUiTest::LiveGameName);

} // namespace
