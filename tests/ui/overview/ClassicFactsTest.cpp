/*
 * Checks the overview facts built for Creatures 1 and Creatures 2, where the engine build number
 * decides how much can be shown. Tests take a prepared snapshot for a game and build, sometimes
 * swap or drop one of its records, and pass it to BuildOverviewFacts. The result is then read as
 * cards, optional text rows, the show-target state and the instinct queue table. Records hang off
 * the snapshot by shared pointer, so tests copy a record before editing it and put the copy back.
 * SetRows and ExpectRows turn the row array into a map, so a row that should be absent is checked
 * as strictly as one that should be present.
 */
#include "engine/model/C1DataSnapshot.h"
#include "engine/model/C2DetailsCapture.h"
#include "engine/model/C2MonitorSnapshot.h"
#include "ui/overview/OverviewSnapshots.h"
#include "ui/tabs/overview/OverviewFacts.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace Overview;
using OverviewTest::Creatures1Snapshot;
using OverviewTest::Creatures2Snapshot;
using Rows = std::map<FactRowId, wxString>;

// Unset rows are left out of the map instead of stored as empty text, so an empty map means that
// no row was set at all.
Rows SetRows(const OverviewFacts& facts) {
    Rows rows;
    for (std::size_t i = 0; i < kFactRowCount; ++i)
        if (facts.rows[i])
            rows[static_cast<FactRowId>(i)] = *facts.rows[i];
    return rows;
}

// Compares in both directions: the first loop finds missing or different rows, the second finds
// rows nobody expected. The failures are non-fatal, so one run reports every difference. A new row
// in BuildOverviewFacts therefore fails the callers until they list it.
void ExpectRows(const OverviewFacts& facts, const Rows& expected) {
    const Rows rows = SetRows(facts);
    for (const auto& [row, text] : expected) {
        const auto found = rows.find(row);
        if (found == rows.end())
            ADD_FAILURE() << "row not set: " << FactRowLabel(row);
        else
            EXPECT_EQ(found->second, text) << FactRowLabel(row);
    }
    for (const auto& [row, text] : rows)
        if (expected.count(row) == 0)
            ADD_FAILURE() << "row set but not expected: " << FactRowLabel(row) << " = " << text.utf8_string();
}

std::vector<wxString> Cells(const InspectorUi::DataRow& row) {
    return row.cells;
}

TEST(ClassicFacts, Creatures2FromTheMonitorBuild) {
    const EngineSnapshot snapshot = Creatures2Snapshot(45);
    const OverviewFacts facts = BuildOverviewFacts(&snapshot);
    EXPECT_TRUE(facts.cards[0].shown);
    EXPECT_FALSE(facts.cards[1].shown);
    EXPECT_EQ(*facts.cards[0].caption, "Action");
    EXPECT_EQ(*facts.cards[0].value, "Neuron 3 (3)");
    // The list must be complete, because ExpectRows also rejects extra rows. Its order does not
    // matter, as both sides are maps keyed by row id.
    ExpectRows(facts, {{FactRowId::Target, "Category 5 UNID #99"},
                       {FactRowId::CanReachTarget, "Yes"},
                       {FactRowId::CarriedBy, "None"},
                       {FactRowId::Expression, "Expression 4 (4)"},
                       {FactRowId::Facing, "Direction 1 (1)"},
                       {FactRowId::InvoluntaryAction, "None"},
                       {FactRowId::Instincts, "2 pending"},
                       {FactRowId::LearningSignals, "Reward 10, punishment 20"},
                       {FactRowId::WorldTime, "BioTick 5000, world tick 12345"}});
    // The number matches the UNID in the target text above, so the button and the row must refer
    // to the same object.
    EXPECT_EQ(facts.showTargetAgent, 99);
    EXPECT_TRUE(facts.showTargetVisible);

    const InstinctQueueFacts& queue = facts.instinctQueue;
    // ASSERT ends the test here if the queue is hidden, and the size check below does the same, so
    // the indexing that follows stays within the rows.
    ASSERT_TRUE(queue.shown);
    EXPECT_EQ(queue.heading, "Instinct queue (2)");
    ASSERT_EQ(queue.rows.size(), 2u);
    EXPECT_EQ(queue.rows[0].key, 0u);
    EXPECT_EQ(queue.rows[1].key, 1u);
    EXPECT_EQ(Cells(queue.rows[0])[0], "Lobe 2: Neuron 5 (2:5)");
    // This same entry reads "Neuron 16" when the snapshot is a Creatures 1 one, so the wording for
    // this motor value depends on the game.
    EXPECT_EQ(Cells(queue.rows[0])[1], "No decision (concept only)");
    EXPECT_EQ(Cells(queue.rows[0])[2], "Chemical 7 (7)");
    EXPECT_EQ(Cells(queue.rows[0])[3], "48");
    // The second entry covers the other branches: an empty source list gets its own text, an
    // ordinary motor value is named as a neuron, and a negative amount keeps its sign.
    EXPECT_EQ(Cells(queue.rows[1]),
              (std::vector<wxString>{"No sources", "Neuron 2", "Chemical 9 (9)", "-3"}));
}

