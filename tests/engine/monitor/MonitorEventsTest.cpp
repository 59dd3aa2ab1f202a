/*
 * Parses monitor event texts and checks two levels of failure. A broken header, frame, sequence or
 * trailer fails the whole batch with a message and leaves the caller's batch as it was, while a
 * record whose frame is sound but whose content is not is counted, skipped and followed by the
 * next one. Texts are put together from a header, records and a trailer, then read through a
 * cursor that moves forward as fields are consumed. Two tables hold the failing inputs, and the
 * remaining tests cover accepted limits and the parsers for a single payload and a learning
 * outcome.
 */
#include <gtest/gtest.h>

#include "engine/monitor/MonitorEvents.h"
#include "engine/monitor/MonitorText.h"

namespace {

using namespace C3Monitor;
using namespace MonitorText;

// The cursor ends with this call, so a test that looks at the text behind the trailer has to build
// its own.
bool Parse(const std::string& text, EventBatch& batch, std::string& error) {
    FieldCursor cursor(text);
    return ParseMonitorEvents(cursor, batch, error);
}

TEST(MonitorEvents, EmptyBatchWithoutSessionParses) {
    EventBatch batch;
    // The leftover count and the old error text show that a successful parse replaces the whole
    // batch and clears the error, so a caller can reuse both.
    batch.rejected = 9;
    std::string error = "old";
    ASSERT_TRUE(Parse("MONEVT1|0|0|0|0|0|END|0|0|", batch, error)) << error;
    EXPECT_EQ(batch, EventBatch{});
    EXPECT_TRUE(error.empty());
}

TEST(MonitorEvents, EveryKindParsesIntoItsAlternative) {
    // The arguments are session, oldest sequence and next sequence. The eleven records that follow
    // take 5 to 15, which lies inside the range from 1 up to but not including 20.
    std::string text = Header(4, 1, 20);
    std::uint32_t sequence = 5;
    for (std::string_view kind : kEventKindCodes)
        text += Record(sequence++, kind, ValidPayload(kind));
    // The loop leaves sequence one past the last record, at 16, so the trailer names 15.
    text += Trailer(kEventKindCodes.size(), sequence - 1);
    // Text behind the trailer is not an error for the parser; it stays in the cursor for the
    // caller to judge.
    text += "tail";
    FieldCursor cursor(text);
    EventBatch batch;
    std::string error;
    ASSERT_TRUE(ParseMonitorEvents(cursor, batch, error)) << error;
    EXPECT_EQ(cursor.Rest(), "tail");
    ASSERT_EQ(batch.events.size(), kEventKindCodes.size());
    EXPECT_EQ(batch.rejected, 0u);
    EXPECT_EQ(batch.firstSequence, 5u);
    EXPECT_EQ(batch.lastSequence, 15u);
    EXPECT_EQ(batch.worldTick, 500u);
    EXPECT_EQ(batch.engineTick, 900u);
    for (std::size_t i = 0; i < batch.events.size(); ++i) {
        // The order of kEventKindCodes has to match the order of the alternatives in the payload
        // variant. Reordering one without the other breaks this check.
        EXPECT_EQ(batch.events[i].payload.index(), i) << kEventKindCodes[i];
        EXPECT_EQ(batch.events[i].sequence, 5 + i);
        // The record helper derives its ticks from the sequence: record 5 has world tick 105 and
        // engine tick 205.
        EXPECT_EQ(batch.events[i].worldTick, 105 + i);
        EXPECT_EQ(batch.events[i].engineTick, 205 + i);
        EXPECT_EQ(batch.events[i].session, 0u) << "set when added to a capture";
    }
    const auto& stimulus = std::get<Stimulus>(batch.events[0].payload);
    EXPECT_EQ(stimulus.stimulus, 12);
    EXPECT_EQ(stimulus.sourceAgent, 1001u);
    EXPECT_FLOAT_EQ(stimulus.strength, 1.5f);
    EXPECT_EQ(stimulus.delivery, 1);
    EXPECT_TRUE(stimulus.decisionOverride);
    EXPECT_EQ(stimulus.adjustments[0].chemical, 148);
    EXPECT_EQ(stimulus.adjustments[0].learning, (LearningOutcome{5, 2, -1, 3}));
    EXPECT_EQ(stimulus.adjustments[3].chemical, 0);
    const auto& decision = std::get<Decision>(batch.events[1].payload);
    EXPECT_EQ(decision.decisionStates, (std::vector<float>{0.1f, 0.2f, 0.9f}));
    const auto& instinct = std::get<Instinct>(batch.events[6].payload);
    EXPECT_EQ(instinct.entry.inputs[1].lobeToken, "noun");
    EXPECT_EQ(instinct.entry.inputs[1].neuron, -1);
    EXPECT_EQ(instinct.stillQueued, 2);
    const auto& reinforcement = std::get<Reinforcement>(batch.events[10].payload);
    ASSERT_EQ(reinforcement.changes.size(), 2u);
    EXPECT_EQ(reinforcement.changes[1].destinationNeuron, 4);
    EXPECT_FLOAT_EQ(reinforcement.changes[1].weightAfter, 0.25f);
}

TEST(MonitorEvents, ScriptFieldsAreKept) {
    // The last argument of Record replaces the default script fields. The six values are family,
    // genus, species, event, owner and position, in that order.
    const std::string text =
        Header(1, 1, 3) + Record(1, "CHEM", ValidPayload("CHEM"), "2|21|7|9|1234|17|") + Trailer(1, 1);
    EventBatch batch;
    std::string error;
    ASSERT_TRUE(Parse(text, batch, error)) << error;
    const Event& event = batch.events.at(0);
    EXPECT_EQ(event.scriptFamily, 2);
    EXPECT_EQ(event.scriptGenus, 21);
    EXPECT_EQ(event.scriptSpecies, 7);
    EXPECT_EQ(event.scriptEvent, 9);
    EXPECT_EQ(event.scriptOwner, 1234u);
    EXPECT_EQ(event.scriptPosition, 17);
}

// One text that must fail as a whole. The name becomes part of the test's name, so it has to be
// unique and made of letters, digits or underscores.
struct BatchFailure {
    const char* name;
    std::string text;
    const char* message;
};

class MonitorEventsFailure : public testing::TestWithParam<BatchFailure> {};

TEST_P(MonitorEventsFailure, FailsWithItsMessageAndLeavesTheBatch) {
    EventBatch batch;
    // A value other than the default makes a partly written or cleared batch show up in the
    // comparison below.
    batch.session = 77;
    const EventBatch before = batch;
    std::string error;
    EXPECT_FALSE(Parse(GetParam().text, batch, error));
    EXPECT_EQ(error, GetParam().message);
    EXPECT_EQ(batch, before);
}

// A valid payload for cases in which the frame, the kind or the script fields decide the result.
const std::string kChem = ValidPayload("CHEM");

// The cases follow the order of the text: header, range, record frame, sequence, trailer.
// 4294967296 is one more than 32 bits can hold. A record's field count covers six script fields
// plus the payload, 9 for CHEM, so 5 cannot even hold the script fields. Sequences must rise by
// one and stay from oldest up to, but not including, next: with next 8, a record numbered 8 fails.
// The trailer's count includes rejected records, so one unknown kind with a count of 0 does not
// match.
INSTANTIATE_TEST_SUITE_P(
    Table, MonitorEventsFailure,
    testing::Values(
        BatchFailure{"WrongMarker", "MONEVT2|0|0|0|0|0|END|0|0|", "Invalid monitor event header"},
        BatchFailure{"HeaderFieldOf2To32", "MONEVT1|4294967296|0|0|0|0|END|0|0|",
                     "Invalid monitor event header"},
        BatchFailure{"HeaderFieldWithLetter", "MONEVT1|0|0|1a|0|0|END|0|0|", "Invalid monitor event header"},
        BatchFailure{"HeaderSigned", "MONEVT1|0|-1|0|0|0|END|0|0|", "Invalid monitor event header"},
        BatchFailure{"HeaderEndsAfterFourthField", "MONEVT1|0|0|0|0|", "Invalid monitor event header"},
        BatchFailure{"HeaderCut", "MONEVT1|0|0", "Invalid monitor event header"},
        BatchFailure{"SessionWithOldestZero", "MONEVT1|3|0|8|0|0|END|0|0|", "Invalid monitor event range"},
        BatchFailure{"OldestAboveNext", "MONEVT1|3|9|8|0|0|END|0|0|", "Invalid monitor event range"},
        BatchFailure{"FieldCountFive", Header(1, 1, 9) + "1|0|0|CHEM|5|-1|-1|-1|-1|0|" + Trailer(1, 1),
                     "Invalid monitor event framing"},
        BatchFailure{"EmptyKind",
                     Header(1, 1, 9) + "1|0|0||9|" + std::string(kNoScript) + kChem + Trailer(1, 1),
                     "Invalid monitor event framing"},
        BatchFailure{"NothingAfterHeader", Header(1, 1, 9), "Invalid monitor event framing"},
        BatchFailure{"CountBeyondFields", Header(1, 1, 9) + "1|0|0|CHEM|40|" + std::string(kNoScript) + kChem,
                     "Monitor event record is incomplete"},
        BatchFailure{"SevenThenNine",
                     Header(1, 1, 20) + Record(7, "CHEM", kChem) + Record(9, "CHEM", kChem) + Trailer(2, 9),
                     "Monitor event sequence is out of order"},
        BatchFailure{"FirstAtNext", Header(1, 1, 8) + Record(8, "CHEM", kChem) + Trailer(1, 8),
                     "Monitor event sequence is out of order"},
        BatchFailure{"BelowOldest", Header(1, 5, 8) + Record(4, "CHEM", kChem) + Trailer(1, 4),
                     "Monitor event sequence is out of order"},
        BatchFailure{"TrailerCountNegative", Header(1, 1, 8) + "END|-1|0|", "Invalid monitor event trailer"},
        BatchFailure{"TrailerCut", Header(1, 1, 8) + "END|0|", "Invalid monitor event trailer"},
        BatchFailure{"TrailerCountTooSmall", Header(1, 1, 8) + Record(1, "CHEM", kChem) + Trailer(0, 1),
                     "Monitor event count does not match its records"},
        BatchFailure{"TrailerCountWithoutRejected",
                     Header(1, 1, 8) + Record(1, "XXXX", kChem) + Trailer(0, 1),
                     "Monitor event count does not match its records"}),
    [](const testing::TestParamInfo<BatchFailure>& info) { return info.param.name; });

// A record with a sound frame but unacceptable content. Without a script value of its own it uses
// the fields that stand for no script, so the kind or the payload is what gets it rejected.
struct Rejection {
    const char* name;
    std::string kind;
    std::string payload;
    std::string script = std::string(kNoScript);
};

class MonitorEventsRejection : public testing::TestWithParam<Rejection> {};

// A rejected record is counted and skipped; the records around it are still read.
TEST_P(MonitorEventsRejection, IsCountedAndSkipped) {
    const Rejection& r = GetParam();
    // The bad record sits between two good ones, which shows that reading resumes at the right
    // field. The trailer says 3 although two events come out, because the rejected record counts
    // as well.
    const std::string text = Header(2, 1, 20) + Record(3, "CHEM", kChem) +
                             Record(4, r.kind, r.payload, r.script) +
                             Record(5, "KNOW", ValidPayload("KNOW")) + Trailer(3, 5);
    EventBatch batch;
    std::string error;
    ASSERT_TRUE(Parse(text, batch, error)) << error;
    EXPECT_EQ(batch.rejected, 1u);
    // The text kept for a rejected record is its sequence, a space and its kind as received, for
    // example "4 CHEMS".
    EXPECT_EQ(batch.lastRejected, "4 " + r.kind);
    ASSERT_EQ(batch.events.size(), 2u);
    EXPECT_EQ(batch.events[1].sequence, 5u);
    EXPECT_EQ(batch.firstSequence, 3u);
}

// The count written always agrees with the states that follow, so 33 is rejected for exceeding the
// limit and not for a mismatch.
std::string DecisionWithStates(int count) {
    std::string text = "2|3|3|0|1001|4|0|1|" + std::to_string(count) + "|";
    for (int i = 0; i < count; ++i)
        text += "0.5|";
    return text;
}

// The first argument is the number of changes the record reports, the second the number of rows
// listed, six fields each. The tests pass equal values, so 9 fails on the limit of 8 and 0 for
// reporting no change.
std::string ReinforcementWithChanges(int changed, int count) {
    std::string text =
        "3|1|204|0.5|0.1|0.2|" + std::to_string(changed) + "|0.05|" + std::to_string(count) + "|";
    for (int i = 0; i < count; ++i)
        text += "0|1|2|0.5|0.1|0.125|";
    return text;
}

std::string StimulusWithDelivery(int delivery) {
    std::string text = ValidPayload("STIM");
    // The delivery is the fourteenth field.
    std::size_t at = 0;
    // After 13 rounds the position is just behind the thirteenth separator, where field fourteen
    // begins. The payload needs at least fourteen separators: a failed search gives npos, and
    // adding 1 would wrap to 0 and start over.
    for (int i = 0; i < 13; ++i)
        at = text.find('|', at) + 1;
    return text.substr(0, at) + std::to_string(delivery) + text.substr(text.find('|', at));
}

// Several values lie one step beyond an accepted limit: 33 states, 9 changes, delivery 4, outcome
// 10. Others break a rule between fields, such as a script genus of 3 while the family is -1. A
// surplus payload field is rejected just like a lacking one.
INSTANTIATE_TEST_SUITE_P(
    Table, MonitorEventsRejection,
    testing::Values(Rejection{"FiveLetterKind", "CHEMS", kChem}, Rejection{"LowerCaseKind", "chem", kChem},
                    Rejection{"UnknownKind", "ABCD", kChem},
                    Rejection{"ThirtyThreeDecisionStates", "DECN", DecisionWithStates(33)},
                    Rejection{"NineDendriteChanges", "RWRD", ReinforcementWithChanges(9, 9)},
                    Rejection{"NoDendritesChanged", "RWRD", ReinforcementWithChanges(0, 0)},
                    Rejection{"StimulusDeliveryFour", "STIM", StimulusWithDelivery(4)},
                    Rejection{"StimulusFieldTooMany", "STIM", ValidPayload("STIM") + "0|"},
                    Rejection{"PayloadFieldTooFew", "CHEM", "35|0.5|"},
                    Rejection{"ChemicalAsNegative", "CHEM", "-1|0.5|0.25|"},
                    Rejection{"FlagTwo", "INVL", "2|0.75|2|"}, Rejection{"LifeStateSix", "LIFE", "1|6|0|"},
                    Rejection{"InstinctTokenTooLong", "INST", "visnx|2|5|noun|3|-1|driv|7|0|4|2|0.5|1|4|2|"},
                    Rejection{"OutcomeTen", "DRIV", "1|149|0.1|0.05|10|2|-1|3|"},
                    Rejection{"FloatNotANumber", "KNOW", "2|4|6|nan|"},
                    Rejection{"ScriptGenusWithoutFamily", "CHEM", kChem, "-1|3|-1|-1|0|-1|"},
                    Rejection{"ScriptPositionBelowMinusOne", "CHEM", kChem, "2|3|4|9|5|-2|"}),
    [](const testing::TestParamInfo<Rejection>& info) { return info.param.name; });

TEST(MonitorEvents, AcceptsTheLimitsOfTheCounts) {
    // These are the counterparts of the table above: 32 states, 8 changes and delivery 3 are the
    // highest values that still pass.
    const std::string text = Header(2, 1, 20) + Record(1, "DECN", DecisionWithStates(32)) +
                             Record(2, "RWRD", ReinforcementWithChanges(8, 8)) +
                             Record(3, "STIM", StimulusWithDelivery(3)) + Trailer(3, 3);
    EventBatch batch;
    std::string error;
    ASSERT_TRUE(Parse(text, batch, error)) << error;
    EXPECT_EQ(batch.rejected, 0u);
    EXPECT_EQ(std::get<Decision>(batch.events[0].payload).decisionStates.size(), 32u);
}

TEST(MonitorEvents, EmptyRingPassesTheRangeCheck) {
    EventBatch batch;
    std::string error;
    // Oldest equal to next means that the ring holds no event. The last sequence is then next
    // minus one, here 7, and the first stays 0 because no record was read.
    ASSERT_TRUE(Parse("MONEVT1|3|8|8|0|0|END|0|7|", batch, error)) << error;
    EXPECT_EQ(batch.session, 3u);
    EXPECT_EQ(batch.lastSequence, 7u);
    EXPECT_EQ(batch.firstSequence, 0u);
}

TEST(MonitorEvents, LearningOutcomeRanges) {
    struct Case {
        const char* text;
        bool ok;
    };
    // The first field runs from 0 to 9 and the second from -1 to 255, while the other two may not
    // fall below -1. The last case has three fields instead of four and fails as well.
    for (const Case& c : {Case{"0|-1|-1|-1|", true}, Case{"9|255|0|0|", true}, Case{"10|0|0|0|", false},
                          Case{"-1|0|0|0|", false}, Case{"0|256|0|0|", false}, Case{"0|-2|0|0|", false},
                          Case{"0|0|-2|0|", false}, Case{"0|0|0|-2|", false}, Case{"0|0|0|", false}}) {
        FieldCursor cursor{std::string_view(c.text)};
        LearningOutcome outcome;
        EXPECT_EQ(ParseLearningOutcome(cursor, outcome), c.ok) << c.text;
    }
}

TEST(MonitorEvents, PayloadIsSetOnlyOnSuccess) {
    Payload payload = Aged{3, 4};
    // CHEM takes three fields. The fourth makes the parse fail after three valid values were read,
    // so the payload must not be assigned before the end of the text is checked.
    FieldCursor leftover{std::string_view("35|0.5|0.25|1|")};
    EXPECT_FALSE(ParseMonitorEvent(leftover, "CHEM", payload));
    EXPECT_EQ(std::get<Aged>(payload), (Aged{3, 4}));
    FieldCursor exact{std::string_view("35|0.5|0.25|")};
    ASSERT_TRUE(ParseMonitorEvent(exact, "CHEM", payload));
    EXPECT_EQ(std::get<Chemical>(payload), (Chemical{35, 0.5f, 0.25f}));
}

} // namespace
