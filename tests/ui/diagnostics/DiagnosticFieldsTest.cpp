// The Diagnostics field list from hand-built snapshots of each game and engine build. No display.
#include "ui/tabs/diagnostics/DiagnosticFields.h"

#include "engine/classic/DetailCapture.h"
#include "engine/model/C1DataSnapshot.h"
#include "engine/model/C2MonitorSnapshot.h"
#include "engine/model/EngineSnapshot.h"
#include "labels/GameLabels.h"
#include "labels/LabelStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Reduces the rows to their field names, keeping order and duplicates. Comparing the result with a
// literal list therefore fails on a missing, extra or swapped row, not just on an absent one.
std::vector<wxString> Fields(const DiagnosticRows& rows) {
    std::vector<wxString> fields;
    for (const DiagnosticRow& row : rows)
        fields.push_back(row.first);
    return fields;
}

// Returns the value of the first row whose field matches exactly. An absent field gives nullopt,
// which differs from a row that exists with empty text. Many tests dereference the result
// directly, and that is defined only when the row exists, so tests for a missing row use IndexOf
// instead.
std::optional<wxString> Value(const DiagnosticRows& rows, const wxString& field) {
    for (const DiagnosticRow& row : rows)
        if (row.first == field)
            return row.second;
    return std::nullopt;
}

// Position of a field, or -1.
long IndexOf(const DiagnosticRows& rows, const wxString& field) {
    // Adjacency checks of the form IndexOf(a) + 1 == IndexOf(b) depend on the signed result: a
    // missing b gives -1, which can't equal a sum that is at least 0. With duplicate fields the
    // first position counts.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].first == field)
            return static_cast<long>(i);
    return -1;
}

// Counts rows by the start of their field name. The callers pass a trailing space, as in "Drive ",
// so "Drive 0: Drive 0" counts while "Highest drive (DRV!)" does not.
std::size_t CountPrefix(const DiagnosticRows& rows, const wxString& prefix) {
    return static_cast<std::size_t>(std::count_if(
        rows.begin(), rows.end(), [&](const DiagnosticRow& row) { return row.first.StartsWith(prefix); }));
}

// Common base for the game builders below and for the tests that need no creature. It fills just
// what the leading rows show and leaves the creature part at its defaults, which the builder
// reports with a "Message" row.
EngineSnapshot HeadSnapshot() {
    EngineSnapshot snapshot;
    snapshot.status = SnapshotStatus::CreatureData;
    snapshot.worldName = "Albia";
    snapshot.sequence = 42;
    snapshot.paused = false;
    return snapshot;
}

// The five rows that precede any creature block. Their count is the literal 5 used as an offset in
// later tests, so adding or removing a leading row means changing those offsets too. "Control
// error" is not listed because it appears only when there is such an error.
const std::vector<wxString> kHead = {"Refresh status", "World", "Selection", "Simulation paused",
                                     "Snapshot sequence"};

// Builds a snapshot with two separate records: c1Record feeds the plain rows such as age, bounds,
// drives and chemicals, while creatureRecord feeds the native rows such as the biological tick.
// Tests can drop or replace either one alone. classicDetails stays unset, so a test that wants the
// event rows must add it.
EngineSnapshot C1Snapshot(std::int32_t build) {
    EngineSnapshot snapshot = HeadSnapshot();
    snapshot.game = GameKind::Creatures1;
    snapshot.engineBuild = build;
    snapshot.creature.valid = true;
    snapshot.creature.game = GameKind::Creatures1;
    snapshot.creature.name = "Alice";
    snapshot.creature.moniker = "ABCD";
    snapshot.creature.decision = 3;
    snapshot.creature.decisionName = "Push";
    auto c1 = std::make_shared<C1Data::Snapshot>();
    // Written in hex here but expected in decimal in the row: 0x1234 is 4660.
    c1->objectPointer = 0x1234;
    c1->selected = true;
    c1->lifeStage = 3;
    c1->ageMinutes = 95;
    c1->dead = 0;
    c1->asleep = 1;
    c1->highestDrive = 4;
    c1->attention = {true, 2, 5, 1, 7};
    c1->drives[0] = 12;
    // Index 255 is the last chemical, so its row proves that the list runs to the end and that the
    // top byte value prints as "255 / 255".
    c1->chemicals[255] = 255;
    snapshot.c1Record = c1;
    auto monitor = std::make_shared<C2Monitor::Snapshot>();
    monitor->game = GameKind::Creatures1;
    // Larger than a signed 32-bit integer can hold (2147483647). Formatting it as signed would
    // print -294967296 instead of 4000000000.
    monitor->counter = 4000000000u;
    monitor->decision = 3;
    // -1 stands for no reflex and is shown as "None". Zero is a real action number, which the
    // build 6 test checks separately by expecting "0".
    monitor->involuntary = -1;
    monitor->dreaming = 0;
    monitor->instincts = 2;
    // Another value with the high bit set: it must print as 4294967280, not as -16.
    monitor->attentionTargetId = 0xFFFFFFF0u;
    snapshot.creatureRecord = monitor;
    return snapshot;
}

