/*
 * Checks the English text built for recorded creature events: the one-line summary, the list of
 * name and value rows, and the ids of the agents involved. The helpers turn wxString results into
 * UTF-8 std::string, so the tests can compare them with plain literals and whole lists at once.
 * Expected names such as Carrot, Glucose or Rest come from the shared test catalogue, so a change
 * to that fixture changes what these tests must expect. Most cases start from a
 * default-constructed payload and set only the fields that matter, which means the default values
 * are under test too.
 */
#include "describe/C3EventTexts.h"

#include "DescribeFixtures.h"
#include "labels/Catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Describe;
using namespace C3Monitor;

namespace {

// Hands out a reference, so the catalogue behind TestCatalogue() has to outlive the call that uses
// it.
const Catalogue& Names() {
    return *DescribeTest::TestCatalogue();
}

std::string SummaryOf(const Payload& payload) {
    return C3EventSummary(Names(), payload).utf8_string();
}

using Rows = std::vector<std::pair<std::string, std::string>>;

// Keeps the rows in the order they were produced, so comparing two Rows values checks order and
// count as well as wording.
Rows RowsOf(const Event& event) {
    Rows rows;
    for (const FieldRow& row : C3EventFieldRows(Names(), event))
        rows.emplace_back(row.name.utf8_string(), row.value.utf8_string());
    return rows;
}

// The rows after the four that every event has.
Rows KindRowsOf(const Payload& payload) {
    Event event;
    // The other event fields stay at their defaults. Their values don't matter here, because the
    // rows they produce are the ones cut off below.
    event.payload = payload;
    Rows rows = RowsOf(event);
    EXPECT_GE(rows.size(), 4u);
    rows.erase(rows.begin(), rows.begin() + 4);
    return rows;
}

// Outcome 0 shows up differently in the two outputs: the summary adds no learning note for it,
// while the field rows print it as "No chemical".
ChemicalAdjustment Slot(std::int32_t chemical, float requested, float change, std::int32_t outcome = 0) {
    ChemicalAdjustment slot;
    slot.chemical = chemical;
    slot.requested = requested;
    slot.change = change;
    slot.learning.outcome = outcome;
    return slot;
}

// Stimulus 26 reads as "Eat" and classifier 2 21 3 as "Carrot" in the test catalogue. No
// adjustment slot is filled, so the summary of this value ends after the agent: "Eat from Carrot
// (#81)".
Stimulus EatFromCarrot() {
    Stimulus s;
    s.stimulus = 26;
    s.sourceAgent = 81;
    s.sourceFamily = 2;
    s.sourceGenus = 21;
    s.sourceSpecies = 3;
    return s;
}

TEST(C3EventSummary, Stimuli) {
    Stimulus delivered = EatFromCarrot();
    // Equal requested and actual changes collapse to one number, "Glucose +0.5".
    delivered.adjustments[0] = Slot(3, 0.5f, 0.5f);
    // Slot 1 is left unset on purpose for the list: it must be skipped without leaving a gap or a
    // stray comma. Here the change differs from the request, so it reads "+0.5 (concentration
    // +0.25)", and the learning outcome adds "(to response lobe)".
    delivered.adjustments[2] = Slot(200, 0.5f, 0.25f, LearningOutcome::ToResponseLobe);
    Stimulus halved = delivered;
    // Delivery 1 leaves the summary the same as for delivery 0.
    halved.delivery = 1;
    Stimulus ignored = delivered;
    // For deliveries 2 and 3 the delivery text takes the place of the chemical list, even though
    // the adjustments copied from the first stimulus are still filled in.
    ignored.delivery = 2;
    Stimulus woke = delivered;
    woke.delivery = 3;
    const Stimulus empty = EatFromCarrot();
    Stimulus scripted;
    // A stimulus number of -1 has its own name, and the default source agent reads as "None".
    scripted.stimulus = -1;
    const std::pair<Stimulus, const char*> cases[] = {
        {delivered, "Eat from Carrot (#81): Glucose +0.5, Chemical 200 +0.5 (concentration +0.25) (to "
                    "response lobe)"},
        {halved, "Eat from Carrot (#81): Glucose +0.5, Chemical 200 +0.5 (concentration +0.25) (to response "
                 "lobe)"},
        {ignored, "Eat from Carrot (#81): Ignored: the creature was not alert"},
        {woke, "Eat from Carrot (#81): Stimulus ignored. Hearing its name woke the creature."},
        {empty, "Eat from Carrot (#81)"},
        {scripted, "Script-generated stimulus from None"},
    };
    for (const auto& [stimulus, text] : cases)
        EXPECT_EQ(SummaryOf(stimulus), text);
}

TEST(C3EventSummary, EveryOtherKind) {
    Decision plain;
    // Action -1 reads as "None" and action 2 as "Rest", so the plain decision gives "None -> Rest"
    // with nothing after it.
    plain.fromAction = -1;
    plain.toAction = 2;
    Decision overridden = plain;
    overridden.overridden = true;
    // A non-zero outcome is spelled out after a colon, whereas the plain decision, left at the
    // default, ends at the action.
    overridden.outcome = 3;
    Attention outOfSight;
    outOfSight.fromCategory = 0;
    outOfSight.toCategory = 1;
    outOfSight.outOfSight = true;
    Attention quiet = outOfSight;
    quiet.outOfSight = false;
    Attention named = outOfSight;
    // The out-of-sight flag is still set in this copy. A known target wins over it, so the text
    // ends in "Carrot (#81)" and not in "out of sight".
    named.target = 81;
    named.targetFamily = 2;
    named.targetGenus = 21;
    named.targetSpecies = 3;
    Involuntary involuntary;
    // Action 9 has no name and falls back to "None". As scriptStarted is false by default, the
    // summary also says that no script started; the started copy below drops that note.
    involuntary.action = 9;
    involuntary.locus = 0.75f;
    Involuntary started = involuntary;
    started.action = 2;
    started.scriptStarted = true;
    Instinct rejected;
    // Each input holds a lobe, a neuron number and a second neuron number that is -1 when there is
    // none. The summary prints the second one: {"driv", 3, 1} becomes "driv 1: Hunger", and the
    // "zzzz" input with -1 is left out.
    rejected.entry.inputs = {InstinctInput{"driv", 3, 1}, InstinctInput{"zzzz", 1, -1},
                             InstinctInput{"attn", 0, 0}};
    rejected.entry.decision = 1;
    rejected.entry.drive = 1;
    rejected.entry.amount = -0.5f;
    // Differs from entry.decision, which is 1. A rejected instinct names both, the wanted decision
    // first and the lobe's choice at the end.
    rejected.chosenNeuron = 2;
    Instinct noInputs;
    // With -1 in the last place of all three inputs nothing is left to list, so the text says "no
    // inputs". The decision keeps its default and reads as "decn 0: Quiescent".
    noInputs.entry.inputs = {InstinctInput{"driv", 3, -1}, InstinctInput{"driv", 3, -1},
                             InstinctInput{"driv", 3, -1}};
    noInputs.entry.drive = -1;
    noInputs.entry.amount = 0.25f;
    noInputs.applied = true;
    Reinforcement punishment;
    punishment.tract = 4;
    punishment.punishment = true;
    punishment.dendritesChanged = 2;
    punishment.totalChange = -0.05f;
    Reinforcement reward = punishment;
    // Only the leading word follows this flag. The total keeps its own sign, so a reward can read
    // "total -0.05".
    reward.punishment = false;

    // The brace-initialised cases depend on member order. Knowledge{1, 0, 2, ...} is drive 1,
    // attention 0 and decision 2, giving "Hunger: decn 2: Rest on Toy", and a decision of -1 gives
    // the "No decision recorded" sentence instead. LifeState{0, 9, 7} and Aged{7, 8} run past the
    // named values to reach the fallback texts.
    const std::pair<Payload, const char*> cases[] = {
        {plain, "None -> Rest"},
        {overridden,
         "None -> Rest (overridden): Stopped the current script. Could not start a script for this "
         "decision."},
        {outOfSight, "Toy -> Food: out of sight"},
        {quiet, "Toy -> Food"},
        {named, "Toy -> Food: Carrot (#81)"},
        {involuntary, "None (locus 0.75): no script started"},
        {started, "Sneeze (locus 0.75)"},
        {LifeState{1, 2, 0}, "Alert -> Asleep (Engine)"},
        {LifeState{0, 9, 7}, "Zombie -> State 9 (Cause 7)"},
        {Aged{3, 4}, "Youth -> Adult"},
        {Aged{7, 8}, "Died of old age -> Unknown"},
        {rejected, "decn 1: Push for driv 1: Hunger, attn 0: Neuron 0, Hunger -0.5: rejected, the decision "
                   "lobe chose decn 2: Rest"},
        {noInputs, "decn 0: Quiescent for no inputs, None +0.25: applied"},
        {Knowledge{3, 0, -1, 0.5f}, "No decision recorded for Drive 3."},
        {Knowledge{1, 0, 2, 0.123456f}, "Hunger: decn 2: Rest on Toy (0.1235)"},
        {Chemical{3, 1.5f, 1.5f}, "Glucose (3) +1.5"},
        {Drive{1, 3, 2.0f, 1.25f, LearningOutcome{5, 1, -1, -1}},
         "Hunger +2 (concentration +1.25): Passed to the response lobe"},
        {punishment, "Punishment on tract 4: 2 dendrites, total -0.05"},
        {reward, "Reward on tract 4: 2 dendrites, total -0.05"},
    };
    // The payload index in the failure message tells which kind of event went wrong.
    for (const auto& [payload, text] : cases)
        EXPECT_EQ(SummaryOf(payload), text) << "kind " << payload.index();
}

TEST(C3EventFieldRows, CommonRowsComeFirst) {
    Event event;
    event.session = 3;
    event.sequence = 17;
    // The largest 32-bit unsigned value, which would print as -1 if it passed through a signed
    // type on the way.
    event.worldTick = 4294967295u;
    event.engineTick = 12;
    // The six script fields share one row: the classifier gives "Carrot", event 9 gives "Timer",
    // and the numbers follow in brackets before owner and position.
    event.scriptFamily = 2;
    event.scriptGenus = 21;
    event.scriptSpecies = 3;
    event.scriptEvent = 9;
    event.scriptOwner = 81;
    event.scriptPosition = 5;
    event.payload = Aged{0, 1};
    EXPECT_EQ(RowsOf(event),
              (Rows{{"Session and sequence", "3, 17"},
                    {"World tick", "4294967295"},
                    {"Engine tick", "12"},
                    {"Script running at the time", "Carrot: Timer (2 21 3 9), owner #81, position 5"},
                    {"From", "Baby"},
                    {"To", "Child"}}));
}

TEST(C3EventFieldRows, StimulusRows) {
    Stimulus s = EatFromCarrot();
    s.sourceScript = 12;
    s.attentionCue = 1;
    s.attentionCueAmount = 0.5f;
    // A cue of -1 reads as "None" but still shows its amount, here the default 0.
    s.decisionCue = -1;
    s.flags = 255;
    s.strength = 1.0f;
    s.attentionOverride = true;
    // Request and change have opposite signs, so a mix-up of the two would show. Outcome 7 puts
    // the drive in brackets and then the two script numbers; learning.sourceScript is not set and
    // prints as -1, although the stimulus itself has source script 12.
    s.adjustments[1] = Slot(3, 0.5f, -0.25f, 7);
    s.adjustments[1].learning.drive = 1;
    s.adjustments[1].learning.expectedScript = 4;
    // A filled slot gets a learning row even with outcome 0, while the unset slots 0 and 2 give no
    // rows at all.
    s.adjustments[3] = Slot(200, 1.0f, 1.0f, 0);
    EXPECT_EQ(KindRowsOf(s), (Rows{{"Stimulus", "Eat (26)"},
                                   {"From", "Carrot (#81)"},
                                   {"Source script event", "Eat (12)"},
                                   {"Delivery", "Delivered"},
                                   {"Attention cue", "Food, 0.5"},
                                   {"Decision cue", "None, 0"},
                                   {"Attention override", "Yes"},
                                   {"Decision override", "No"},
                                   {"Flags", "255"},
                                   {"Strength", "1"},
                                   {"Learning disabled by script", "No"},
                                   {"Glucose", "Requested +0.5, concentration change -0.25"},
                                   {"Glucose learning",
                                    "Learning skipped because the source script did not match the decision "
                                    "(Hunger), expected script 4, from script -1"},
                                   {"Chemical 200", "Requested +1, concentration change +1"},
                                   {"Chemical 200 learning", "No chemical"}}));
    Stimulus scripted;
    scripted.stimulus = -1;
    const Rows rows = KindRowsOf(scripted);
    // Eleven is the row count with no adjustment slots filled. The assertion ends the test on a
    // mismatch, before the rows are indexed.
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[0].second, "Script-generated stimulus");
    EXPECT_EQ(rows[1].second, "None");
    EXPECT_EQ(rows[2].second, "None");
}

