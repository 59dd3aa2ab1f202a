// Both event-log exports of what the readers capture from the stand-in game, run as a separate process,
// over the real transports: a Creatures 3 / Docking Station engine with the monitor, and Creatures 2
// and Creatures 1 over their CAOS sockets. Every row must hold the cells of its kind of row.

#include "describe/EventLogCsv.h"

#include "common/StandinProcess.h"
#include "engine/connection/ClassicSocketConnection.h"
#include "engine/connection/ClassicSocketSupport.h"
#include "engine/connection/SocketConnection.h"
#include "engine/model/C2DetailsCapture.h"
#include "engine/model/C3MonitorCapture.h"
#include "engine/reader/EngineReader.h"
#include "engine/reader/c1/C1Reader.h"
#include "engine/reader/c2/C2Reader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Row = std::vector<std::string>;

// The rows of a CSV text whose rows end with CR LF; a quoted cell may hold any byte.
std::vector<Row> ParseCsv(const std::string& text) {
    // State machine over the bytes: inside quotes commas and line ends are cell data, outside them
    // they split cells and rows.
    std::vector<Row> rows;
    Row row;
    std::string cell;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // A doubled quote inside a quoted cell stands for one quote, so "a""b" in quotes reads
            // as a"b. The second one is skipped, or it would be taken as the end of the cell.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row.push_back(cell);
            cell.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // No comma follows the last cell of a row, so it is pushed here. A line with nothing
            // on it thus becomes a row of one empty cell, which is how ExpectClassicLog recognises
            // the blank row.
            row.push_back(cell);
            cell.clear();
            rows.push_back(row);
            row.clear();
            ++i;
        } else {
            // A lone CR or LF outside quotes lands here and becomes cell data, so a row that ends
            // in a bare LF runs on into the next one and upsets the row counts of the tests.
            cell += c;
        }
    }
    EXPECT_TRUE(row.empty() && cell.empty() && !quoted) << "the last row has no CR LF";
    return rows;
}

// With QUORLIN_KEEP_EVENT_LOGS set to a folder, the exported files are kept there for a look in a
// spreadsheet.
void Keep(const std::string& name, const std::string& csv) {
    // Nothing is written when the variable is unset. The folder must exist already, since a file
    // stream does not create one, and a failed open goes unreported. Binary mode keeps the CR LF
    // row ends as exported on Windows too.
    if (const char* folder = std::getenv("QUORLIN_KEEP_EVENT_LOGS"))
        std::ofstream(std::string(folder) + "/" + name, std::ios::binary) << csv;
}