// Creatures 2 counterpart of C1Snapshot. There is no c1Record; the creature part supplies identity
// and the current actions, and creatureRecord supplies the remaining values. The build goes into
// both the snapshot and the record.
EngineSnapshot C2Snapshot(std::int32_t build) {
    EngineSnapshot snapshot = HeadSnapshot();
    snapshot.game = GameKind::Creatures2;
    snapshot.engineBuild = build;
    CreatureSnapshot& creature = snapshot.creature;
    creature.valid = true;
    creature.game = GameKind::Creatures2;
    creature.name = "Bob";
    creature.moniker = "EFGH";
    creature.uniqueId = 77;
    creature.classifierGenus = 1;
    creature.decision = 5;
    creature.decisionName = "Eat";
    // This flag decides whether the "Involuntary action" row exists. With it set, the value 2 is
    // shown as "Reflex 2"; the build 45 test clears it and the row disappears.
    creature.invoCapable = true;
    creature.involuntary = 2;
    creature.attention = 4;
    creature.attentionName = "Food";
    auto monitor = std::make_shared<C2Monitor::Snapshot>();
    monitor->game = GameKind::Creatures2;
    monitor->engineBuild = build;
    monitor->worldTick = 821;
    monitor->counter = 512;
    monitor->ageTicks = 6000;
    monitor->ageMinutes = 10;
    monitor->hasAgeMinutes = true;
    monitor->lifeStage = 7;
    monitor->sex = 2;
    monitor->classifierGenus = 1;
    monitor->dead = 0;
    // Deliberately neither 0 nor 1: the "Asleep" row must treat a nonzero byte as "Yes", while
    // "Sleep byte" must still show the raw 3.
    monitor->asleep = 3;
    monitor->zombie = 0;
    monitor->unconscious = 0;
    monitor->dreaming = 0;
    monitor->attentionTargetId = 99;
    // Index 16 is the last of the 17 drives in this game, one more than the 16 listed for
    // Creatures 1.
    monitor->drives[16] = 200;
    // Two lobes: the first has three bytes in both of its arrays, the second has none. The empty
    // one must still get a row, with zero counts.
    monitor->lobes = {{{1, 2, 3}, {4, 5, 6}}, {{}, {}}};
    snapshot.creatureRecord = monitor;
    return snapshot;
}

// Sets neither snapshot.game nor creatureRecord, because this block is built from the creature
// part alone. Expression, direction, the life flags and the Mind and Motor switches keep their
// defaults, and C3Block also checks how those defaults are shown.
EngineSnapshot C3Snapshot() {
    EngineSnapshot snapshot = HeadSnapshot();
    CreatureSnapshot& creature = snapshot.creature;
    creature.valid = true;
    creature.game = GameKind::Creatures3;
    creature.name = "Carol";
    creature.moniker = "001-abcd";
    creature.uniqueId = 1234;
    creature.worldTick = 9000;
    creature.ageStage = 4;
    creature.ageTicks = 1200;
    creature.sex = 1;
    creature.genus = 1;
    creature.attention = 3;
    creature.attentionName = "Toy";
    creature.brainAttention = 3;
    creature.brainAttentionName = "Toy";
    // Negative means no action, so "Motor action" reads "None". The zero in targetAgent below is
    // likewise shown as "None".
    creature.decision = -1;
    creature.targetAgent = 0;
    creature.carriedAgent = 42;
    creature.scriptText = "Eat";
    creature.carriedText = "A ball";
    // One lobe with a winning neuron and one without. The "attn" entry also feeds "Brain
    // attention" and the comparison with the motor attention; the -1 in "decn" gives "No winner"
    // in the lobe row and "--" in "Brain decision".
    creature.lobeWinners = {{"attn", "Attention", 3, "Toy"}, {"decn", "Decision", -1, ""}};
    return snapshot;
}

// Loads the Creatures 2 label store from a folder of its own and empties it again afterwards.
class C2LabelFiles {
public:
    // Writes the given name and text pairs as files into a new folder, then loads that folder into
    // the store. The files must be complete before the load, so the order of these steps matters.
    explicit C2LabelFiles(const std::vector<std::pair<std::string, std::string>>& files) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quorlin-diagnostics-XXXXXX").string();
        // mkdtemp overwrites the trailing XXXXXX in place with a unique suffix, so it needs a
        // writable buffer. That is why the path is first copied into a local string.
        folder_ = mkdtemp(pattern.data());
        // The stream is a temporary, so it is flushed and closed at the end of its statement. Each
        // file is thus on disk before LoadLabelFiles reads the folder.
        for (const auto& [name, text] : files)
            std::ofstream(folder_ / name, std::ios::binary) << text;
        LoadLabelFiles(C2Labels(), folder_.string());
    }
    // The label store outlives this object. Labels left in it would change other tests: build 44
    // expects "Age 7 (7)" for a stage that the label test turns into "Senile (7)".
    ~C2LabelFiles() {
        LoadLabelFiles(C2Labels(), "");
        std::error_code error;
        // This overload reports a failed removal through the error argument instead of throwing.
        // An exception leaving a destructor would end the whole test program.
        std::filesystem::remove_all(folder_, error);
    }

private:
    // Kept from construction so that the destructor removes exactly the folder that was created.
    std::filesystem::path folder_;
};

} // namespace

// A null snapshot is valid input: the result is one status row, not an empty list, so the other
// leading rows are absent too.
TEST(DiagnosticFields, NullSnapshotIsOneWaitingRow) {
    const DiagnosticRows rows = BuildDiagnosticRows(nullptr);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].first, "Refresh status");
    EXPECT_EQ(rows[0].second, "Waiting for current creature data");
}

// Codes 0 to 4 each have a set text. Numbers outside that range, here 7 and -1, fall back to the
// text of code 3, "Refresh failed", so an unknown status reads as a failure and not as success.
TEST(DiagnosticFields, RefreshStatusTexts) {
    const std::vector<std::pair<std::int32_t, const char*>> cases = {
        {0, "Waiting for engine"}, {1, "Creature data received"}, {2, "No creature available"},
        {3, "Refresh failed"},     {4, "Select an engine"},       {7, "Refresh failed"},
        {-1, "Refresh failed"}};
    for (const auto& [status, text] : cases) {
        EngineSnapshot snapshot = HeadSnapshot();
        snapshot.status = static_cast<SnapshotStatus>(status);
        // Row 0 is the status row, so the index is used directly. The code is added to the failure
        // message because the loop shares one assertion.
        EXPECT_EQ(BuildDiagnosticRows(&snapshot)[0].second, text) << status;
    }
}