TEST(C3EventFieldRows, DecisionAndAttentionRows) {
    Decision d;
    d.fromAction = -1;
    d.toAction = 2;
    // Kept different from toAction, because the lobe's winner and the action taken are reported in
    // separate rows.
    d.chosenNeuron = 1;
    d.target = 81;
    d.targetCategory = -1;
    d.scriptEvent = 9;
    // One row per state, numbered by position, after the eight fixed rows.
    d.decisionStates = {0.5f, 1.0f};
    EXPECT_EQ(KindRowsOf(d), (Rows{{"From", "None (-1)"},
                                   {"To", "Rest (2)"},
                                   {"Decision lobe winner", "decn 1: Push"},
                                   {"Overridden", "No"},
                                   {"IT", "#81"},
                                   {"Target category (IT)", "None"},
                                   {"Outcome", "Script started"},
                                   {"Script event", "Timer (9)"},
                                   {"State: decn 0: Quiescent", "0.5"},
                                   {"State: decn 1: Push", "1"}}));
    Decision none;
    none.chosenNeuron = -1;
    const Rows noStates = KindRowsOf(none);
    ASSERT_EQ(noStates.size(), 8u);
    EXPECT_EQ(noStates[2].second, "None");
    EXPECT_EQ(noStates[4].second, "None");
    // States of zero still get their rows: 8 fixed plus 13 states makes 21.
    none.decisionStates.assign(13, 0.0f);
    EXPECT_EQ(KindRowsOf(none).size(), 21u);

    Attention a;
    a.fromCategory = 0;
    a.fromAgent = 81;
    a.toCategory = 1;
    a.outOfSight = true;
    EXPECT_EQ(KindRowsOf(a), (Rows{{"From", "Toy, #81"},
                                   {"To", "Food"},
                                   {"IT", "None"},
                                   {"Overridden", "No"},
                                   {"Out of sight", "Yes"}}));
    // Agent 0 means no agent, so the row drops from "Toy, #81" to "Toy".
    a.fromAgent = 0;
    EXPECT_EQ(KindRowsOf(a)[0].second, "Toy");
}

