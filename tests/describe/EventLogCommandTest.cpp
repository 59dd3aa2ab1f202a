/*
 * Checks the steps around exporting an event log: choosing a file name, deciding whether a
 * snapshot has a log to offer, building the file's bytes, and reading the classic settings from a
 * snapshot's brain. The snapshots are built by hand with just the parts each step looks at, and
 * they gain those parts one at a time so that each refusal is seen before the success.
 */
#include "describe/EventLogCommand.h"

#include "describe/ClassicSetting.h"
#include "engine/classic/DetailCapture.h"
#include "engine/model/C2MonitorSnapshot.h"
#include "engine/model/EngineSnapshot.h"
#include "engine/monitor/MonitorCapture.h"

#include <gtest/gtest.h>

using namespace Describe;

namespace {

// A fixed time keeps the names predictable. The year counts from 1900 and the month from 0, so a
// month of 2 is written as 03 in the file name.
std::tm Noon() {
    std::tm time{};
    time.tm_year = 2024 - 1900;
    time.tm_mon = 2;
    time.tm_mday = 5;
    time.tm_hour = 9;
    time.tm_min = 7;
    time.tm_sec = 3;
    return time;
}

// Each character that a Windows file name may not hold, and each space, becomes one underscore
// without merging, so the colon and space in "A/B: C" leave two. Letters outside ASCII are kept,
// and an empty name becomes "creature".
TEST(EventLogCommand, DefaultFileNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"A/B: C", "Quorlin_A_B__C_20240305_090703.csv"},
        {"", "Quorlin_creature_20240305_090703.csv"},
        {"a\\b*c?d\"e<f>g|h", "Quorlin_a_b_c_d_e_f_g_h_20240305_090703.csv"},
        {"Caf\xC3\xA9", "Quorlin_Caf\xC3\xA9_20240305_090703.csv"},
    };
    for (const auto& [name, file] : cases)
        EXPECT_EQ(EventLogFileName(wxString::FromUTF8(name), Noon()).utf8_string(), file);
}

TEST(EventLogCommand, WhichSnapshotsHaveALog) {
    EXPECT_EQ(FindEventLog(nullptr).statusMessage, "No event log to export");

    EngineSnapshot c3;
    c3.game = GameKind::Creatures3;
    c3.creature.name = "Ann";
    EventLogSource source = FindEventLog(&c3);
    EXPECT_FALSE(source.available);
    EXPECT_EQ(source.statusMessage, "No events have been recorded for this creature");
    // A capture with no events in it is enough: the log counts as available as soon as recording
    // exists.
    c3.monitorCapture = std::make_shared<C3Monitor::Capture>();
    source = FindEventLog(&c3);
    EXPECT_TRUE(source.available);
    EXPECT_EQ(source.creatureName, "Ann");

    EngineSnapshot c2;
    c2.game = GameKind::Creatures2;
    EXPECT_EQ(FindEventLog(&c2).statusMessage, "No event log to export");
    auto creature = std::make_shared<C2Monitor::Snapshot>();
    creature->name = "Bj\xF6rn"; // Windows-1252 from the game
    c2.creatureRecord = creature;
    EXPECT_FALSE(FindEventLog(&c2).available);
    // Both the creature record and the details are needed; with the record alone the log was still
    // refused above.
    c2.classicDetails = std::make_shared<C2Details::Capture>();
    source = FindEventLog(&c2);
    EXPECT_TRUE(source.available);
    EXPECT_EQ(source.creatureName.utf8_string(), "Bj\xC3\xB6rn");
}

TEST(EventLogCommand, FileBytesAndEventCount) {
    EngineSnapshot c2;
    c2.game = GameKind::Creatures1;
    auto creature = std::make_shared<C2Monitor::Snapshot>();
    creature->game = GameKind::Creatures1;
    c2.creatureRecord = creature;
    auto capture = std::make_shared<C2Details::Capture>();
    capture->events = {std::make_shared<C2Details::Event>(), std::make_shared<C2Details::Event>()};
    c2.classicDetails = capture;
    EventLogFile file = MakeEventLogFile(c2);
    EXPECT_TRUE(file.written);
    EXPECT_EQ(file.eventCount, 2u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The empty name and moniker leave empty cells, and Creatures 1 labels the id "pointer".
    EXPECT_EQ(file.bytes.rfind("creature,,moniker,,pointer,0,", 0), 0u);

    EngineSnapshot c3;
    c3.game = GameKind::Creatures3;
    c3.monitorCapture = std::make_shared<C3Monitor::Capture>();
    // Creatures 3 events cannot be named without a catalogue, so the export must fail with a
    // message and no bytes, not with a partial file.
    c3.catalogue.reset();
    file = MakeEventLogFile(c3);
    EXPECT_FALSE(file.written);
    EXPECT_TRUE(file.bytes.empty());
    EXPECT_EQ(file.error, "No catalogue is loaded to name the events with");
}

TEST(ClassicSetting, TakenFromTheSnapshotsBrain) {
    EngineSnapshot snapshot;
    snapshot.engineBuild = 45;
    ClassicSetting setting = ClassicSettingOf(snapshot);
    EXPECT_EQ(setting.engineBuild, 45);
    // These are optionals: the check is that no value is present, which is different from a width
    // of 0.
    EXPECT_FALSE(setting.perceptionWidth);
    EXPECT_FALSE(setting.perceptionSources);

    BrainLobe perception;
    perception.hasPlacement = true;
    perception.width = 7;
    snapshot.brain.lobes = {perception};
    // The last member says whether the cell has a source. The second cell has none, yet it must
    // keep its place as an empty entry, because a cell is looked up by its position.
    snapshot.brain.perceptionMap = {PerceptionCell{2, 5, true}, PerceptionCell{0, 0, false}};
    setting = ClassicSettingOf(snapshot);
    EXPECT_EQ(setting.perceptionWidth, 7);
    ASSERT_TRUE(setting.perceptionSources);
    ASSERT_EQ(setting.perceptionSources->size(), 2u);
    ASSERT_TRUE((*setting.perceptionSources)[0]);
    EXPECT_EQ((*setting.perceptionSources)[0]->lobe, 2);
    EXPECT_EQ((*setting.perceptionSources)[0]->neuron, 5);
    EXPECT_FALSE((*setting.perceptionSources)[1]);
}

} // namespace