// Reads until the snapshot holds at least `wanted` events, for at most a few seconds of game time.
EngineSnapshot ReadUntilEvents(const std::function<EngineSnapshot()>& read,
                               const std::function<std::size_t(const EngineSnapshot&)>& events,
                               std::size_t wanted) {
    EngineSnapshot snapshot;
    // Forty reads with 100 ms after each that falls short give about four seconds, plus the time
    // of the reads themselves.
    for (int attempt = 0; attempt < 40; ++attempt) {
        snapshot = read();
        if (snapshot.status == SnapshotStatus::CreatureData && events(snapshot) >= wanted)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The last snapshot is returned even when it fell short, so the caller has to check its status
    // and its number of events.
    return snapshot;
}

CreatureConnection::ConnectionSettings ClassicSocket(int port, GameKind game) {
    return ClassicTest::FixedPortSettings(port, game, 5000, 1000);
}

std::size_t ClassicEvents(const EngineSnapshot& snapshot) {
    // A snapshot without classic details counts as zero events, so ReadUntilEvents goes on polling
    // instead of reading through an empty value.
    return snapshot.classicDetails ? snapshot.classicDetails->events.size() : 0;
}

// The asserts here leave just this function, not the test that called it, so the tests call it as
// their last step.
void ExpectClassicLog(const EngineSnapshot& snapshot, std::size_t identityCells, std::size_t driveColumns,
                      const std::string& keepAs) {
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    ASSERT_GT(ClassicEvents(snapshot), 0u) << "the stand-in's creature logged no event";
    std::ostringstream out;
    ASSERT_TRUE(Describe::ExportC2EventsCsv(out, snapshot));
    Keep(keepAs, out.str());
    const std::vector<Row> rows = ParseCsv(out.str());
    const std::size_t events = ClassicEvents(snapshot);
    // Three rows stand before the events, then come a blank row, the heading of the drive table
    // and one row for each drive sample. With 8 events and 5 samples that makes 3 + 8 + 1 + 1 + 5
    // = 18 rows. This must hold before the rows below are indexed.
    ASSERT_EQ(rows.size(), 3 + events + 1 + 1 + snapshot.classicDetails->driveSamples.size());
    EXPECT_EQ(rows[0].size(), identityCells);
    EXPECT_EQ(rows[0][1], snapshot.creatureRecord->name);
    EXPECT_EQ(rows[2], (Row{"biotick", "sequence", "type", "summary", "fields", "raw_record"}));
    const std::set<std::string> kinds = {"Action",   "Reflex",   "Instinct",  "Rest interrupted",
                                         "Learning", "Stimulus", "Attention", "Sleep"};
    for (std::size_t i = 3; i < 3 + events; ++i) {
        ASSERT_EQ(rows[i].size(), 6u) << i;
        EXPECT_EQ(kinds.count(rows[i][2]), 1u) << rows[i][2];
        EXPECT_FALSE(rows[i][3].empty());
        // Searching backwards from position 0 can match at the start alone, so a result of 0 means
        // "begins with". A row with biotick 120, sequence 7 and type Sleep needs a fields cell
        // that begins "Type=Sleep; Sequence=7; BioTick=120".
        EXPECT_EQ(rows[i][4].rfind(
                      "Type=" + rows[i][2] + "; Sequence=" + rows[i][1] + "; BioTick=" + rows[i][0], 0),
                  0u)
            << rows[i][4];
        // The first character of the raw record is taken from the cell itself, so what is compared
        // is the bar after it and the sequence number, as in "|7|".
        EXPECT_EQ(rows[i][5].rfind(std::string(1, rows[i][5][0]) + "|" + rows[i][1] + "|", 0), 0u)
            << rows[i][5];
    }
    EXPECT_TRUE(rows[3 + events].size() == 1 && rows[3 + events][0].empty()) << "the blank row";
    // The drive heading has one leading column before the drives: 18 cells for 17 drives.
    EXPECT_EQ(rows[4 + events].size(), 1 + driveColumns);
}

TEST(EventLogFromTheStandin, CreaturesThreeMonitorLog) {
    // Declared before the connection and the reader, so it is destroyed after both of them.
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith(
        {"--community-edition", "1", "--tick-ms", "20", "--monitor-events-per-tick", "2"})))
        << standin.Error();
    CreatureConnection::SocketConnection connection;
    // Starts from the connection's own settings, so that whatever is not the game's name or port
    // keeps its value.
    CreatureConnection::ConnectionSettings settings = connection.GetSettings();
    settings.serverName = standin.GameName();
    settings.port = standin.Port();
    connection.SetSettings(settings);
    EngineReader reader(
        connection,
        [](const std::string&, const std::string&) { return std::make_shared<const Catalogue>(); },
        GameKind::Creatures3, EngineReader::EngineEnumerator{});
    std::atomic<bool> stop{false};
    const InspectionRequest request;
    // Eleven events are wanted because the last check needs all eleven kinds, which come in turn.
    // At the two events a tick asked for above, that takes six ticks.
    const EngineSnapshot snapshot = ReadUntilEvents(
        [&] { return reader.Read(stop, std::nullopt, request); },
        [](const EngineSnapshot& s) { return s.monitorCapture ? s.monitorCapture->events.size() : 0; }, 11);
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    ASSERT_TRUE(snapshot.monitorCapture);
    const std::size_t events = snapshot.monitorCapture->events.size();
    ASSERT_GE(events, 11u);

    std::ostringstream out;
    ASSERT_TRUE(Describe::ExportC3EventsCsv(out, snapshot));
    Keep("standin_c3.csv", out.str());
    const std::vector<Row> rows = ParseCsv(out.str());
    // Unlike the classic log, nothing follows the events: three rows, then one for each event.
    ASSERT_EQ(rows.size(), 3 + events);
    EXPECT_EQ(rows[0].size(), 10u);
    EXPECT_EQ(rows[0][1], snapshot.creature.name.utf8_string());
    EXPECT_EQ(rows[0][9], standin.GameName());
    std::set<std::string> kinds;
    for (std::size_t i = 3; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 7u) << i;
        kinds.insert(rows[i][4]);
        // The details cell repeats the session and sequence cells: with 5 and 12 there, it must
        // begin "Session and sequence=5, 12; World tick=".
        EXPECT_EQ(
            rows[i][6].rfind("Session and sequence=" + rows[i][2] + ", " + rows[i][3] + "; World tick=", 0),
            0u)
            << rows[i][6];
    }
    // The stand-in's monitor reports every kind in turn.
    EXPECT_EQ(kinds, (std::set<std::string>{"STIM", "DECN", "ATTN", "INVL", "LIFE", "AGED", "INST", "KNOW",
                                            "CHEM", "DRIV", "RWRD"}));
}

TEST(EventLogFromTheStandin, CreaturesTwoEventLog) {
    // Comes first, so it outlives the process, the socket and the reader declared after it.
    ClassicTest::ScopedScanRange range;
    ASSERT_TRUE(range.Valid());
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(
        ClassicTest::StartClassic(standin, 2, 0, {"--classic-build", "46", "--classic-tick-ms", "20"}))
        << standin.Error();
    CreatureConnection::C1C2SocketConnection socket;
    socket.SetSettings(ClassicSocket(standin.Port(), GameKind::Creatures2));
    C2Reader reader(socket, C2Reader::CatalogueLoader(), C2Reader::WorldIdentifier());
    std::atomic<bool> stop{false};
    const InspectionRequest request;
    // Eight events are waited for, but ExpectClassicLog is content with one, so a slow run that
    // gathers fewer is still checked.
    const EngineSnapshot snapshot =
        ReadUntilEvents([&] { return reader.Read(stop, std::nullopt, request); }, ClassicEvents, 8);
    ExpectClassicLog(snapshot, 12, 17, "standin_c2.csv");
}

TEST(EventLogFromTheStandin, CreaturesOneEventLog) {
    ClassicTest::ScopedScanRange range;
    ASSERT_TRUE(range.Valid());
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(ClassicTest::StartClassic(standin, 1, 0, {"--classic-tick-ms", "20"})) << standin.Error();
    CreatureConnection::C1C2SocketConnection socket;
    socket.SetSettings(ClassicSocket(standin.Port(), GameKind::Creatures1));
    C1Reader reader(socket);
    std::atomic<bool> stop{false};
    const InspectionRequest request;
    const EngineSnapshot snapshot =
        ReadUntilEvents([&] { return reader.Read(stop, std::nullopt, request); }, ClassicEvents, 8);
    // Two identity cells and four drives fewer than in the Creatures 2 log, so the drive heading
    // has 14 cells here.
    ExpectClassicLog(snapshot, 10, 13, "standin_c1.csv");
}

} // namespace