TEST(C3EventFieldRows, RowsOfTheSmallerKinds) {
    Instinct instinct;
    // Unlike the summary, the rows keep inputs whose last number is -1. They show just the first
    // neuron number, "zzzz 5", while a resolved input shows both, "driv 3 -> driv 1: Hunger".
    instinct.entry.inputs = {InstinctInput{"driv", 3, 1}, InstinctInput{"zzzz", 5, -1},
                             InstinctInput{"attn", 0, -1}};
    instinct.entry.decision = 2;
    instinct.entry.drive = -1;
    instinct.entry.amount = 0.5f;
    instinct.chosenNeuron = -1;
    instinct.stillQueued = 4;
    Drive drive{1, 3, 1.0f, 1.0f, LearningOutcome{3, 1, -1, -1}};
    Drive compared = drive;
    // The "Scripts compared" row is missing while both script numbers are -1. Setting one of them
    // is enough to bring it in, as "Expected -1, from 12".
    compared.learning.sourceScript = 12;
    Reinforcement reinforcement;
    reinforcement.tract = 4;
    reinforcement.chemical = 3;
    reinforcement.level = 0.5f;
    reinforcement.threshold = 0.25f;
    reinforcement.rate = 0.1f;
    reinforcement.dendritesChanged = 2;
    reinforcement.totalChange = 0.05f;
    Reinforcement withDendrites = reinforcement;
    // A single listed dendrite against a dendritesChanged of 2 shows that the count row comes from
    // the field and not from the length of this list.
    withDendrites.changes = {DendriteChange{7, 1, 2, 0.5f, 0.25f, 0.3f}};

    const std::pair<Payload, Rows> cases[] = {
        {Involuntary{2, 0.75f, true},
         {{"Action", "Sneeze (2)"}, {"Locus", "0.75"}, {"Script started", "Yes"}}},
        {LifeState{4, 5, 3}, {{"From", "Unconscious"}, {"To", "Dead"}, {"Cause", "Death trigger locus"}}},
        {instinct,
         {{"Input 1", "driv 3 -> driv 1: Hunger"},
          {"Input 2", "zzzz 5"},
          {"Input 3", "attn 0"},
          {"Decision", "decn 2: Rest"},
          {"Reinforced drive", "None"},
          {"Gene amount", "+0.5"},
          {"Applied", "No"},
          {"Decision lobe winner", "None"},
          {"Instincts still queued", "4"}}},
        {Knowledge{0, -1, -1, 1.0f},
         {{"Drive", "Pain"}, {"Decision", "None"}, {"Attention", "None"}, {"Strength", "1"}}},
        {Chemical{3, 0.0f, -0.125f},
         {{"Chemical", "Glucose (3)"}, {"Requested", "+0"}, {"Concentration change", "-0.125"}}},
        {drive,
         {{"Drive", "Hunger"},
          {"Chemical", "Glucose (3)"},
          {"Requested", "+1"},
          {"Concentration change", "+1"},
          {"Learning", "Learning requires a drive chemical"}}},
        {compared,
         {{"Drive", "Hunger"},
          {"Chemical", "Glucose (3)"},
          {"Requested", "+1"},
          {"Concentration change", "+1"},
          {"Learning", "Learning requires a drive chemical"},
          {"Scripts compared", "Expected -1, from 12"}}},
        {reinforcement,
         {{"Kind", "Reward"},
          {"Tract", "4"},
          {"Chemical", "Glucose (3) at 0.5"},
          {"Threshold", "0.25"},
          {"Rate", "0.1"},
          {"Dendrites changed", "2"},
          {"Total change", "+0.05"}}},
        {withDendrites,
         {{"Kind", "Reward"},
          {"Tract", "4"},
          {"Chemical", "Glucose (3) at 0.5"},
          {"Threshold", "0.25"},
          {"Rate", "0.1"},
          {"Dendrites changed", "2"},
          {"Total change", "+0.05"},
          {"Dendrite 7", "Neuron 1 -> 2, source output 0.5, weight 0.25 -> 0.3"}}},
    };
    for (const auto& [payload, rows] : cases)
        EXPECT_EQ(KindRowsOf(payload), rows) << "kind " << payload.index();
}

