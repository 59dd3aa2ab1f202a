/*
 * Checks the parts of the overview facts shared by the games, and the rows and cards of Creatures
 * 3. BuildOverviewFacts turns a snapshot into a title, identity facts or a replacement text, cards
 * and optional rows, and tests change one snapshot field at a time to see which text follows.
 * AttentionWarningWanted is checked separately; it compares the winner of the brain's attention
 * lobe with the attention of the motor side.
 */
#include "ui/tabs/overview/OverviewFacts.h"
#include "ui/overview/OverviewSnapshots.h"

#include <gtest/gtest.h>

namespace {

using namespace Overview;
using OverviewTest::Creatures3Snapshot;

// Returns a marker text for a missing label, so the comparison fails with a readable message. An
// empty string could be mistaken for a fact with an empty value.
wxString FactValue(const OverviewFacts& facts, const wxString& label) {
    for (const InspectorUi::Fact& fact : facts.identityFacts)
        if (fact.label == label)
            return fact.value;
    return "(absent)";
}

std::vector<wxString> FactLabels(const OverviewFacts& facts) {
    std::vector<wxString> labels;
    for (const InspectorUi::Fact& fact : facts.identityFacts)
        labels.push_back(fact.label);
    return labels;
}

// The ids come out in enum order, so a caller that compares against a list has to write that list
// in the same order.
std::vector<FactRowId> SetRows(const OverviewFacts& facts) {
    std::vector<FactRowId> set;
    for (std::size_t i = 0; i < kFactRowCount; ++i)
        if (facts.rows[i])
            set.push_back(static_cast<FactRowId>(i));
    return set;
}

TEST(OverviewFacts, RowLabelsNameTheRowsBothWays) {
    EXPECT_STREQ(FactRowLabel(FactRowId::BrainAttention), "Brain attention");
    EXPECT_STREQ(FactRowLabel(FactRowId::WorldTime), "World time");
    // Every label must lead back to its own row. Two rows with the same label would break this, as
    // a lookup can return only one of them.
    for (std::size_t i = 0; i < kFactRowCount; ++i)
        EXPECT_EQ(FactRowForLabel(FactRowLabel(static_cast<FactRowId>(i))), static_cast<FactRowId>(i));
    // "Brain" is the beginning of a real label, so this rules out matching by prefix.
    EXPECT_FALSE(FactRowForLabel("Brain"));
}

TEST(OverviewFacts, WithoutCreature) {
    // A null snapshot and a snapshot without a creature are different states: the first means a
    // change is under way, the second that nothing is selected.
    const OverviewFacts none = BuildOverviewFacts(nullptr);
    EXPECT_EQ(none.title, "Creature overview");
    EXPECT_TRUE(none.identityAsText);
    EXPECT_EQ(none.identityText, "Changing creature...");
    EXPECT_TRUE(SetRows(none).empty());
    EXPECT_FALSE(none.cards[0].shown);
    EXPECT_FALSE(none.cards[1].shown);
    EXPECT_FALSE(none.instinctQueue.shown);
    EXPECT_FALSE(none.showTargetVisible);

    EngineSnapshot snapshot;
    EXPECT_EQ(BuildOverviewFacts(&snapshot).identityText, "No creature selected");
    // An error text replaces the "No creature selected" message, but it still counts as having no
    // creature, so no rows are set.
    snapshot.creature.error = "The creature was removed";
    const OverviewFacts failed = BuildOverviewFacts(&snapshot);
    EXPECT_EQ(failed.identityText, "The creature was removed");
    EXPECT_TRUE(SetRows(failed).empty());
}

TEST(OverviewFacts, TitleIsTheNameOrUnnamed) {
    EngineSnapshot snapshot = Creatures3Snapshot();
    EXPECT_EQ(BuildOverviewFacts(&snapshot).title, "Alba");
    snapshot.creature.name.clear();
    EXPECT_EQ(BuildOverviewFacts(&snapshot).title, "Unnamed creature");
}

TEST(OverviewFacts, IdentityFactsOfEachGame) {
    const EngineSnapshot c3 = Creatures3Snapshot();
    const OverviewFacts facts = BuildOverviewFacts(&c3);
    EXPECT_FALSE(facts.identityAsText);
    // The order of the labels is part of the check. Creatures 2 lacks Mind and Motor, and
    // Creatures 1 lacks Agent as well.
    EXPECT_EQ(FactLabels(facts), (std::vector<wxString>{"Type", "Stage", "Sex", "Age", "Agent", "State",
                                                        "Mind", "Motor", "Moniker"}));
    EXPECT_EQ(FactValue(facts, "Type"), "Norn");
    EXPECT_EQ(FactValue(facts, "Stage"), "Adult");
    EXPECT_EQ(FactValue(facts, "Sex"), "Female");
    EXPECT_EQ(FactValue(facts, "Age"), "4000 ticks");
    EXPECT_EQ(FactValue(facts, "Agent"), "4242");
    EXPECT_EQ(FactValue(facts, "State"), "Awake");
    EXPECT_EQ(FactValue(facts, "Mind"), "active");
    EXPECT_EQ(FactValue(facts, "Moniker"), "001-alba");

    const EngineSnapshot c2 = OverviewTest::Creatures2Snapshot(45);
    const OverviewFacts c2Facts = BuildOverviewFacts(&c2);
    EXPECT_EQ(FactLabels(c2Facts),
              (std::vector<wxString>{"Type", "Stage", "Sex", "Age", "Agent", "State", "Moniker"}));
    // The classic games show age as a clock, while Creatures 3 shows raw ticks.
    EXPECT_EQ(FactValue(c2Facts, "Age"), "2:05");
    EXPECT_EQ(FactValue(c2Facts, "Stage"), "Age 4"); // no ages.txt loaded

    const EngineSnapshot c1 = OverviewTest::Creatures1Snapshot(5);
    EXPECT_EQ(FactLabels(BuildOverviewFacts(&c1)),
              (std::vector<wxString>{"Type", "Stage", "Sex", "Age", "State", "Moniker"}));
}

TEST(OverviewFacts, IdentityValueTables) {
    EngineSnapshot snapshot = Creatures3Snapshot();
    // A reference into the snapshot, so edits through c are seen by the next BuildOverviewFacts
    // call.
    CreatureSnapshot& c = snapshot.creature;
    c.dead = true;
    c.asleep = true;
    c.sex = 0;
    // Stage 9 is outside the known stages and must give "Unknown" instead of reading past a table.
    c.ageStage = 9;
    c.genus = 4;
    c.mindEnabled = false;
    OverviewFacts facts = BuildOverviewFacts(&snapshot);
    // Several states can hold at once. They are joined with a comma in a fixed order, and "Awake"
    // does not appear beside them.
    EXPECT_EQ(FactValue(facts, "State"), "Dead, Asleep");
    EXPECT_EQ(FactValue(facts, "Sex"), "Sex unknown");
    EXPECT_EQ(FactValue(facts, "Stage"), "Unknown");
    EXPECT_EQ(FactValue(facts, "Type"), "Geat");
    EXPECT_EQ(FactValue(facts, "Mind"), "disabled");

    // Clears the first two flags so that the second text holds just the other three states.
    c.dead = c.asleep = false;
    c.unconscious = c.dreaming = c.zombie = true;
    EXPECT_EQ(FactValue(BuildOverviewFacts(&snapshot), "State"), "Unconscious, Dreaming, Zombie");
}

TEST(OverviewFacts, MinutesClock) {
    // 125 seconds are 2 minutes and 5 seconds, with the seconds padded to two characters.
    EXPECT_EQ(MinutesClockText(125), "2:05");
    EXPECT_EQ(MinutesClockText(0), "0:00");
    EXPECT_EQ(MinutesClockText(605), "10:05");
    // Division truncates towards zero and the remainder keeps the sign, so -61 splits into -1 and
    // -1. In -65 the "-5" already fills two characters and gets no zero.
    EXPECT_EQ(MinutesClockText(-61), "-1:-1");
    EXPECT_EQ(MinutesClockText(-65), "-1:-5");
}

TEST(OverviewFacts, Creatures3RowsAndCards) {
    const EngineSnapshot snapshot = Creatures3Snapshot();
    const OverviewFacts facts = BuildOverviewFacts(&snapshot);
    EXPECT_TRUE(facts.cards[0].shown);
    EXPECT_TRUE(facts.cards[1].shown);
    EXPECT_EQ(*facts.cards[0].caption, "Brain decision");
    // Both cards say "push" but carry different numbers: 7 is the neuron in the brain and 3 the
    // motor action, so the values must not be mixed up.
    EXPECT_EQ(*facts.cards[0].value, "push (neuron 7)");
    EXPECT_EQ(*facts.cards[1].caption, "Motor action");
    EXPECT_EQ(*facts.cards[1].value, "push (3)");

    struct Row {
        FactRowId row;
        const char* text;
    };
    // Listed in enum order, because the ids are compared below with the ordered result of SetRows.
    const Row rows[] = {
        {FactRowId::BrainAttention, "ball (4)"},
        {FactRowId::MotorAttention, "toy (2)"},
        {FactRowId::Target, "Ball, #77"},
        {FactRowId::CanReachTarget, "Yes"},
        {FactRowId::RunningScript, "Ball: push"},
        {FactRowId::Carrying, "Carrot, #12"},
        {FactRowId::Expression, "Happy"},
        {FactRowId::Facing, "East"},
        {FactRowId::InvoluntaryAction, "Sneeze (2)"},
        {FactRowId::Instincts, "3 pending"},
    };
    std::vector<FactRowId> expected;
    for (const Row& row : rows) {
        expected.push_back(row.row);
        // Stops the test on an unset row, since the next line dereferences it.
        ASSERT_TRUE(facts.Row(row.row)) << FactRowLabel(row.row);
        EXPECT_EQ(*facts.Row(row.row), row.text) << FactRowLabel(row.row);
    }
    // The loop above proves that the listed rows are set; this comparison proves that no others
    // are.
    EXPECT_EQ(SetRows(facts), expected);
    EXPECT_EQ(facts.showTargetAgent, 77);
    EXPECT_TRUE(facts.showTargetVisible);
    EXPECT_FALSE(facts.instinctQueue.shown);
}

TEST(OverviewFacts, Creatures3WithoutTargetOrReflexes) {
    EngineSnapshot snapshot = Creatures3Snapshot();
    CreatureSnapshot& c = snapshot.creature;
    // A negative agent number must not reach the button, so showTargetAgent becomes 0.
    c.targetAgent = -5;
    c.targetText.clear();
    c.hasTarget = false;
    c.invoCapable = false;
    // Without an agent number the carried object keeps its name and loses the suffix: "Carrot,
    // #12" becomes "Carrot".
    c.carriedAgent = 0;
    // The two cards word a missing decision differently: -1 gives "--" for the brain and "None"
    // for the motor action.
    c.brainDecision = -1;
    c.decision = -1;
    // One value too high and one below zero, so both ends of the name lookups are covered.
    c.expression = 7;
    c.direction = -1;
    const OverviewFacts facts = BuildOverviewFacts(&snapshot);
    EXPECT_EQ(*facts.Row(FactRowId::Target), "None");
    EXPECT_EQ(facts.showTargetAgent, 0);
    EXPECT_FALSE(facts.showTargetVisible);
    EXPECT_FALSE(facts.Row(FactRowId::InvoluntaryAction));
    EXPECT_EQ(*facts.Row(FactRowId::Carrying), "Carrot");
    EXPECT_EQ(*facts.cards[0].value, "--");
    EXPECT_EQ(*facts.cards[1].value, "None");
    EXPECT_EQ(*facts.Row(FactRowId::Expression), "Unknown");
    EXPECT_EQ(*facts.Row(FactRowId::Facing), "Unknown");
}

TEST(OverviewFacts, AttentionWarning) {
    EngineSnapshot snapshot = Creatures3Snapshot();
    EXPECT_TRUE(AttentionWarningWanted(&snapshot)); // brain neuron 4, motor attention 2
    // Both sides now say 4, and agreement ends the warning.
    snapshot.creature.attention = 4;
    EXPECT_FALSE(AttentionWarningWanted(&snapshot));

    // Each change removes one precondition: a winner, the attention lobe itself, a valid creature,
    // and the right game. The plus signs give the lambdas one common pointer type.
    const auto cases = {
        +[](EngineSnapshot& s) { s.brain.lobes[1].winner = -1; },
        +[](EngineSnapshot& s) { s.brain.lobes.erase(s.brain.lobes.begin() + 1); },
        +[](EngineSnapshot& s) { s.creature.valid = false; },
        +[](EngineSnapshot& s) { s.game = GameKind::Creatures2; },
    };
    for (auto change : cases) {
        // A fresh snapshot for each case, still in the state that wants the warning, so the change
        // alone must turn it off.
        EngineSnapshot other = Creatures3Snapshot();
        change(other);
        EXPECT_FALSE(AttentionWarningWanted(&other));
    }
    EXPECT_FALSE(AttentionWarningWanted(nullptr));

    // Only the first lobe tagged "attn" counts.
    EngineSnapshot twice = Creatures3Snapshot();
    BrainLobe second;
    second.token = "attn";
    second.winner = 2;
    // The inserted lobe comes first and its winner 2 equals the motor attention, so there is no
    // warning. Reading the later lobe, with winner 4, would give one.
    twice.brain.lobes.insert(twice.brain.lobes.begin(), second);
    EXPECT_FALSE(AttentionWarningWanted(&twice));
}

} // namespace