TEST(ClassicFacts, Creatures2BeforeTheMonitorBuild) {
    const EngineSnapshot snapshot = Creatures2Snapshot(44);
    const OverviewFacts facts = BuildOverviewFacts(&snapshot);
    EXPECT_TRUE(facts.cards[0].shown);
    EXPECT_EQ(*facts.cards[0].caption, "Motor action");
    EXPECT_EQ(*facts.cards[0].value, "Push (3)");
    // Only three rows are set for build 44. Target, reach, carrying, expression, facing and
    // learning rows have to stay unset, not show placeholder text.
    ExpectRows(facts, {{FactRowId::InvoluntaryAction, "Reflex 1"},
                       {FactRowId::WorldTime, "World tick 12345"},
                       {FactRowId::Instincts, "2 pending"}});
    EXPECT_FALSE(facts.showTargetVisible);
    EXPECT_FALSE(facts.instinctQueue.shown);

    EngineSnapshot noDecision = Creatures2Snapshot(44);
    // A decision of -1 means there is none. In this build that hides the whole card, whereas a
    // Creatures 3 snapshot keeps a value of "None" for the same number.
    noDecision.creature.decision = -1;
    noDecision.creature.invoCapable = false;
    const OverviewFacts without = BuildOverviewFacts(&noDecision);
    EXPECT_FALSE(without.cards[0].shown);
    EXPECT_FALSE(without.Row(FactRowId::InvoluntaryAction));
}

TEST(ClassicFacts, Creatures2MonitorRecordDetails) {
    EngineSnapshot snapshot = Creatures2Snapshot(45);
    // Copies the record so that it can be edited. The test keeps this pointer after handing it to
    // the snapshot, which is how the later change to the context reaches the next build of the
    // facts.
    auto monitor = std::make_shared<C2Monitor::Snapshot>(*snapshot.creatureRecord);
    monitor->context->targetId = 0;
    monitor->dreaming = 4;
    monitor->involuntary = 2;
    snapshot.creatureRecord = monitor;
    // With the details gone the queue table must vanish, yet the Instincts row still says "2
    // pending", so that count must not depend on the details.
    snapshot.classicDetails.reset();
    OverviewFacts facts = BuildOverviewFacts(&snapshot);
    // Target id 0 stands for no target: the row stays with its own wording, the reach row is
    // dropped, and the button is hidden with its agent at 0.
    EXPECT_EQ(*facts.Row(FactRowId::Target), "No target object");
    EXPECT_FALSE(facts.Row(FactRowId::CanReachTarget));
    EXPECT_FALSE(facts.showTargetVisible);
    EXPECT_EQ(facts.showTargetAgent, 0);
    // A non-zero dreaming value is appended as a countdown, here 4. With the unchanged record the
    // row is just "2 pending".
    EXPECT_EQ(*facts.Row(FactRowId::Instincts), "2 pending, dreaming (countdown 4)");
    EXPECT_EQ(*facts.Row(FactRowId::InvoluntaryAction), "Reflex 2");
    EXPECT_FALSE(facts.instinctQueue.shown);

    // Edits the record the snapshot already shares. A missing context differs from a context
    // without a target: Target becomes "Unavailable" and the four other rows fed by the context
    // disappear.
    monitor->context.reset();
    facts = BuildOverviewFacts(&snapshot);
    EXPECT_EQ(*facts.Row(FactRowId::Target), "Unavailable");
    for (const FactRowId row :
         {FactRowId::CanReachTarget, FactRowId::CarriedBy, FactRowId::Expression, FactRowId::Facing})
        EXPECT_FALSE(facts.Row(row)) << FactRowLabel(row);
}

