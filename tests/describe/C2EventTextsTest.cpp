/*
 * Pins the exact wording of C2EventSummary and C2EventFieldRows for event records in both games.
 * Make, Learning and StimulusEvent build base events, and each test then sets just the fields it
 * is about, so fields left alone check the defaults as well. Summary, RowsOf and KindRows turn the
 * answers into UTF-8 strings that compare directly with literals. No test supplies a capture; a
 * setting is passed only where the perception lobe's layout matters.
 */
#include "describe/C2EventTexts.h"

#include "engine/classic/DetailCapture.h"
#include "engine/model/C2DetailsEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Describe;

namespace {

constexpr GameKind C1 = GameKind::Creatures1;
constexpr GameKind C2 = GameKind::Creatures2;

using Rows = std::vector<std::pair<std::string, std::string>>;

// The raw text is fixed here, "W|12|700" for kind W, and does not follow later changes to sequence
// or tick.
C2Details::Event Make(char kind) {
    C2Details::Event event;
    event.kind = kind;
    event.sequence = 12;
    event.tick = 700;
    event.text = std::string(1, kind) + "|12|700";
    return event;
}

std::string Summary(GameKind game, const C2Details::Event& event, const C2Details::Capture* capture = nullptr,
                    const ClassicSetting* setting = nullptr) {
    return C2EventSummary(game, capture, event, setting).utf8_string();
}

// A list of pairs rather than a map, so comparisons also check the order of rows and would notice
// a repeated name.
Rows RowsOf(GameKind game, const C2Details::Event& event, const C2Details::Capture* capture = nullptr,
            const ClassicSetting* setting = nullptr) {
    Rows rows;
    for (const FieldRow& row : C2EventFieldRows(game, capture, event, setting))
        rows.emplace_back(row.name.utf8_string(), row.value.utf8_string());
    return rows;
}

// The rows between "BioTick" and "Raw record".
Rows KindRows(GameKind game, const C2Details::Event& event, const C2Details::Capture* capture = nullptr,
              const ClassicSetting* setting = nullptr) {
    Rows rows = RowsOf(game, event, capture, setting);
    // Three leading rows and the closing raw record make four, the fewest that the iterator
    // arithmetic below can take; exactly four gives an empty list.
    EXPECT_GE(rows.size(), 4u);
    EXPECT_EQ(rows.front().first, "Type");
    EXPECT_EQ(rows.back().first, "Raw record");
    return Rows(rows.begin() + 3, rows.end() - 1);
}

// Returns the first match. A missing row gives a marker with its name, so a failed comparison
// tells which row was absent.
std::string Value(const Rows& rows, const std::string& name) {
    for (const auto& [field, value] : rows) {
        if (field == name)
            return value;
    }
    return "<missing " + name + ">";
}

// Lobe 1 with neuron 2 reads "Drive: Hunger (1:2)" for C2 and "Drive: Neuron 2 (1:2)" for C1,
// which lets one event show the difference in naming.
C2Details::Event Learning(std::int32_t oldStw, std::int32_t newStw) {
    C2Details::Event event = Make('R');
    event.lobe = 1;
    event.neuron = 2;
    event.dendriteType = 1;
    event.dendriteIndex = 3;
    event.oldStw = oldStw;
    event.newStw = newStw;
    return event;
}

// Expected to read "Eat (#26)" from "Food UNID #81" in C2; chemicals are left for the tests to
// add.
C2Details::Event StimulusEvent() {
    C2Details::Event event = Make('S');
    event.stimulus = 26;
    event.sourceCategory = 11;
    event.sourceId = 81;
    return event;
}

// Variants are copied from a base event and differ in a field or two, so a changed text can be
// traced to that field.
TEST(C2EventSummary, EveryKind) {
    C2Details::Event action = Make('A');
    action.fromDecision = 0;
    action.toDecision = 12;
    C2Details::Event reflex = Make('I');
    reflex.reflex = 3;
    reflex.strength = -4;
    C2Details::Event instinct = Make('N');
    // Lobe 0 marks an unused source slot, so only the first of the three is listed. The copy below
    // clears the lobe but keeps neuron 2, and still reads "No sources".
    instinct.instinct.sourceLobes = {1, 0, 0};
    instinct.instinct.sourceNeurons = {2, 0, 0};
    // Motor 16 lies past decisions 0 to 15: C2 calls it "No decision (concept only)", while C1 has
    // the name "Wander" for it.
    instinct.instinct.motor = 16;
    C2Details::Event noSources = instinct;
    noSources.instinct.sourceLobes = {0, 0, 0};
    noSources.instinct.motor = 5;
    C2Details::Event rest = Make('P');
    // The first three numbers are printed in brackets and the fourth as the event: "Carrot (2 21
    // 3): Timer (event 9)". An event of -1, as in the new script, reads "Script not recorded".
    rest.replacedScript = {2, 21, 3, 9};
    rest.newScript = {2, 21, 3, -1};
    // Cause 5 has no name and appears as "Cause 5", whereas 1 in the copy below reads "action".
    rest.cause = 5;
    C2Details::Event cause1 = rest;
    cause1.cause = 1;
    C2Details::Event chemicals = StimulusEvent();
    // Chemicals and amounts pair up by slot. Slot 0 has no amount and slot 3 no chemical, so the
    // summary keeps only Reward +5 and Punishment -5.
    chemicals.chemicals = {3, 52, 53, 0};
    chemicals.amounts = {0, 5, -5, 7};
    C2Details::Event noChemicals = StimulusEvent();
    // With the amounts untouched, even named chemicals bring no bracketed list.
    noChemicals.chemicals = {3, 52, 0, 0};
    C2Details::Event attention = Make('T');
    // Category -1 with id 0 is "No object". The target's id 9 is called a UNID in C2 and an object
    // in C1.
    attention.fromCategory = -1;
    attention.fromId = 0;
    attention.toCategory = 2;
    attention.toId = 9;
    C2Details::Event asleep = Make('W');
    // A value other than 1 must also count as asleep; the untouched event below reads as awake.
    asleep.asleep = 2;
    C2Details::Event awake = Make('W');
    C2Details::Event unknown = Make('Q');
    // A kind without a summary of its own falls back to the raw text, even when that is empty.
    unknown.text = "Q|1|2|odd";
    C2Details::Event emptyRaw = Make('Q');
    emptyRaw.text.clear();
    C2Details::Event windows1252 = Make('Q');
    // Byte E9 is an accented e in Windows-1252 and must come out as the UTF-8 bytes C3 A9.
    windows1252.text = "caf\xE9";

    // The smallest 32-bit value is written as -2147483647 - 1 because 2147483648 does not fit an
    // int. Its distance to the largest is 4294967295, which needs wider arithmetic than the
    // weights themselves, and a change of zero still carries a plus sign.
    const std::tuple<GameKind, C2Details::Event, const char*> cases[] = {
        {C2, action, "Quiescent -> Eat"},
        {C2, reflex, "Reflex 3, strength -4"},
        {C2, instinct, "Drive: Hunger (1:2) -> No decision (concept only)"},
        {C1, instinct, "Drive: Neuron 2 (1:2) -> Wander"},
        {C2, noSources, "No sources -> Retreat"},
        {C2, rest, "Carrot (2 21 3): Timer (event 9) replaced by Script not recorded (Cause 5)"},
        {C2, cause1, "Carrot (2 21 3): Timer (event 9) replaced by Script not recorded (action)"},
        {C2, Learning(10, 7), "Drive: Hunger (1:2) type 1 dendrite 3 STW 10 -> 7 (-3)"},
        {C2, Learning(7, 7), "Drive: Hunger (1:2) type 1 dendrite 3 STW 7 -> 7 (+0)"},
        {C2, Learning(-2147483647 - 1, 2147483647),
         "Drive: Hunger (1:2) type 1 dendrite 3 STW -2147483648 -> 2147483647 (+4294967295)"},
        {C2, chemicals, "Eat (#26) from Food UNID #81 (Reward +5, Punishment -5)"},
        {C2, noChemicals, "Eat (#26) from Food UNID #81"},
        {C2, attention, "No object -> Toy UNID #9"},
        {C1, attention, "No object -> Toy object #9"},
        {C2, asleep, "Fell asleep"},
        {C2, awake, "Woke up"},
        {C2, unknown, "Q|1|2|odd"},
        {C2, emptyRaw, ""},
        {C2, windows1252, "caf\xC3\xA9"},
    };
    for (const auto& [game, event, text] : cases)
        EXPECT_EQ(Summary(game, event), text) << event.kind;
}

TEST(C2EventFieldRows, FrameOfEveryList) {
    // Kind B has no rows of its own, so the frame stands alone and the type is the bare letter.
    C2Details::Event unknown = Make('B');
    // The largest unsigned value would show as -1 if it passed through a signed type. The raw
    // record still says 12, so it is copied and not rebuilt from the fields.
    unknown.sequence = 4294967295u;
    EXPECT_EQ(
        RowsOf(C2, unknown),
        (Rows{{"Type", "B"}, {"Sequence", "4294967295"}, {"BioTick", "700"}, {"Raw record", "B|12|700"}}));
    C2Details::Event sleep = Make('W');
    EXPECT_EQ(RowsOf(C2, sleep), (Rows{{"Type", "Sleep"},
                                       {"Sequence", "12"},
                                       {"BioTick", "700"},
                                       {"State", "Awake"},
                                       {"Raw record", "W|12|700"}}));
}

TEST(C2EventFieldRows, StimulusRows) {
    C2Details::Event event = StimulusEvent();
    event.significance = 4;
    event.senseInput = 3;
    event.intensity = 9;
    event.features = -1;
    // Unlike the summary, the rows show all four slots: chemical 0 reads "None" despite its amount
    // of 5, and an amount of 0 reads "+0".
    event.chemicals = {0, 52, 53, 3};
    event.amounts = {5, 0, -5, 7};
    EXPECT_EQ(KindRows(C2, event), (Rows{{"Stimulus", "Eat (#26)"},
                                         {"Source", "Food UNID #81"},
                                         {"Significance", "4"},
                                         {"Sense input", "Smell (3)"},
                                         {"Intensity", "9"},
                                         {"Features", "-1"},
                                         {"Chemical 0", "None"},
                                         {"Chemical 1", "Reward (52) +0"},
                                         {"Chemical 2", "Punishment (53) -5"},
                                         {"Chemical 3", "Glucose (3) +7"}}));
    // A running script adds a row at index 2, between Source and Significance; the list above has
    // no such row.
    event.runningScript = {2, 21, 3, 9};
    // 255 stands for no sense input. The value 3 set further down is "Smell" in C2 but "Hearing"
    // in C1.
    event.senseInput = 255;
    const Rows withScript = KindRows(C2, event);
    EXPECT_EQ(withScript[2],
              (std::pair<std::string, std::string>{"Running script", "Carrot (2 21 3): Timer (event 9)"}));
    EXPECT_EQ(Value(withScript, "Sense input"), "None");
    event.senseInput = 3;
    EXPECT_EQ(Value(KindRows(C1, event), "Sense input"), "Hearing (3)");
}

TEST(C2EventFieldRows, ActionAttentionReflexInstinctRows) {
    C2Details::Event action = Make('A');
    action.fromDecision = 2;
    action.toDecision = 5;
    // Outputs run 0, 10, up to 150, so each value tells which decision it came from.
    for (std::size_t i = 0; i < 16; ++i)
        action.decisionOutputs[i] = static_cast<std::int32_t>(i) * 10;
    const Rows actionRows = KindRows(C2, action);
    // From, To and 16 outputs make 18. ASSERT ends the test here, since the lines below index into
    // the list.
    ASSERT_EQ(actionRows.size(), 18u);
    EXPECT_EQ(actionRows[0], (std::pair<std::string, std::string>{"From", "Deactivate (2)"}));
    EXPECT_EQ(actionRows[1], (std::pair<std::string, std::string>{"To", "Retreat (5)"}));
    EXPECT_EQ(actionRows[2], (std::pair<std::string, std::string>{"Output: Quiescent", "0"}));
    // Decision 5 sits at row 7, after From and To. The mark follows toDecision and not the highest
    // output, which is 150 for decision 15.
    EXPECT_EQ(actionRows[7], (std::pair<std::string, std::string>{"Output: Retreat", "50 (chosen)"}));
    EXPECT_EQ(actionRows[8], (std::pair<std::string, std::string>{"Output: Neuron 6", "60"}));
    // Counts the marks over all rows, so a second one would be noticed.
    int chosen = 0;
    for (const auto& row : actionRows)
        chosen += row.second.find("(chosen)") != std::string::npos;
    EXPECT_EQ(chosen, 1);

    C2Details::Event attention = Make('T');
    // One half of the target is missing on each side: a category without an id reads "Toy (2), no
    // UNID", an id without a category "UNID #9".
    attention.fromCategory = 2;
    attention.fromId = 0;
    attention.toCategory = -1;
    attention.toId = 9;
    EXPECT_EQ(KindRows(C2, attention), (Rows{{"From", "Toy (2), no UNID"}, {"To", "UNID #9"}}));

    C2Details::Event reflex = Make('I');
    reflex.reflex = 3;
    reflex.strength = 40;
    EXPECT_EQ(KindRows(C2, reflex), (Rows{{"Reflex", "3"}, {"Strength", "40"}}));

    C2Details::Event instinct = Make('N');
    // The only source is in the middle slot, so an empty slot before it must be skipped and must
    // not end the list.
    instinct.instinct.sourceLobes = {0, 1, 0};
    instinct.instinct.sourceNeurons = {0, 2, 0};
    instinct.instinct.motor = 16;
    instinct.instinct.reinforcer = 52;
    instinct.instinct.amount = 30;
    EXPECT_EQ(KindRows(C2, instinct), (Rows{{"Sources", "Drive: Hunger (1:2)"},
                                            {"Motor", "No decision (concept only) (16)"},
                                            {"Reinforcer", "Reward (52)"},
                                            {"Amount", "30"}}));
    // With the phase untouched the list above has no Phase row; once set, it is reported.
    instinct.instinct.phase = 2;
    EXPECT_EQ(Value(KindRows(C1, instinct), "Motor"), "Wander (16)");
    EXPECT_EQ(Value(KindRows(C1, instinct), "Phase"), "2");
}

TEST(C2EventFieldRows, LearningRows) {
    C2Details::Event event = Learning(12, 15);
    // Here -1 reads "None"; the last check sets 12 and expects "Eat (12)".
    event.actionAtReinforcement = -1;
    event.targetCategory = 11;
    event.targetId = 81;
    // The numeric fields from here on mostly differ from each other, so two rows with swapped
    // values would fail.
    event.chem0Input = 1;
    event.chem1Input = 2;
    event.chem0Receptors = "52:3";
    // A lone E9 is not valid UTF-8; the row must hold the converted C3 A9.
    event.chem1Receptors = "\xE9";
    event.ruleOutput = 5;
    event.susceptibility = 6;
    event.signalAfterSusceptibility = 7;
    event.stwMinusLtw = -8;
    event.appliedIncrease = 9;
    // Only the stimulus link is set, so the action and attention links must read "None".
    event.linkedStimulus = 57;
    EXPECT_EQ(KindRows(C2, event), (Rows{{"Neuron", "Drive: Hunger (1:2)"},
                                         {"Dendrite", "Type 1, index 3"},
                                         {"Short-term weight", "12 -> 15 (+3)"},
                                         {"Action at reinforcement", "None"},
                                         {"Target at reinforcement", "Food UNID #81"},
                                         {"Concept reinforced",
                                          "Trace unavailable. The engine only traces Action lobe dendrites."},
                                         {"Chem 0 input", "1"},
                                         {"Chem 1 input", "2"},
                                         {"Chem 0 receptors", "52:3"},
                                         {"Chem 1 receptors", "\xC3\xA9"},
                                         {"Reinforcement rule output", "5"},
                                         {"Susceptibility", "6"},
                                         {"Signal after susceptibility", "7"},
                                         {"Short-term minus long-term weight before reinforcement", "-8"},
                                         {"Applied increase", "9"},
                                         {"Linked stimulus", "#57"},
                                         {"Linked action change", "None"},
                                         {"Linked attention shift", "None"}}));
    event.actionAtReinforcement = 12;
    EXPECT_EQ(Value(KindRows(C2, event), "Action at reinforcement"), "Eat (12)");
}

TEST(C2EventFieldRows, ConceptReinforced) {
    C2Details::Event event = Learning(1, 2);
    // An absent width means the layout is not known, which differs from a known width of 0: the
    // two get different notes below.
    const auto setting = [](std::int64_t build, std::optional<std::int32_t> width) {
        ClassicSetting made;
        made.engineBuild = build;
        made.perceptionWidth = width;
        return made;
    };
    const ClassicSetting build45Wide = setting(45, 9);
    const ClassicSetting build45Narrow = setting(45, 7);
    const ClassicSetting build45Unknown = setting(45, std::nullopt);
    const ClassicSetting build45Empty = setting(45, 0);
    const ClassicSetting build46Wide = setting(46, 9);
    const ClassicSetting build46Unknown = setting(46, std::nullopt);
    // An empty trace gives the "unavailable" text with or without a setting. C1 shows "Dhot" as it
    // stands, while C2 on build 45 maps it at width 7 and otherwise adds a note with the reason.
    // Traces of lobe and neuron pairs are named one by one, and "0:3" gets a remark because
    // nothing feeds that cell.
    const std::tuple<GameKind, std::string, const ClassicSetting*, const char*> cases[] = {
        {C2, "", &build46Wide, "Trace unavailable. The engine only traces Action lobe dendrites."},
        {C1, "", nullptr, "Trace unavailable. The engine only traces Action lobe dendrites."},
        {C1, "1:2", nullptr, "Drive: Neuron 2"},
        {C1, "Dhot", &build45Wide, "Dhot"},
        {C2, "Dhot", &build45Wide,
         "Dhot (raw labels. Mapping requires a Perception lobe no more than 7 cells wide. This lobe is 9 "
         "cells "
         "wide.)"},
        {C2, "Dhot", &build45Empty,
         "Dhot (raw labels. Mapping requires a Perception lobe no more than 7 cells wide. This lobe is 0 "
         "cells "
         "wide.)"},
        {C2, "Dhot", &build45Narrow, "Perception cell 4"}, // mapped: no note
        {C2, "Dhot", &build45Unknown, "Dhot (raw labels. The Perception layout is unavailable.)"},
        {C2, "Dhot", nullptr, "Dhot (raw labels. The Perception layout is unavailable.)"},
        {C2, "1:2,0:3", &build46Wide, "Drive: Hunger, Perception cell 3 (no perceptible lobe feeds it)"},
        {C2, "1:2", &build46Unknown, "Drive: Hunger"},
    };
    for (const auto& [game, trace, withSetting, text] : cases) {
        event.conceptTrace = trace;
        EXPECT_EQ(Value(KindRows(game, event, nullptr, withSetting), "Concept reinforced"), text) << trace;
    }
}

TEST(C2EventFieldRows, PerceptionCellsAreNamedAfterWhatFeedsThem) {
    ClassicSetting setting;
    // The index is the perception neuron. Cells 0 and 2 have no source and read "Unused"; cell 1
    // has one but keeps its own label.
    setting.perceptionSources = PerceptionSources{std::nullopt, PerceptionSource{1, 2}, std::nullopt};
    C2Details::Event event = Learning(1, 2);
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, "Perception: Unused (0:0)"},
        {1, "Perception: Own cell (0:1)"}, // a label of its own wins
        {2, "Perception: Unused (0:2)"},
        {3, "Perception: Neuron 3 (0:3)"}, // beyond the map
    };
    for (const auto& [neuron, text] : cases) {
        event.lobe = 0;
        event.neuron = neuron;
        EXPECT_EQ(Value(KindRows(C2, event, nullptr, &setting), "Neuron"), text);
    }
    // Cell 0 now has source 1:2 and takes its name, "Drive: Hunger", in the rows and the summary
    // alike. Without a setting it falls back to "Neuron 0".
    setting.perceptionSources = PerceptionSources{PerceptionSource{1, 2}};
    event.neuron = 0;
    EXPECT_EQ(Value(KindRows(C2, event, nullptr, &setting), "Neuron"), "Perception: Drive: Hunger (0:0)");
    EXPECT_EQ(Summary(C2, event, nullptr, &setting),
              "Perception: Drive: Hunger (0:0) type 1 dendrite 3 STW 1 -> 2 (+1)");
    EXPECT_EQ(Value(KindRows(C2, event), "Neuron"), "Perception: Neuron 0 (0:0)");
}

