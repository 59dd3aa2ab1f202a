/*
 * Checks how event stream text becomes events and what is kept about records that are refused.
 * Helpers build record lines, Stream joins them into one reply, and ParseEventStream turns that
 * into events, an error text and counters. Two levels of failure are kept apart: a stream that is
 * bad as a whole makes the call return false, while a bad record inside a sound stream is dropped
 * and counted and the call still returns true. The last test calls RejectEventRecord directly to
 * pin down that counting.
 */
#include "engine/classic/EventStream.h"

#include "engine/classic/ClassicReplyBuilder.h"

#include <gtest/gtest.h>

using namespace ClassicReply;
using C2Details::Event;
using C2Details::EventStreamDiagnostics;

namespace {

struct Parsed {
    bool ok = false;
    std::vector<Event> events;
    std::string error;
    EventStreamDiagnostics diagnostics;
};

// Each call starts with an empty event list and fresh counters, so the numbers a test sees belong
// to one stream. Tests that need outputs filled beforehand, or no diagnostics at all, call
// ParseEventStream themselves.
Parsed Parse(const std::string& stream) {
    Parsed result;
    std::string_view text = stream;
    result.ok = C2Details::ParseEventStream(text, result.events, result.error, &result.diagnostics);
    return result;
}

} // namespace

TEST(ParseEventStreamTest, ReadsEveryKind) {
    const Parsed parsed =
        Parse(Stream({StimulusRecord(1, 10, 26, {37, 5, 0, 0, 20, 1, 0, 0}), ReinforcementRecord(2, 11, 3, 4),
                      ActionRecord(3, 12, 1, 12), AttentionRecord(4, 13), ReflexRecord(5, 14),
                      SleepRecord(6, 15, 255), InstinctRecord(7, 16), InterruptRecord(8, 17, 41)}));
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.diagnostics.rejectedRecords, 0U) << parsed.diagnostics.lastRejectError;
    // The fatal form is needed here: with fewer events the indexing below would read past the end
    // of the vector.
    ASSERT_EQ(parsed.events.size(), 8U);
    const Event& s = parsed.events[0];
    EXPECT_EQ(s.kind, 'S');
    EXPECT_EQ(s.stimulus, 26);
    EXPECT_EQ(s.runningScript[0], -1);
    EXPECT_EQ(s.chemicals[0], 37);
    EXPECT_EQ(s.amounts[2], 1);
    // The event keeps its whole record line, without the newline that ended it.
    EXPECT_EQ(s.text, StimulusRecord(1, 10, 26, {37, 5, 0, 0, 20, 1, 0, 0}));
    const Event& r = parsed.events[1];
    EXPECT_EQ(r.neuron, 17);
    EXPECT_EQ(r.conceptTrace, "trace");
    EXPECT_EQ(r.stwMinusLtw, -5);
    EXPECT_EQ(r.newStw, 4);
    EXPECT_EQ(r.sourceCategory, -1); // a member of another kind keeps its default
    EXPECT_EQ(parsed.events[2].toDecision, 12);
    EXPECT_EQ(parsed.events[2].decisionOutputs[15], 150);
    EXPECT_EQ(parsed.events[3].toId, 321U);
    EXPECT_EQ(parsed.events[4].strength, 200);
    EXPECT_EQ(parsed.events[5].asleep, 255);
    EXPECT_EQ(parsed.events[6].instinct.sourceNeurons[2], 4095);
    EXPECT_FALSE(parsed.events[6].instinct.phase);
    const Event& p = parsed.events[7];
    EXPECT_EQ(p.replacedScript[3], 41);
    EXPECT_EQ(p.cause, 1);
    EXPECT_FALSE(p.causeDetail);
    EXPECT_EQ(p.lastDbgmMessage, "dbgm text");
    EXPECT_EQ(p.scriptExcerpt, "excerpt");
}

// ReadsEveryKind makes the same kind of record without the last two arguments and finds
// causeDetail false, so the pair covers the field both present and absent.
TEST(ParseEventStreamTest, CauseDetailOnlyInFortyOneFields) {
    const Parsed parsed = Parse(Stream({InterruptRecord(1, 1, 41, true, -5)}));
    ASSERT_EQ(parsed.events.size(), 1U);
    EXPECT_EQ(parsed.events[0].causeDetail, -5);
}