// The queue needs both the captured flag and at least one entry. Each half is switched off alone,
// so neither condition can hide a failure of the other.
TEST(ClassicFacts, InstinctQueueOnlyWhenCapturedAndNotEmpty) {
    EngineSnapshot snapshot = Creatures2Snapshot(45);
    auto details = std::make_shared<C2Details::Capture>(*snapshot.classicDetails);
    // The snapshot shares this capture from here on, so the edits below take effect without
    // assigning it again.
    snapshot.classicDetails = details;
    details->hasInstinctQueue = false;
    EXPECT_FALSE(BuildOverviewFacts(&snapshot).instinctQueue.shown);
    details->hasInstinctQueue = true;
    details->instinctQueue.entries.clear();
    EXPECT_FALSE(BuildOverviewFacts(&snapshot).instinctQueue.shown);
}

TEST(ClassicFacts, WithoutTheGamesRecordOnlyTheIdentityAndMotorAction) {
    EngineSnapshot c2 = Creatures2Snapshot(45);
    // Build 45 without its record does not fall back to the three rows of build 44. Only the card
    // does, with the "Motor action" caption in place of "Action".
    c2.creatureRecord.reset();
    const OverviewFacts c2Facts = BuildOverviewFacts(&c2);
    EXPECT_TRUE(SetRows(c2Facts).empty());
    EXPECT_EQ(*c2Facts.cards[0].caption, "Motor action");
    EXPECT_FALSE(c2Facts.identityFacts.empty());

    EngineSnapshot c1 = Creatures1Snapshot(6);
    // The monitor record of build 6 is still attached here, but without the Creatures 1 record it
    // must not produce any rows or a card.
    c1.c1Record.reset();
    const OverviewFacts c1Facts = BuildOverviewFacts(&c1);
    EXPECT_TRUE(SetRows(c1Facts).empty());
    EXPECT_FALSE(c1Facts.cards[0].shown); // a Creatures 1 creature part has no decision of its own
}

TEST(ClassicFacts, Creatures1BeforeTheMonitorBuild) {
    const EngineSnapshot snapshot = Creatures1Snapshot(5);
    const OverviewFacts facts = BuildOverviewFacts(&snapshot);
    EXPECT_FALSE(facts.cards[0].shown);
    EXPECT_FALSE(facts.cards[1].shown);
    // Target is set even though no target is known: the row carries an instruction to the user, so
    // code must not take a set Target row as proof of a target.
    ExpectRows(facts, {{FactRowId::Target, "Select this creature in Creatures 1 to see its target."},
                       {FactRowId::CarriedBy, "None"},
                       {FactRowId::Position, "10, 20 to 30, 40"},
                       {FactRowId::WorldTime, "10:05 elapsed"}});
    EXPECT_FALSE(facts.showTargetVisible);

    // A build 6 engine without its monitor record reads like build 5.
    EngineSnapshot unmonitored = Creatures1Snapshot(6);
    unmonitored.creatureRecord.reset();
    // Comparing whole maps shows that the two snapshots agree on which rows are unset as well as
    // on the texts.
    EXPECT_EQ(SetRows(BuildOverviewFacts(&unmonitored)), SetRows(facts));
}