// Ids come out with the payload's agents first and the script owner last. Repeats and zeros are
// dropped: target 81, origin 81 and owner 81 give just {81}.
TEST(C3EventAgentIds, DistinctIdsInOrder) {
    Event attention;
    Attention a;
    a.target = 81;
    a.fromAgent = 81;
    attention.payload = a;
    attention.scriptOwner = 81;
    EXPECT_EQ(C3EventAgentIds(attention), (std::vector<std::uint32_t>{81}));
    a.fromAgent = 9;
    // The payload holds a copy, so the edited Attention has to be assigned again before the new
    // origin counts.
    attention.payload = a;
    attention.scriptOwner = 5;
    EXPECT_EQ(C3EventAgentIds(attention), (std::vector<std::uint32_t>{81, 9, 5}));

    Event engine;
    // A life state names no agent and the script owner is unset, so the list is empty.
    engine.payload = LifeState{1, 2, 0};
    EXPECT_TRUE(C3EventAgentIds(engine).empty());

    Event stimulus;
    stimulus.payload = EatFromCarrot();
    stimulus.scriptOwner = 3;
    EXPECT_EQ(C3EventAgentIds(stimulus), (std::vector<std::uint32_t>{81, 3}));

    Event decision;
    Decision d;
    // A target of 0 must not appear as an id, which leaves only the script owner, 7.
    d.target = 0;
    decision.payload = d;
    decision.scriptOwner = 7;
    EXPECT_EQ(C3EventAgentIds(decision), (std::vector<std::uint32_t>{7}));
}

} // namespace