TEST(ParseEventStreamTest, FramingFailuresLeaveEverythingAsItWas) {
    const std::string tooLong = std::string(60000, 'x') + "|";
    // Among these are an empty text, a text with no closing bar, one with a carriage return before
    // the newline, and one of 60001 characters that does end in a bar and so fails by its length.
    for (const std::string& stream : {std::string(), std::string("W|1|1|0\n"), std::string("W|1|1|0\r\n|"),
                                      std::string("W|1|1\0|0\n|", 11), tooLong}) {
        // One event is put in beforehand so that a parser that clears its output before checking
        // the framing would be noticed.
        std::vector<Event> events(1);
        std::string error;
        EventStreamDiagnostics diagnostics;
        std::string_view text = stream;
        EXPECT_FALSE(C2Details::ParseEventStream(text, events, error, &diagnostics));
        EXPECT_EQ(error, "Invalid C2 event stream framing");
        EXPECT_EQ(events.size(), 1U);
        // A framing failure is reported through the return value and the error text only; no
        // counter moves.
        EXPECT_EQ(diagnostics, EventStreamDiagnostics{});
    }
}

TEST(ParseEventStreamTest, BarAloneIsAnEmptyStream) {
    const Parsed parsed = Parse("|");
    EXPECT_TRUE(parsed.ok);
    EXPECT_TRUE(parsed.events.empty());
    // The closing bar belongs to the frame and is no record, but a newline ends a record even when
    // nothing stands before it. So this stream holds one empty record, which is refused.
    const Parsed empty = Parse("\n|");
    EXPECT_TRUE(empty.ok);
    EXPECT_EQ(empty.diagnostics.rejectedRecords, 1U);
    EXPECT_EQ(empty.diagnostics.lastRejectError, "Empty C2 event record");
}

// A newline is what proves a record complete. Record 6 has all its fields but runs straight into
// the closing bar, so it is dropped. It counts under truncatedReplies and not under
// rejectedRecords, although lastRejectError is set as well.
TEST(ParseEventStreamTest, CutLastRecordCountsAsTruncated) {
    const Parsed parsed = Parse(SleepRecord(5, 1, 0) + "\n" + SleepRecord(6, 1, 1) + "|");
    ASSERT_TRUE(parsed.ok);
    ASSERT_EQ(parsed.events.size(), 1U);
    EXPECT_EQ(parsed.events[0].sequence, 5U);
    EXPECT_EQ(parsed.diagnostics.truncatedReplies, 1U);
    EXPECT_EQ(parsed.diagnostics.rejectedRecords, 0U);
    EXPECT_EQ(parsed.diagnostics.lastRejectError, "Engine reply cut the final event record short");
    const Parsed none = Parse(SleepRecord(5, 1, 0) + "|");
    EXPECT_TRUE(none.ok);
    EXPECT_TRUE(none.events.empty());
    EXPECT_EQ(none.diagnostics.truncatedReplies, 1U);
}

// Going from 4294967295 to 0 is a step forward, and the gap from 0 to 7 is allowed. The second 7
// repeats and 6 goes back, so both are refused; 8 is then measured against 7 and accepted, which
// leaves four events.
TEST(ParseEventStreamTest, SequencesMustAdvanceWithWrapAround) {
    const Parsed parsed =
        Parse(Stream({SleepRecord(4294967295U, 1, 0), SleepRecord(0, 1, 1), SleepRecord(7, 1, 0),
                      SleepRecord(7, 1, 0), SleepRecord(6, 1, 0), SleepRecord(8, 1, 0)}));
    ASSERT_TRUE(parsed.ok);
    ASSERT_EQ(parsed.events.size(), 4U);
    EXPECT_EQ(parsed.events[1].sequence, 0U);
    EXPECT_EQ(parsed.events[3].sequence, 8U);
    EXPECT_EQ(parsed.diagnostics.rejectedRecords, 2U);
    EXPECT_EQ(parsed.diagnostics.lastRejectError, "Invalid C2 event sequence");
}

