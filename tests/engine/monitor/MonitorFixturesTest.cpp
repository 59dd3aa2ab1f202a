// Whole monitor texts from files: a batch of every kind, the sections in reply order, a cut batch.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "engine/monitor/MonitorEvents.h"
#include "engine/monitor/MonitorSections.h"

namespace {

// Binary mode keeps line endings as they are in the file, so the parser sees the same bytes on
// each platform. A file that cannot be opened is reported by name and yields an empty text.
std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(QUORLIN_FIXTURES) + "/monitor/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(MonitorFixtures, BatchOfEveryKind) {
    const std::string text = Fixture("batch_every_kind.txt");
    FieldCursor cursor(text);
    C3Monitor::EventBatch batch;
    std::string error;
    ASSERT_TRUE(C3Monitor::ParseMonitorEvents(cursor, batch, error)) << error;
    // An unread rest would mean that the batch ended earlier than the file does.
    EXPECT_TRUE(cursor.Empty());
    std::set<std::size_t> kinds;
    for (const auto& event : batch.events)
        kinds.insert(event.payload.index());
    // The set holds variant positions, so repeated kinds count once and 11 means that eleven
    // different alternatives occurred.
    EXPECT_EQ(kinds.size(), 11u);
    EXPECT_EQ(batch.rejected, 0u);
}

TEST(MonitorFixtures, SectionsThenBatchReadOneAfterAnother) {
    const std::string text = Fixture("sections_then_batch.txt");
    FieldCursor cursor(text);
    std::string error;
    C3Monitor::ChemicalLedger ledger;
    C3Monitor::InstinctQueue queue;
    std::vector<C3Monitor::DreamKnowledge> knowledge;
    C3Monitor::EventBatch batch;
    // The four parsers share one cursor and have to run in the order of the text. Each must stop
    // exactly behind its own section, or the next one does not find its marker.
    ASSERT_TRUE(C3Monitor::ParseChemicalLedger(cursor, ledger, error)) << error;
    ASSERT_TRUE(C3Monitor::ParseInstinctQueue(cursor, queue, error)) << error;
    ASSERT_TRUE(C3Monitor::ParseDreamKnowledge(cursor, knowledge, error)) << error;
    ASSERT_TRUE(C3Monitor::ParseMonitorEvents(cursor, batch, error)) << error;
    EXPECT_TRUE(cursor.Empty());
    EXPECT_EQ(ledger.session, batch.session);
    EXPECT_TRUE(queue.entries.empty());
    ASSERT_EQ(knowledge.size(), 1u);
    EXPECT_EQ(knowledge[0].decision, -1);
    ASSERT_EQ(batch.events.size(), 1u);
    EXPECT_EQ(batch.events[0].payload.index(), 7u);
}

TEST(MonitorFixtures, BatchCutMidRecordIsIncomplete) {
    const std::string text = Fixture("batch_cut_mid_record.txt");
    FieldCursor cursor(text);
    C3Monitor::EventBatch batch;
    std::string error;
    EXPECT_FALSE(C3Monitor::ParseMonitorEvents(cursor, batch, error));
    // The cut falls inside a record, so the message is about the record and not about the trailer
    // that no longer follows.
    EXPECT_EQ(error, "Monitor event record is incomplete");
}

} // namespace