// Without a valid creature the list is the five leading rows plus a closing "Message". The first
// half checks the fallback texts, the second the same rows with the opposite settings.
TEST(DiagnosticFields, HeadWithoutCreatureEndsWithMessage) {
    EngineSnapshot snapshot = HeadSnapshot();
    // Paused has three states: true, false and not known. An empty optional must read
    // "Unavailable", not "No".
    snapshot.paused.reset();
    // The largest 64-bit value catches a conversion to a narrower or signed type, which would turn
    // it into something like -1.
    snapshot.sequence = std::numeric_limits<std::uint64_t>::max();
    // A default identity is enough, since the "Selection" row depends on whether a pin is present
    // and not on which creature it names.
    snapshot.pinned = CreatureIdentity{};
    DiagnosticRows rows = BuildDiagnosticRows(&snapshot);
    std::vector<wxString> expected = kHead;
    expected.push_back("Message");
    EXPECT_EQ(Fields(rows), expected);
    EXPECT_EQ(*Value(rows, "World"), "Albia");
    EXPECT_EQ(*Value(rows, "Selection"), "Pinned creature");
    EXPECT_EQ(*Value(rows, "Simulation paused"), "Unavailable");
    EXPECT_EQ(*Value(rows, "Snapshot sequence"), "18446744073709551615");
    EXPECT_EQ(*Value(rows, "Message"), "No creature selected");

    snapshot.pinned.reset();
    snapshot.paused = true;
    // An error text on the creature part takes the place of the default "No creature selected" in
    // the last row.
    snapshot.creature.error = "Engine refresh failed with an unknown error";
    rows = BuildDiagnosticRows(&snapshot);
    EXPECT_EQ(*Value(rows, "Selection"), "Follow game selection");
    EXPECT_EQ(*Value(rows, "Simulation paused"), "Yes");
    EXPECT_EQ(rows.back().second, "Engine refresh failed with an unknown error");
}

// An empty control error adds no row. A set one lands at index 5, directly behind the leading
// rows, and would shift a creature block by one, which is why the other tests leave it unset.
TEST(DiagnosticFields, ControlErrorFollowsTheSequence) {
    EngineSnapshot snapshot = HeadSnapshot();
    EXPECT_EQ(IndexOf(BuildDiagnosticRows(&snapshot), "Control error"), -1);
    snapshot.controlError = "Pause failed";
    const DiagnosticRows rows = BuildDiagnosticRows(&snapshot);
    ASSERT_EQ(IndexOf(rows, "Control error"), 5);
    EXPECT_EQ(rows[5].second, "Pause failed");
}

TEST(DiagnosticFields, WorldNameInWindows1252) {
    EngineSnapshot snapshot = HeadSnapshot();
    // The single byte E9 is é in Windows-1252 but is not complete UTF-8 on its own, so the name
    // must be decoded by the former. The expected text is the same letter in its two-byte UTF-8
    // form.
    snapshot.worldName = "Caf\xE9";
    EXPECT_EQ(*Value(BuildDiagnosticRows(&snapshot), "World"), wxString::FromUTF8("Caf\xC3\xA9"));
    // Five bytes that are already valid UTF-8 must be taken as such. Read as Windows-1252, C3 A9
    // would become the two characters Ã©.
    EXPECT_EQ(FromEngineText("Caf\xC3\xA9", 5), wxString::FromUTF8("Caf\xC3\xA9"));
    // A null pointer with length zero is allowed and gives an empty string.
    EXPECT_EQ(FromEngineText(nullptr, 0), "");
}

// Creature games 0, 3 and 5 all lead to the block that starts with "Creature name". The Creatures
// 1 and 2 blocks start with "Game", so the missing "Game" row shows that neither was chosen.
TEST(DiagnosticFields, BlockFollowsTheCreaturePartsGame) {
    for (const std::int32_t game : {0, 3, 5}) {
        EngineSnapshot snapshot = C3Snapshot();
        snapshot.creature.game = static_cast<GameKind>(game);
        snapshot.game = GameKind::Creatures1; // the snapshot's own game does not choose the block
        const DiagnosticRows rows = BuildDiagnosticRows(&snapshot);
        // Stops the test before rows[5] is read if the list has no creature block.
        ASSERT_GT(rows.size(), 5u);
        EXPECT_EQ(rows[5].first, "Creature name") << game;
        EXPECT_EQ(IndexOf(rows, "Game"), -1) << game;
    }
}

// Build 5 gets neither the native rows nor the event rows, even though the monitor record and a
// capture are both present. The build number alone holds them back; the build 6 test supplies the
// same two inputs and expects the rows.
TEST(DiagnosticFields, C1Build5HasNoNativeRows) {
    EngineSnapshot snapshot = C1Snapshot(5);
    auto details = std::make_shared<C2Details::Capture>();
    snapshot.classicDetails = details;
    const DiagnosticRows rows = BuildDiagnosticRows(&snapshot);
    const std::vector<wxString> fields = Fields(rows);
    const std::vector<wxString> expected = {"Game",
                                            "Creature name",
                                            "Moniker",
                                            "Engine build (VRSN)",
                                            "Object pointer",
                                            "Selected in game",
                                            "Classifier",
                                            "Age stage (CAGE)",
                                            "Age (CAMN minutes)",
                                            "Dead",
                                            "Asleep",
                                            "Highest drive (DRV!)",
                                            "Pregnant (BABY)",
                                            "Bounds (POSL POST POSR POSB)",
                                            "World time (HOUR, MINS)",
                                            "Attention (ATTN)",
                                            "Brain reads in this snapshot",
                                            "Drive 0: Drive 0"};
    // Skips the five leading rows and compares as many rows as are expected, ending at the first
    // drive. The long drive and chemical lists are then checked by count and by their last entry.
    EXPECT_EQ(std::vector<wxString>(fields.begin() + 5, fields.begin() + 5 + expected.size()), expected);
    EXPECT_EQ(*Value(rows, "Game"), "Creatures 1");
    EXPECT_EQ(*Value(rows, "Engine build (VRSN)"), "5");
    EXPECT_EQ(*Value(rows, "Object pointer"), "4660");
    EXPECT_EQ(*Value(rows, "Selected in game"), "Yes");
    // With no label files loaded, a stage has no name, so the text is made from its number, which
    // is then repeated in brackets.
    EXPECT_EQ(*Value(rows, "Age stage (CAGE)"), "Age 3 (3)");
    EXPECT_EQ(*Value(rows, "Asleep"), "Yes");
    EXPECT_EQ(*Value(rows, "Dead"), "No");
    EXPECT_EQ(*Value(rows, "Attention (ATTN)"), "2 5 1, category 7");
    EXPECT_EQ(*Value(rows, "Drive 0: Drive 0"), "12 / 255");
    EXPECT_EQ(IndexOf(rows, "Biological tick (BioTick)"), -1);
    EXPECT_EQ(IndexOf(rows, "Event records rejected"), -1);
    // Creatures 1 has 16 drives and 256 chemicals, and the list includes those with value zero.
    EXPECT_EQ(CountPrefix(rows, "Drive "), 16u);
    EXPECT_EQ(CountPrefix(rows, "Chemical "), 256u);
    // No lobes: the list ends with the last chemical.
    EXPECT_EQ(rows.back().first, "Chemical 255: Chemical 255");
    EXPECT_EQ(rows.back().second, "255 / 255");
}