// The second record has a good header but the value 256, one above the 255 accepted elsewhere. Its
// sequence 6 still becomes the previous one, so the sound third record, also 6, is refused as a
// repeat.
TEST(ParseEventStreamTest, BadBodyStillMovesThePreviousSequenceOn) {
    const Parsed parsed = Parse(Stream({SleepRecord(5, 1, 0), SleepRecord(6, 1, 256), SleepRecord(6, 1, 0)}));
    EXPECT_EQ(parsed.events.size(), 1U);
    EXPECT_EQ(parsed.diagnostics.rejectedRecords, 2U);
    EXPECT_EQ(parsed.diagnostics.lastRejectError, "Invalid C2 event sequence");
}

struct RejectCase {
    std::string line;
    const char* message;
    bool reinforcement;
};

class EventRecordRejectTest : public testing::TestWithParam<RejectCase> {};

TEST_P(EventRecordRejectTest, DropsAndCountsTheRecord) {
    // The good record carries 100, above the sequence of every case whose header can be read, so
    // it can't be refused for its order.
    const Parsed parsed = Parse(Stream({GetParam().line, SleepRecord(100, 1, 0)}));
    ASSERT_TRUE(parsed.ok);
    ASSERT_EQ(parsed.events.size(), 1U); // the stream goes on after a bad record
    EXPECT_EQ(parsed.diagnostics.rejectedRecords, 1U);
    EXPECT_EQ(parsed.diagnostics.lastRejectError, GetParam().message);
    // The stored copy of a refused line is cut at 2048 characters, which matters for the oversized
    // case.
    EXPECT_EQ(parsed.diagnostics.lastRejectedRecord, GetParam().line.substr(0, 2048));
    EXPECT_EQ(parsed.diagnostics.rejectedReinforcements, GetParam().reinforcement ? 1U : 0U);
    EXPECT_EQ(parsed.diagnostics.lastReinforcementError, GetParam().reinforcement ? GetParam().message : "");
}

namespace {

// Removes the last bar together with the field after it, so a 25-field reinforcement record
// becomes one of 24.
std::string DropLastField(const std::string& line) {
    return line.substr(0, line.rfind('|'));
}

std::string Oversized() {
    return Record('R', 1, 1, {std::string(2048, 'x')});
}

} // namespace

// The two field value cases share their other numbers: the first has 4096 where the second has 17,
// and the second has a text of 256 characters instead. Each thus fails for one reason. Sequence
// 4294967296 is one more than 32 unsigned bits hold.
INSTANTIATE_TEST_SUITE_P(
    Records, EventRecordRejectTest,
    testing::Values(
        RejectCase{DropLastField(ReinforcementRecord(1, 1, 3, 4)),
                   "Reinforcement field count 24, expected 25", true},
        RejectCase{ReinforcementRecord(1, 1, 9, 9), "oldSTW equals newSTW", true},
        RejectCase{Record('R', 1, 1,
                          Split(Numbers({3, 4096, 0, 4, 11, 12, 13, 5, 7, 900}) + "|t|r0|r1|" +
                                Numbers({20, 30, -5, 2, 3, 4, 40, 1, 2}))),
                   "Invalid C2 reinforcement field value", true},
        RejectCase{
            Record('R', 1, 1,
                   Split(Numbers({3, 17, 0, 4, 11, 12, 13, 5, 7, 900}) + "|" +
                         std::string(256, 't') + "|r0|r1|" + Numbers({20, 30, -5, 2, 3, 4, 40, 1, 2}))),
            "Invalid C2 reinforcement field value", true},
        RejectCase{Oversized(), "Oversized C2 event record", true},
        RejectCase{StimulusRecord(1, 1, 3) + "|0|0", "Invalid, unsupported, or truncated C2 event record",
                   false},
        RejectCase{ActionRecord(1, 1, 0, 1) + "|0", "Invalid, unsupported, or truncated C2 event record",
                   false},
        RejectCase{Record('Z', 1, 1, {"0"}), "Invalid, unsupported, or truncated C2 event record", false},
        RejectCase{Record('W', 1, 1, {"+1"}), "Invalid, unsupported, or truncated C2 event record", false},
        RejectCase{"WW|1|1|0", "Invalid C2 event header", false},
        RejectCase{"W|1", "Invalid C2 event header", false},
        RejectCase{"W|4294967296|1|0", "Invalid C2 event sequence", false},
        RejectCase{"W|1|-1|0", "Invalid C2 event sequence", false}));