TEST(ClassicFacts, Creatures1FromTheMonitorBuild) {
    EngineSnapshot snapshot = Creatures1Snapshot(6);
    const OverviewFacts facts = BuildOverviewFacts(&snapshot);
    EXPECT_TRUE(facts.cards[0].shown);
    EXPECT_EQ(*facts.cards[0].caption, "Action");
    EXPECT_EQ(*facts.cards[0].value, "Neuron 2 (2)");
    // Compared with build 5, the monitor record adds the reflex, instinct and learning rows and
    // extends the world time with the BioTick. Target is "Unavailable" because this record has no
    // context yet.
    ExpectRows(facts, {{FactRowId::Target, "Unavailable"},
                       {FactRowId::InvoluntaryAction, "Reflex 3"},
                       {FactRowId::Instincts, "1 pending, dreaming (countdown 9)"},
                       {FactRowId::LearningSignals, "Reward 30, punishment 40"},
                       {FactRowId::CarriedBy, "None"},
                       {FactRowId::Position, "10, 20 to 30, 40"},
                       {FactRowId::WorldTime, "10:05 elapsed, BioTick 777"}});

    auto monitor = std::make_shared<C2Monitor::Snapshot>(*snapshot.creatureRecord);
    C2Monitor::C2CreatureContext context;
    context.expression = 1;
    context.direction = 3;
    context.canReach = 0;
    // With category -1 the text drops the category and reads "object #31", where a Creatures 2
    // context with a category gave "Category 5 UNID #99".
    context.attentionCategory = -1;
    context.targetId = 31;
    monitor->context = context;
    snapshot.creatureRecord = monitor;
    const OverviewFacts withContext = BuildOverviewFacts(&snapshot);
    EXPECT_EQ(*withContext.Row(FactRowId::Target), "object #31");
    EXPECT_EQ(*withContext.Row(FactRowId::CanReachTarget), "No");
    EXPECT_EQ(*withContext.Row(FactRowId::Expression), "Happy (1)");
    EXPECT_EQ(*withContext.Row(FactRowId::Facing), "West (3)");
    // Creatures 1 moves no camera to a target.
    EXPECT_FALSE(withContext.showTargetVisible);
}

TEST(ClassicFacts, Creatures1OverviewLine) {
    EngineSnapshot snapshot = Creatures1Snapshot(5);
    auto record = std::make_shared<C1Data::Snapshot>(*snapshot.c1Record);
    // Once the overview line is present, Position switches from the pair of corners, "10, 20 to
    // 30, 40", to the room form, "Room 3 at 100, 200".
    record->overview.present = true;
    record->overview.lifeForceText = "87%";
    record->overview.healthText = "Healthy";
    record->overview.pregnancyText = "Not pregnant";
    record->overview.room = 3;
    record->overview.x = 100;
    record->overview.y = 200;
    snapshot.c1Record = record;

    // The pregnancy text stays in the record throughout; only the sex changes. Value 1 must
    // suppress the row and value 2 must show it.
    snapshot.creature.sex = 1;
    OverviewFacts facts = BuildOverviewFacts(&snapshot);
    EXPECT_EQ(*facts.Row(FactRowId::LifeForce), "87%");
    EXPECT_EQ(*facts.Row(FactRowId::Health), "Healthy");
    EXPECT_EQ(*facts.Row(FactRowId::Position), "Room 3 at 100, 200");
    EXPECT_FALSE(facts.Row(FactRowId::Pregnancy));

    snapshot.creature.sex = 2;
    facts = BuildOverviewFacts(&snapshot);
    EXPECT_EQ(*facts.Row(FactRowId::Pregnancy), "Not pregnant");
}

TEST(ClassicFacts, Creatures1InstinctMotor16IsANeuron) {
    EngineSnapshot snapshot = Creatures1Snapshot(6);
    // Borrows the Creatures 2 queue, so the entries are identical and only the game differs. The
    // motor cell changes while the chemical cell reads the same.
    snapshot.classicDetails = Creatures2Snapshot(45).classicDetails;
    const OverviewFacts facts = BuildOverviewFacts(&snapshot);
    ASSERT_TRUE(facts.instinctQueue.shown);
    EXPECT_EQ(Cells(facts.instinctQueue.rows[0])[1], "Neuron 16");
    EXPECT_EQ(Cells(facts.instinctQueue.rows[0])[2], "Chemical 7 (7)");
}

} // namespace