TEST(DiagnosticFields, C1RecordValues) {
    EngineSnapshot snapshot = C1Snapshot(5);
    // Copies the record so that it can be edited. After the assignment below, c1 and the snapshot
    // share the copy, and the loop at the end relies on this to change the time without assigning
    // it again.
    auto c1 = std::make_shared<C1Data::Snapshot>(*snapshot.c1Record);
    c1->family = 4;
    c1->genus = 1;
    c1->species = 2;
    // The child moniker is printed in lower-case hex, so 171 becomes "ab". A value other than zero
    // also means pregnant; the loop below sets it to zero and expects "No".
    c1->childMoniker = 171;
    c1->boundsLeft = -5;
    c1->boundsTop = 10;
    c1->boundsRight = 40;
    c1->boundsBottom = 70;
    c1->brainReads = 1;
    // Presence switches on the five overview rows as a group. Their place is directly after the
    // attention row, and that is checked together with their order.
    c1->overview.present = true;
    c1->overview.ageText = "Adult";
    c1->overview.lifeForceText = "97%";
    c1->overview.healthText = "Healthy";
    c1->overview.pregnancyText = "Not pregnant";
    c1->overview.room = 3;
    c1->overview.x = 120;
    c1->overview.y = -40;
    snapshot.c1Record = c1;
    DiagnosticRows rows = BuildDiagnosticRows(&snapshot);
    EXPECT_EQ(*Value(rows, "Classifier"), "4 1 2");
    EXPECT_EQ(*Value(rows, "Pregnant (BABY)"), "Yes (child moniker ab)");
    EXPECT_EQ(*Value(rows, "Bounds (POSL POST POSR POSB)"), "-5 10 40 70");
    EXPECT_EQ(*Value(rows, "Brain reads in this snapshot"), "1");
    const std::vector<wxString> overview = {"Overview: age", "Overview: life force", "Overview: health",
                                            "Overview: pregnancy", "Overview: room and position"};
    const int first = IndexOf(rows, "Overview: age");
    ASSERT_EQ(first, IndexOf(rows, "Attention (ATTN)") + 1);
    for (std::size_t i = 0; i < overview.size(); ++i)
        EXPECT_EQ(rows[static_cast<std::size_t>(first) + i].first, overview[i]);
    EXPECT_EQ(*Value(rows, "Overview: health"), "Healthy");
    EXPECT_EQ(*Value(rows, "Overview: room and position"), "Room 3 at 120, -40");

    // Minutes are split into hours and a two-digit remainder: 605 is 10 * 60 + 5, so "10:05".
    // Division truncates towards zero, so -61 gives hour -1 and remainder -1, shown as "-1:-1".
    for (const auto& [minutes, text] :
         {std::pair<std::int32_t, const char*>{605, "10:05"}, {59, "0:59"}, {-61, "-1:-1"}, {0, "0:00"}}) {
        // Writes through the pointer shared with the snapshot, so the next build sees the new
        // time.
        c1->worldTimeMinutes = minutes;
        c1->childMoniker = 0;
        rows = BuildDiagnosticRows(&snapshot);
        EXPECT_EQ(*Value(rows, "World time (HOUR, MINS)"), text) << minutes;
        EXPECT_EQ(*Value(rows, "Pregnant (BABY)"), "No");
    }
}

// Without the record, eight rows remain: the five leading ones, then "Game", "Creature name" and
// "Moniker". Even the build row is left out, although the build number is known.
TEST(DiagnosticFields, C1WithoutRecordEndsAfterMoniker) {
    EngineSnapshot snapshot = C1Snapshot(6);
    snapshot.c1Record.reset();
    const DiagnosticRows rows = BuildDiagnosticRows(&snapshot);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows.back().first, "Moniker");
    EXPECT_EQ(rows.back().second, "ABCD");
}

