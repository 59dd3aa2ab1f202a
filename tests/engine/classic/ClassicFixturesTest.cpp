// Whole replies kept as files, and the records as the snapshot carries them.

#include "engine/classic/C2SnapshotReply.h"
#include "engine/classic/ClassicFields.h"
#include "engine/classic/DetailCapture.h"
#include "engine/classic/EventStream.h"
#include "engine/model/C1DataSnapshot.h"
#include "engine/model/EngineSnapshot.h"
#include "labels/NumberFormat.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Binary mode keeps the bytes as stored, with no line end translation. A file that cannot be
// opened gives an empty string and no error.
std::string ReadFixture(const char* name) {
    std::ifstream in(std::string(QUORLIN_FIXTURES) + "/classic/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

TEST(ClassicFixturesTest, EventStreamOfEveryKindFilesIntoTheLists) {
    const std::string stream = ReadFixture("c2_event_stream_all_kinds.txt");
    // Stops a missing fixture here, before it turns up as a parser failure.
    ASSERT_FALSE(stream.empty());
    std::string_view text = stream;
    std::vector<C2Details::Event> events;
    std::string error;
    C2Details::Capture capture;
    ASSERT_TRUE(C2Details::ParseEventStream(text, events, error, &capture.diagnostics)) << error;
    // The result of the parse is not taken as proof that no record was dropped, so the reject
    // counter is checked separately.
    EXPECT_EQ(capture.diagnostics.rejectedRecords, 0U) << capture.diagnostics.lastRejectError;
    C2Details::BuildEventRecords(capture, events, true);
    EXPECT_EQ(capture.events.size(), 10U);
    EXPECT_EQ(capture.stimuli.size(), 2U);
    EXPECT_EQ(capture.decisions.size(), 4U);
    EXPECT_EQ(capture.sleepInterrupts.size(), 2U);
    EXPECT_EQ(capture.eatingStimuli, 2U);
    EXPECT_EQ(capture.eatDecisions, 1U);
    EXPECT_EQ(capture.sleepInterrupts.back()->causeDetail, -5);
}

TEST(ClassicFixturesTest, CreatureReplyWithABarInItsName) {
    // Cutting the name at its first bar would give "Ann" and move every later field along by one,
    // so the lobe checks below also guard the place where the name ends.
    const std::string reply = ReadFixture("c2_creature_reply_unescaped_name_with_bar.txt");
    C2Monitor::Snapshot snapshot;
    std::string error;
    ASSERT_TRUE(C2Monitor::ParseC2Snapshot(reply, snapshot, error, false)) << error;
    EXPECT_EQ(snapshot.name, "Ann|Lee");
    ASSERT_EQ(snapshot.lobes.size(), 2U);
    EXPECT_EQ(snapshot.lobes[0].outputs.size(), 3U);
    EXPECT_EQ(snapshot.lobes[1].states, (std::vector<std::uint8_t>{6}));
}

TEST(ClassicRecordsTest, SnapshotsShareTheRecordsAndTheirEvents) {
    C2Details::Capture capture;
    C2Details::Event event;
    event.kind = 'W';
    event.sequence = 1;
    C2Details::BuildEventRecords(capture, {event}, true);
    EngineSnapshot first;
    first.game = GameKind::Creatures2;
    // This copies the capture, but its events are held by shared pointers, so the copy and the
    // original still point to the same event objects.
    first.classicDetails = std::make_shared<const C2Details::Capture>(capture);
    first.creatureRecord = std::make_shared<const C2Monitor::Snapshot>();
    first.c1Record = std::make_shared<const C1Data::Snapshot>();
    const EngineSnapshot second = first;
    // Compares the pointers and not the contents: copying a snapshot must not duplicate the
    // record.
    EXPECT_EQ(second.classicDetails, first.classicDetails);
    EXPECT_EQ(second.classicDetails->events.front(), capture.events.front());
    EXPECT_EQ(second.creatureRecord->involuntary, -1);
}

TEST(UnsignedDecimalTextTest, WritesPlainDigits) {
    EXPECT_EQ(InspectorUi::DecimalText(0), "0");
    // The largest 64-bit value would come out negative if it passed through a signed type.
    EXPECT_EQ(InspectorUi::DecimalText(18446744073709551615ULL), "18446744073709551615");
}