TEST(C2EventFieldRows, RestInterruptedRows) {
    C2Details::Event event = Make('P');
    event.replacedScript = {2, 21, 3, 9};
    // A first number of -1 also means that no script was recorded, whatever the other three hold.
    event.newScript = {-1, 0, 0, 0};
    event.triggerCategory = 2;
    event.triggerId = 0;
    // Cause 3 reads "reflex". The detail is left unset, which gives "Not reported by this engine"
    // and not a number.
    event.cause = 3;
    event.scriptOffset = 14;
    event.scriptLine = 2;
    event.wasAsleep = 1;
    event.wasDreaming = 0;
    // This is a count, so 1 is printed as "1", unlike the two flags above, which read "Yes" and
    // "No".
    event.instinctsPending = 1;
    // The shield is 2 x 30 = 60. The outputs below test the edge: 60 equals it and gets no mark,
    // 61 is marked as exceeding it.
    event.scriptImportance = 30;
    event.tiredness = 100;
    event.sleepiness = 120;
    event.lastDbgmMessage = "resting";
    event.scriptExcerpt = "wait 10";
    event.outputsAtInterrupt[0] = 60;
    event.outputsAtInterrupt[5] = 61;
    Rows expected = {{"Replaced script", "Carrot (2 21 3): Timer (event 9)"},
                     {"New script", "Script not recorded"},
                     {"Triggered by", "Toy (2), no UNID"},
                     {"Cause", "reflex"},
                     {"Cause detail", "Not reported by this engine"},
                     {"Script position", "Offset 14, line 2"},
                     {"Was asleep", "Yes"},
                     {"Was dreaming", "No"},
                     {"Instincts pending", "1"},
                     {"Script importance", "30"},
                     {"Sleep shield (importance x 2)", "60"},
                     {"Tiredness", "100"},
                     {"Sleepiness", "120"},
                     {"Last DBGM message", "resting"},
                     {"Script excerpt around the instruction pointer", "wait 10"},
                     {"Output: Quiescent", "60"},
                     {"Output: Neuron 1", "0"},
                     {"Output: Deactivate", "0"},
                     {"Output: Neuron 3", "0"},
                     {"Output: Neuron 4", "0"},
                     {"Output: Retreat", "61 (exceeds shield)"}};
    // Adds outputs 6 to 15, all zero; of these only 12 has a name in C2.
    for (int i = 6; i < 16; ++i)
        expected.emplace_back(i == 12 ? "Output: Eat" : "Output: Neuron " + std::to_string(i), "0");
    EXPECT_EQ(KindRows(C2, event), expected);

    // The cause decides how the detail is read: as a decision for 1, as a script event for 2, and
    // as a plain number for 3.
    const std::tuple<GameKind, std::int32_t, std::int32_t, const char*> details[] = {
        {C2, 3, 4, "4"},
        {C2, 1, 12, "Eat (12)"},
        {C1, 1, 16, "Wander (16)"},
        {C2, 2, 9, "Timer (9)"},
        // An external cause is named from the Creatures 2 script events in Creatures 1 too.
        {C1, 2, 12, "Eat (12)"},
    };
    for (const auto& [game, cause, detail, text] : details) {
        event.cause = cause;
        event.causeDetail = detail;
        EXPECT_EQ(Value(KindRows(game, event), "Cause detail"), text);
    }

    // The shield is doubled without wrapping: no output exceeds twice the largest importance.
    event.scriptImportance = 2147483647;
    // Doubled in 32 bits the shield would wrap to -2, and this output would wrongly be marked as
    // exceeding it.
    event.outputsAtInterrupt[5] = 2147483647;
    const Rows big = KindRows(C2, event);
    EXPECT_EQ(Value(big, "Sleep shield (importance x 2)"), "4294967294");
    EXPECT_EQ(Value(big, "Output: Retreat"), "2147483647");
}

} // namespace