// Build 6 with a monitor record and a capture shows the native rows and, after them, the event
// rows. The first half covers a record without context, the second the same record with one.
TEST(DiagnosticFields, C1Build6ShowsNativeAndEventRows) {
    EngineSnapshot snapshot = C1Snapshot(6);
    auto c1 = std::make_shared<C1Data::Snapshot>(*snapshot.c1Record);
    c1->carrier = {true, 3, 4, 5};
    // Three neurons and none: both lobes must be listed, each with its count.
    c1->lobes = {std::vector<C1Data::NeuronRecord>(3), {}};
    snapshot.c1Record = c1;
    auto details = std::make_shared<C2Details::Capture>();
    details->sectionTicks["events"] = 512;
    snapshot.classicDetails = details;
    DiagnosticRows rows = BuildDiagnosticRows(&snapshot);
    const long start = IndexOf(rows, "Biological tick (BioTick)");
    // If the tick row were missing, start would be -1 and this assertion fails, so the iterator
    // arithmetic below never begins before the list.
    ASSERT_GT(start, IndexOf(rows, "Carrier (TCAR)"));
    const std::vector<wxString> fields = Fields(rows);
    const std::vector<wxString> expected = {"Biological tick (BioTick)",
                                            "Motor action",
                                            "Involuntary action (reflex)",
                                            "Dreaming countdown",
                                            "Instincts queued",
                                            "Target (IT) object address",
                                            "Monitor context",
                                            "Captured: events",
                                            "Event records rejected",
                                            "Truncated event replies",
                                            "Events missed between polls",
                                            "Monitor restarts",
                                            "Brain reads in this snapshot",
                                            "Drive 0: Drive 0"};
    EXPECT_EQ(std::vector<wxString>(fields.begin() + start, fields.begin() + start + expected.size()),
              expected);
    EXPECT_EQ(*Value(rows, "Carrier (TCAR)"), "3 4 5");
    EXPECT_EQ(*Value(rows, "Biological tick (BioTick)"), "4000000000");
    EXPECT_EQ(*Value(rows, "Motor action"), "Push (3)");
    // The record holds -1 here, which means no reflex; compare the "0" expected after the value is
    // changed below.
    EXPECT_EQ(*Value(rows, "Involuntary action (reflex)"), "None");
    EXPECT_EQ(*Value(rows, "Target (IT) object address"), "4294967280");
    // A missing context is reported as one row that names what can't be shown. Once a context
    // exists, that row gives way to one row for each value.
    EXPECT_EQ(*Value(rows, "Monitor context"), "Unavailable (reach, expression and direction)");
    EXPECT_EQ(*Value(rows, "Captured: events"), "BioTick 512");
    // In this game the lobes close the list and the event rows come earlier. In the Creatures 2
    // block the order is reversed.
    EXPECT_EQ(rows[rows.size() - 2].first, "Lobe 0");
    EXPECT_EQ(rows[rows.size() - 2].second, "3 neurons");
    EXPECT_EQ(rows.back().second, "0 neurons");

    // Takes a copy of the record to edit and puts it back, so the other values stay as C1Snapshot
    // set them.
    auto monitor = std::make_shared<C2Monitor::Snapshot>(*snapshot.creatureRecord);
    monitor->involuntary = 0;
    C2Monitor::C2CreatureContext context;
    context.canReach = 1;
    context.expression = 1;
    context.direction = 7;
    monitor->context = context;
    snapshot.creatureRecord = monitor;
    rows = BuildDiagnosticRows(&snapshot);
    EXPECT_EQ(*Value(rows, "Involuntary action (reflex)"), "0");
    EXPECT_EQ(IndexOf(rows, "Monitor context"), -1);
    EXPECT_EQ(*Value(rows, "Can reach target"), "Yes");
    EXPECT_EQ(*Value(rows, "Expression"), "Happy (1)");
    // Direction 7 has no name, so the row uses the number for both parts. Expression 1 does have
    // one, hence "Happy (1)".
    EXPECT_EQ(*Value(rows, "Direction"), "Direction 7 (7)");
    // The context rows fill the place of the single "Monitor context" row, so the last of them is
    // directly followed by the first capture row.
    EXPECT_EQ(IndexOf(rows, "Direction") + 1, IndexOf(rows, "Captured: events"));
}

TEST(DiagnosticFields, C1NativeRowsNeedTheSnapshotsOwnGameAndTheRecord) {
    EngineSnapshot snapshot = C1Snapshot(6);
    // Only the snapshot's own game changes; the creature part still says Creatures 1. The block
    // choice follows the creature part, but the native rows also need the snapshot's game to
    // agree.
    snapshot.game = GameKind::Creatures2;
    EXPECT_EQ(IndexOf(BuildDiagnosticRows(&snapshot), "Biological tick (BioTick)"), -1);
    // Starts again from a fresh snapshot, so that the missing record is the single difference in
    // the second check.
    snapshot = C1Snapshot(6);
    snapshot.creatureRecord.reset();
    EXPECT_EQ(IndexOf(BuildDiagnosticRows(&snapshot), "Biological tick (BioTick)"), -1);
}

// Build 44 shows the age in minutes from CAMN and has no biological tick, target ID or raw byte
// rows. The list goes from the two action rows straight to the concentration note.
TEST(DiagnosticFields, C2Build44ShowsCamnAndNoNativeRows) {
    EngineSnapshot snapshot = C2Snapshot(44);
    const DiagnosticRows rows = BuildDiagnosticRows(&snapshot);
    const std::vector<wxString> fields = Fields(rows);
    const std::vector<wxString> expected = {"Game",
                                            "Creature name",
                                            "Moniker",
                                            "Agent ID",
                                            "Engine build (VRSN)",
                                            "World tick (STIK / SysTick)",
                                            "Age (CAMN minutes)",
                                            "Age stage",
                                            "Sex",
                                            "Creature type",
                                            "Classifier genus (C2)",
                                            "Instincts queued",
                                            "Dead",
                                            "Asleep",
                                            "Unconscious",
                                            "Motor action (CurrAction)",
                                            "Involuntary action",
                                            "Concentration scale",
                                            "Drive 0: Drive 0"};
    // Compares from behind the leading rows up to the first drive; the rest of the block is
    // checked by counts and by its last two rows.
    EXPECT_EQ(std::vector<wxString>(fields.begin() + 5, fields.begin() + 5 + expected.size()), expected);
    EXPECT_EQ(*Value(rows, "Agent ID"), "77");
    EXPECT_EQ(*Value(rows, "World tick (STIK / SysTick)"), "821");
    EXPECT_EQ(*Value(rows, "Age (CAMN minutes)"), "10");
    EXPECT_EQ(*Value(rows, "Age stage"), "Age 7 (7)");
    EXPECT_EQ(*Value(rows, "Sex"), "Female (2)");
    EXPECT_EQ(*Value(rows, "Creature type"), "Norn");
    // The record holds 3, so this proves that a nonzero byte other than 1 also counts as asleep.
    EXPECT_EQ(*Value(rows, "Asleep"), "Yes");
    EXPECT_EQ(*Value(rows, "Motor action (CurrAction)"), "Eat (5)");
    EXPECT_EQ(*Value(rows, "Involuntary action"), "Reflex 2");
    EXPECT_EQ(*Value(rows, "Concentration scale"),
              "C2 drive and chemical bytes are divided by 255 in the overview and history.");
    EXPECT_EQ(CountPrefix(rows, "Drive "), 17u);
    EXPECT_EQ(*Value(rows, "Drive 16: Drive 16"), "200 / 255");
    EXPECT_EQ(CountPrefix(rows, "Chemical "), 256u);
    EXPECT_EQ(rows[rows.size() - 2].first, "Lobe 0");
    EXPECT_EQ(rows[rows.size() - 2].second, "3 output bytes, 3 state bytes, raw range 0-255");
    // The second lobe has no bytes but keeps its row, and with no capture set nothing follows it.
    EXPECT_EQ(rows.back().second, "0 output bytes, 0 state bytes, raw range 0-255");
}