// Leading zeros and "-0" are accepted. Record 3 is dropped because 4294967296 doesn't fit the id,
// so events[2] comes from record 4 and events[3] from record 5, which holds the highest id that
// fits.
TEST(ParseEventStreamTest, NumbersMustUseTheWholeField) {
    const Parsed parsed = Parse(Stream({Record('W', 1, 1, {"007"}), Record('W', 2, 1, {"-0"}),
                                        Record('T', 3, 1, {"-1", "0", "4294967296", "0"}),
                                        InterruptRecord(4, 1, 41, true, -2147483647 - 1),
                                        Record('T', 5, 1, {"-1", "0", "4294967295", "0"})}));
    ASSERT_EQ(parsed.events.size(), 4U);
    EXPECT_EQ(parsed.events[0].asleep, 7);
    EXPECT_EQ(parsed.events[1].asleep, 0);
    // Written as a subtraction because 2147483648 doesn't fit an int, so the lowest int can't be
    // written as a plain negated literal.
    EXPECT_EQ(parsed.events[2].causeDetail, -2147483647 - 1);
    EXPECT_EQ(parsed.events[3].fromId, 4294967295U);
    EXPECT_EQ(parsed.diagnostics.rejectedRecords, 1U);
}

// 4096 lines are accepted and one more fails the whole stream instead of dropping the extra
// record. These short lines come to about 44000 characters, so the line count is what decides
// here, not the length limit on framing.
TEST(ParseEventStreamTest, RingSizeLimitsTheLines) {
    std::vector<std::string> lines;
    for (std::uint64_t i = 1; i <= 4096; ++i)
        lines.push_back(SleepRecord(i, 1, 0));
    const Parsed full = Parse(Stream(lines));
    ASSERT_TRUE(full.ok) << full.error;
    EXPECT_EQ(full.events.size(), 4096U);
    lines.push_back(SleepRecord(4097, 1, 0));
    const Parsed over = Parse(Stream(lines));
    EXPECT_FALSE(over.ok);
    EXPECT_EQ(over.error, "C2 event stream exceeds the engine ring size");
    EXPECT_EQ(over.diagnostics.rejectedRecords, 0U);
}

// On success the three old events and the old error text are gone, unlike after a framing failure.
// The bad first record makes the parser refuse something while it has nowhere to count it.
TEST(ParseEventStreamTest, ReplacesThePreviousEventsAndWorksWithoutDiagnostics) {
    std::vector<Event> events(3);
    std::string error = "old";
    const std::string stream = Stream({"bad", SleepRecord(1, 1, 0)});
    std::string_view text = stream;
    ASSERT_TRUE(C2Details::ParseEventStream(text, events, error, nullptr));
    EXPECT_EQ(events.size(), 1U);
    EXPECT_TRUE(error.empty());
}

// A lone "R" is counted as a refused record but not as a reinforcement, since the bar after the
// letter is part of the prefix. The 3002-character line has it and counts as both, with its stored
// copy cut to 2048. The first call shows that null diagnostics are accepted.
TEST(RejectEventRecordTest, CountsReinforcementsByTheirPrefixOnly) {
    C2Details::RejectEventRecord(nullptr, "R|1", "ignored");
    EventStreamDiagnostics diagnostics;
    C2Details::RejectEventRecord(&diagnostics, "R", "short");
    EXPECT_EQ(diagnostics.rejectedRecords, 1U);
    EXPECT_EQ(diagnostics.rejectedReinforcements, 0U);
    C2Details::RejectEventRecord(&diagnostics, "R|" + std::string(3000, '1'), "long");
    EXPECT_EQ(diagnostics.rejectedReinforcements, 1U);
    EXPECT_EQ(diagnostics.lastRejectedReinforcement.size(), 2048U);
    EXPECT_EQ(diagnostics.lastReinforcementError, "long");
    EXPECT_EQ(diagnostics.lastRejectError, "long");
}