// Build 45 adds the biological tick, gives the age in update ticks (6000) instead of minutes (10),
// and lists the raw bytes next to their yes or no readings.
TEST(DiagnosticFields, C2Build45ShowsNativeRows) {
    EngineSnapshot snapshot = C2Snapshot(45);
    // A negative decision and a cleared invoCapable remove both action rows, so "Unconscious" is
    // directly followed by "Target ID (IT)" in the expected list.
    snapshot.creature.decision = -1;
    snapshot.creature.invoCapable = false;
    auto monitor = std::make_shared<C2Monitor::Snapshot>(*snapshot.creatureRecord);
    // Zero is no known sex. The row stays and shows the number, "Unavailable (0)", whereas the
    // Creatures 3 block shows the bare word.
    monitor->sex = 0;
    snapshot.creatureRecord = monitor;
    snapshot.classicDetails = std::make_shared<C2Details::Capture>();
    const DiagnosticRows rows = BuildDiagnosticRows(&snapshot);
    const std::vector<wxString> fields = Fields(rows);
    const std::vector<wxString> expected = {"Engine build (VRSN)",
                                            "World tick (STIK / SysTick)",
                                            "Biological tick (BioTick)",
                                            "Age (live update ticks)",
                                            "Age stage",
                                            "Sex",
                                            "Creature type",
                                            "Classifier genus (C2)",
                                            "Instincts queued",
                                            "Dead",
                                            "Asleep",
                                            "Unconscious",
                                            "Target ID (IT)",
                                            "Dreaming",
                                            "Zombie",
                                            "Death emitter byte",
                                            "Sleep byte",
                                            "Unconscious value",
                                            "Zombie byte",
                                            "Dreaming countdown",
                                            "C2 context",
                                            "Concentration scale"};
    // Offset 9 is the five leading rows plus "Game", "Creature name", "Moniker" and "Agent ID",
    // which build 44 already checks.
    EXPECT_EQ(std::vector<wxString>(fields.begin() + 9, fields.begin() + 9 + expected.size()), expected);
    EXPECT_EQ(*Value(rows, "Biological tick (BioTick)"), "512");
    EXPECT_EQ(*Value(rows, "Age (live update ticks)"), "6000");
    EXPECT_EQ(*Value(rows, "Sex"), "Unavailable (0)");
    EXPECT_EQ(*Value(rows, "Target ID (IT)"), "99");
    EXPECT_EQ(*Value(rows, "Dreaming"), "No");
    EXPECT_EQ(*Value(rows, "Dreaming countdown"), "0");
    EXPECT_EQ(*Value(rows, "Sleep byte"), "3");
    EXPECT_EQ(*Value(rows, "C2 context"),
              "Unavailable (attention, reach, expression, direction and carrier)");
    // The event-stream rows close the block, after the lobes.
    EXPECT_EQ(rows.back().first, "Monitor restarts");
    // Both fields are known to matter here: a missing event row would give -1 and fail the
    // comparison.
    EXPECT_LT(IndexOf(rows, "Lobe 1"), IndexOf(rows, "Event records rejected"));
}

TEST(DiagnosticFields, C2ContextRowsWithLabels) {
    // Needs a name: an unnamed temporary would be destroyed at the end of this statement and empty
    // the store before the rows are built. Each line of a file is a number, a bar and the label.
    const C2LabelFiles labels({{"expressions.txt", "3|Angry\n"}, {"ages.txt", "7|Senile\n"}});
    EngineSnapshot snapshot = C2Snapshot(44);
    auto monitor = std::make_shared<C2Monitor::Snapshot>(*snapshot.creatureRecord);
    // The reach value is left at its default, which the "Can reach target" row shows as "No".
    C2Monitor::C2CreatureContext context;
    context.attentionCategory = 4;
    context.expression = 3;
    context.direction = 5;
    context.targetFamily = 2;
    context.targetGenus = 8;
    context.targetSpecies = 9;
    // One more than the largest signed 32-bit integer. It must print as 2147483648 and not as a
    // negative number.
    context.carrierId = 0x80000000u;
    context.carrierFamily = 4;
    context.carrierGenus = 1;
    context.carrierSpecies = 2;
    monitor->context = context;
    snapshot.creatureRecord = monitor;
    const DiagnosticRows rows = BuildDiagnosticRows(&snapshot);
    // Without native fields a context still shows, and no "C2 context" row.
    EXPECT_EQ(IndexOf(rows, "C2 context"), -1);
    // The context rows stand between the action rows and the concentration note; this check fixes
    // the first of them and the last check in the test fixes the end.
    EXPECT_EQ(IndexOf(rows, "Involuntary action") + 1, IndexOf(rows, "Motor attention (IT category)"));
    EXPECT_EQ(*Value(rows, "Age stage"), "Senile (7)");
    EXPECT_EQ(*Value(rows, "Motor attention (IT category)"), "Food (4)");
    EXPECT_EQ(*Value(rows, "Can reach target"), "No");
    // The names come from the loaded files, while direction 5 has no label there and keeps its
    // numbered form below.
    EXPECT_EQ(*Value(rows, "Expression"), "Angry (3)");
    EXPECT_EQ(*Value(rows, "Direction"), "Direction 5 (5)");
    EXPECT_EQ(*Value(rows, "Target classifier"), "2 8 9");
    EXPECT_EQ(*Value(rows, "Carrier ID (carrying creature)"), "2147483648");
    EXPECT_EQ(*Value(rows, "Carrier classifier"), "4 1 2");
    EXPECT_EQ(IndexOf(rows, "Carrier classifier") + 1, IndexOf(rows, "Concentration scale"));
}

// The capture is present, but without the record the block stops after one "Unavailable" row.
// Comparing to the very end of the list also proves that no drive, lobe or event rows follow.
TEST(DiagnosticFields, C2WithoutNativeRecord) {
    EngineSnapshot snapshot = C2Snapshot(45);
    snapshot.creatureRecord.reset();
    snapshot.classicDetails = std::make_shared<C2Details::Capture>();
    const DiagnosticRows rows = BuildDiagnosticRows(&snapshot);
    const std::vector<wxString> fields = Fields(rows);
    EXPECT_EQ(std::vector<wxString>(fields.begin() + 5, fields.end()),
              (std::vector<wxString>{"Game", "Creature name", "Moniker", "Agent ID", "C2 native fields"}));
    EXPECT_EQ(rows.back().second, "Unavailable");
}

// Compares the whole block to its end, so it also proves that this game gets no drive, chemical or
// event rows. Lobe rows are named after the short key "attn", not after the longer name
// "Attention".
TEST(DiagnosticFields, C3Block) {
    EngineSnapshot snapshot = C3Snapshot();
    const DiagnosticRows rows = BuildDiagnosticRows(&snapshot);
    const std::vector<wxString> fields = Fields(rows);
    const std::vector<wxString> expected = {"Creature name",
                                            "Moniker",
                                            "Agent ID",
                                            "World tick",
                                            "Age",
                                            "Sex",
                                            "Creature type",
                                            "Biological genus (HIST GNUS)",
                                            "Brain attention",
                                            "Motor attention",
                                            "Attention differs",
                                            "Brain decision",
                                            "Motor action",
                                            "Target agent",
                                            "Target ID",
                                            "Can reach target",
                                            "Running script",
                                            "Carrying",
                                            "Carried agent ID",
                                            "Instincts queued",
                                            "Expression",
                                            "Direction",
                                            "Dead",
                                            "Asleep",
                                            "Dreaming",
                                            "Unconscious",
                                            "Zombie",
                                            "Mind enabled",
                                            "Motor enabled",
                                            "Community Edition",
                                            "Lobe attn",
                                            "Lobe decn"};
    EXPECT_EQ(std::vector<wxString>(fields.begin() + 5, fields.end()), expected);
    EXPECT_EQ(*Value(rows, "Agent ID"), "1234");
    // Stage 4 is shown by name, followed by the age in ticks.
    EXPECT_EQ(*Value(rows, "Age"), "Adult (tick 1200)");
    EXPECT_EQ(*Value(rows, "Sex"), "Male");
    EXPECT_EQ(*Value(rows, "Creature type"), "Norn");
    EXPECT_EQ(*Value(rows, "Brain attention"), "Toy (3)");
    EXPECT_EQ(*Value(rows, "Motor attention"), "Toy (3)");
    EXPECT_EQ(*Value(rows, "Attention differs"), "No");
    // The brain side and the motor side word the lack of a decision differently: "--" when the
    // lobe has no winner, "None" for a negative motor action.
    EXPECT_EQ(*Value(rows, "Brain decision"), "--");
    EXPECT_EQ(*Value(rows, "Motor action"), "None");
    EXPECT_EQ(*Value(rows, "Target agent"), "None");
    EXPECT_EQ(*Value(rows, "Target ID"), "None");
    EXPECT_EQ(*Value(rows, "Carried agent ID"), "42");
    EXPECT_EQ(*Value(rows, "Running script"), "Eat");
    EXPECT_EQ(*Value(rows, "Carrying"), "A ball");
    // Expression and direction are not set by C3Snapshot, so these two rows show the names of
    // their default values.
    EXPECT_EQ(*Value(rows, "Expression"), "Normal");
    EXPECT_EQ(*Value(rows, "Direction"), "North");
    EXPECT_EQ(*Value(rows, "Mind enabled"), "Yes");
    EXPECT_EQ(*Value(rows, "Lobe attn"), "Toy (neuron 3)");
    EXPECT_EQ(*Value(rows, "Lobe decn"), "No winner");
}

// The row compares the winner of the "attn" lobe with the motor attention. Without such a lobe, or
// without a winner in it, there is nothing to compare and the answer is "No".
TEST(DiagnosticFields, C3AttentionDiffers) {
    struct Case {
        std::vector<LobeWinner> lobes;
        std::int32_t motorAttention;
        const char* expected;
    };
    // The first two cases are equal and different values. The next two have no winner and no
    // "attn" lobe. The fifth key has a fifth byte, a null, so a comparison that stops at the null
    // would wrongly match it. In the sixth, "attnx" must not match by prefix; the real lobe holds
    // 5 and agrees. The last has the key twice: the first entry, 3, decides, so the answer is
    // "Yes" where the second entry would give "No".
    const std::vector<Case> cases = {
        {{{"attn", "", 3, "A"}}, 3, "No"},
        {{{"attn", "", 3, "A"}}, 5, "Yes"},
        {{{"attn", "", -1, ""}}, 5, "No"},
        {{{"decn", "", 3, "A"}}, 5, "No"},
        {{{std::string("attn\0", 5), "", 3, "A"}}, 5, "No"},
        {{{"attnx", "", 3, "A"}, {"attn", "", 5, "B"}}, 5, "No"},
        {{{"attn", "", 3, "A"}, {"attn", "", 5, "B"}}, 5, "Yes"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EngineSnapshot snapshot = C3Snapshot();
        snapshot.creature.lobeWinners = cases[i].lobes;
        snapshot.creature.attention = cases[i].motorAttention;
        EXPECT_EQ(*Value(BuildDiagnosticRows(&snapshot), "Attention differs"), cases[i].expected) << i;
    }
}

// The first part walks through names and out-of-range numbers, the second through the texts for a
// target without a name, an involuntary action, an unknown sex and odd lobe keys.
TEST(DiagnosticFields, C3NamesAndFallbacks) {
    struct Case {
        std::int32_t expression;
        std::int32_t direction;
        const char* expressionText;
        const char* directionText;
    };
    // Expression 5 still has a name and 6 does not; direction 3 has one and 4 does not. Unlike the
    // other two games, the fallback is a plain "Unknown" without the number, for negative values
    // too.
    for (const Case& c : std::vector<Case>{{3, 3, "Angry", "West"},
                                           {5, 2, "Sleepy", "East"},
                                           {6, 4, "Unknown", "Unknown"},
                                           {-1, -1, "Unknown", "Unknown"}}) {
        EngineSnapshot snapshot = C3Snapshot();
        snapshot.creature.expression = c.expression;
        snapshot.creature.direction = c.direction;
        const DiagnosticRows rows = BuildDiagnosticRows(&snapshot);
        EXPECT_EQ(*Value(rows, "Expression"), c.expressionText) << c.expression;
        EXPECT_EQ(*Value(rows, "Direction"), c.directionText) << c.direction;
    }

    EngineSnapshot snapshot = C3Snapshot();
    // With a target present but its name left empty, "Target agent" is an empty text instead of
    // "None", while the ID row still shows 17.
    snapshot.creature.hasTarget = true;
    snapshot.creature.targetAgent = 17;
    snapshot.creature.invoCapable = true;
    snapshot.creature.involuntary = 1;
    snapshot.creature.sex = 0;
    // Three keys that can't be shown plainly. FF is printed as hex, the empty key leaves just the
    // prefix, and one tab turns the whole key into hex: the bytes 61, 09 and 62 give 0x610962.
    // Neuron 0 in the first entry is a real winner; only the negative number means none.
    snapshot.creature.lobeWinners = {{"\xFF", "", 0, "N"}, {"", "", -1, ""}, {"a\tb", "", -1, ""}};
    const DiagnosticRows rows = BuildDiagnosticRows(&snapshot);
    EXPECT_EQ(*Value(rows, "Target agent"), "");
    EXPECT_EQ(*Value(rows, "Target ID"), "17");
    EXPECT_EQ(*Value(rows, "Sex"), "Unavailable");
    // The optional involuntary row goes directly after the instincts row.
    EXPECT_EQ(IndexOf(rows, "Instincts queued") + 1, IndexOf(rows, "Involuntary action"));
    EXPECT_EQ(*Value(rows, "Involuntary action"), "Lay Egg (1)");
    EXPECT_EQ(*Value(rows, "Lobe 0xFF"), "N (neuron 0)");
    EXPECT_TRUE(Value(rows, "Lobe ").has_value());
    EXPECT_TRUE(Value(rows, "Lobe 0x610962").has_value());
}

// Calls AddEventStreamRows directly, without a snapshot, to fix its complete output: captured
// sections, then section errors, then the counters, with the last rejected record among them.
TEST(DiagnosticFields, EventStreamRows) {
    C2Details::Capture capture;
    // The keys are given out of order on purpose; the rows come out sorted, "a" before "b" before
    // "goals". A section may have both a tick and an error, as "goals" does here, and then gets a
    // row in each group.
    capture.sectionTicks = {{"b", 7}, {"a", -3}, {"goals", 821}};
    capture.sectionErrors = {{"goals", "Incomplete goal table"},
                             {"chemical:12", "Invalid C2 chemical trace"}};
    capture.diagnostics.rejectedRecords = 3;
    capture.diagnostics.truncatedReplies = 1;
    capture.diagnostics.lastRejectError = "Invalid, unsupported, or truncated C2 event record";
    capture.diagnostics.lastRejectedRecord = "X|1|2";
    // The largest unsigned 64-bit value, to catch a signed or narrower conversion when the count
    // is printed.
    capture.missedEvents = 18446744073709551615ull;
    capture.restarts = 2;
    DiagnosticRows rows;
    // The word for the tick comes from the caller and is put before the number: "world tick" here,
    // "BioTick" in the Creatures 1 rows.
    AddEventStreamRows(rows, capture, "world tick");
    const DiagnosticRows expected = {
        {"Captured: a", "world tick -3"},
        {"Captured: b", "world tick 7"},
        {"Captured: goals", "world tick 821"},
        {"Unavailable: chemical:12", "Invalid C2 chemical trace"},
        {"Unavailable: goals", "Incomplete goal table"},
        {"Event records rejected", "3"},
        {"Truncated event replies", "1"},
        {"Last rejected record", "Invalid, unsupported, or truncated C2 event record: X|1|2"},
        {"Events missed between polls", "18446744073709551615"},
        {"Monitor restarts", "2"},
    };
    // Compares fields, values and order in one step, so a surplus row fails as well.
    EXPECT_EQ(rows, expected);
}

// The four counters are shown even when they are zero, so a quiet stream can be told from a
// missing one. The row for the last rejected record appears only when there is one.
TEST(DiagnosticFields, EventStreamRowsOfAQuietCapture) {
    C2Details::Capture capture;
    DiagnosticRows rows;
    AddEventStreamRows(rows, capture, "BioTick");
    const DiagnosticRows expected = {{"Event records rejected", "0"},
                                     {"Truncated event replies", "0"},
                                     {"Events missed between polls", "0"},
                                     {"Monitor restarts", "0"}};
    EXPECT_EQ(rows, expected);
}

TEST(DiagnosticFields, EventStreamTextsThatAreNotUtf8) {
    C2Details::Capture capture;
    capture.sectionTicks = {{"\xFF", 1}};
    // Text that isn't valid UTF-8 is dropped as a whole: the readable "bad " goes too, and the
    // expected value is empty. The key FF above likewise leaves just "Captured: ".
    capture.sectionErrors = {{"x", "bad \xFF"}};
    capture.diagnostics.lastRejectError = "Invalid C2 event record";
    // The parser keeps the first 2048 bytes; here they end in the first byte of a two-byte letter.
    capture.diagnostics.lastRejectedRecord = std::string(2047, 'a') + "\xC3";
    DiagnosticRows rows;
    AddEventStreamRows(rows, capture, "BioTick");
    EXPECT_EQ(rows[0].first, "Captured: ");
    EXPECT_EQ(rows[1].second, "");
    // The cut-off lead byte at the end is removed and the 2047 letters before it survive. Without
    // that trimming, the whole text would be lost to the rule checked in the rows above.
    EXPECT_EQ(*Value(rows, "Last rejected record"), "Invalid C2 event record: " + wxString(2047, 'a'));

    // A record that is not UTF-8 anywhere else still comes out empty.
    capture.diagnostics.lastRejectedRecord = "\xFF|1";
    // AddEventStreamRows appends to the list it is given. Without clearing it, Value would find
    // the row from the first call.
    rows.clear();
    AddEventStreamRows(rows, capture, "BioTick");
    // The bad byte now comes first, so it is no cut-off tail. The conversion fails for the joined
    // text, and the reject reason in front of the record disappears with it.
    EXPECT_EQ(*Value(rows, "Last rejected record"), "");
}
