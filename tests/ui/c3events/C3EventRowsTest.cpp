// The Creatures 3 / Docking Station timeline rows without a display: the type names and categories of
// the eleven kinds, the row of an event, and SyncRows over a table of log changes (drop at the front,
// append at the back, rebuild for another log, another catalogue or a log that was changed inside).
#include "ui/tabs/c3events/C3EventRows.h"

#include "C3EventSnapshots.h"
#include "describe/C3EventTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using C3Events::CategoryMask;
using C3EventsTest::MakeEvent;
using C3EventsTest::MakeLog;

std::vector<std::uint64_t> Keys(const C3Events::RowLog& log) {
    std::vector<std::uint64_t> keys;
    for (const auto& row : log.rows)
        keys.push_back(row.key);
    return keys;
}

// Both ends are included, so Range(6, 33) holds 28 keys.
std::vector<std::uint64_t> Range(std::uint64_t first, std::uint64_t last) {
    std::vector<std::uint64_t> keys;
    for (std::uint64_t k = first; k <= last; ++k)
        keys.push_back(k);
    return keys;
}

TEST(C3EventRows, KindsHaveTheirNamesAndCategories) {
    const std::vector<std::pair<std::string, int>> expected = {{"Stimulus", 0},
                                                               {"Decision", 1},
                                                               {"Attention", 2},
                                                               {"Reflex", 3},
                                                               {"Life state", 4},
                                                               {"Life stage", 4},
                                                               {"Instinct", 5},
                                                               {"Dream knowledge", 5},
                                                               {"Script chemical", 6},
                                                               {"Script drive", 6},
                                                               {"Reward or punishment", 5}};
    // The position in the table is the kind. Categories do not rise with the kinds: kind 10
    // belongs to 5, like kinds 6 and 7. The category is asked for twice, by number and from an
    // event, and the two must agree.
    for (std::size_t kind = 0; kind < expected.size(); ++kind) {
        EXPECT_EQ(C3Events::C3EventTypeName(kind), expected[kind].first) << kind;
        EXPECT_EQ(C3Events::C3EventCategory(kind), expected[kind].second) << kind;
        EXPECT_EQ(C3Events::C3EventCategory(*MakeEvent(kind, 1)), expected[kind].second) << kind;
    }
    // Kinds past the last known one, 10, fall into category 6, so a category can always be used as
    // a bit of the mask.
    EXPECT_EQ(C3Events::C3EventCategory(std::size_t{11}), 6);
    EXPECT_EQ(C3Events::C3EventCategory(std::size_t{200}), 6);
}

TEST(C3EventRows, RowCarriesTicksSequenceTypeSummaryKeyAndAgents) {
    const Catalogue catalogue;
    const auto event = MakeEvent(2, 41);
    const InspectorUi::DataRow row = C3Events::C3EventRow(catalogue, *event);
    ASSERT_EQ(row.cells.size(), 5u);
    // The three numbers differ from one another and from the key 41, so two columns in the wrong
    // order, or a key taken from the sequence, would show up.
    EXPECT_EQ(row.cells[0], "123"); // engine tick
    EXPECT_EQ(row.cells[1], "82");  // world tick
    EXPECT_EQ(row.cells[2], "141"); // sequence
    EXPECT_EQ(row.cells[3], "Attention");
    EXPECT_EQ(row.cells[4], Describe::C3EventSummary(catalogue, event->payload));
    EXPECT_EQ(row.key, 41u);
    EXPECT_EQ(row.unids, (std::vector<std::uint32_t>{6, 5}));
    EXPECT_FALSE(row.colour.has_value());
}

// This is the largest 32-bit unsigned value; printed as a signed number it would read -1.
TEST(C3EventRows, LargeTicksPrintUnsigned) {
    C3Monitor::Event event = *MakeEvent(3, 1);
    event.engineTick = 4294967295u;
    const InspectorUi::DataRow row = C3Events::C3EventRow(Catalogue(), event);
    EXPECT_EQ(row.cells[0], "4294967295");
}

// One step from a log to the next and the result expected from it. The mask affects only how many
// dropped rows count as visible. The first new row is a position among the rows after the drop:
// going from events 1 to 30 to events 6 to 33 leaves 25 old rows, so the new ones start at 25. A
// rebuild reports 0 for both.
struct SyncCase {
    const char* name;
    // The log before (serial, first, last; first 0 = no sync before) and after.
    std::uint64_t serialBefore, firstBefore, lastBefore;
    std::uint64_t serialAfter, firstAfter, lastAfter;
    bool sameCatalogue;
    CategoryMask mask;
    bool fullRebuild;
    std::uint64_t droppedVisible;
    std::uint64_t firstNewRow;
};

// Events of kinds 0..10 by number (event n is of kind n % 11): events 1 to 5 are kinds 1 to 5, so
// under the Stimuli and Decisions mask (bits 0 and 1) only event 1 (a decision) of them is visible.
const SyncCase kSyncCases[] = {
    {"new log from nothing", 0, 0, 0, 7, 1, 30, true, C3Events::kAllCategories, true, 0, 0},
    {"same capture again", 7, 1, 30, 7, 1, 30, true, C3Events::kAllCategories, false, 0, 30},
    {"five trimmed, three new, all visible", 7, 1, 30, 7, 6, 33, true, C3Events::kAllCategories, false, 5,
     25},
    {"five trimmed, three new, one visible", 7, 1, 30, 7, 6, 33, true, 0b11, false, 1, 25},
    {"five trimmed, two of a ticked category", 7, 1, 30, 7, 6, 33, true, (1u << 1) | (1u << 2), false, 2, 25},
    {"five trimmed, three of ticked categories", 7, 1, 30, 7, 6, 33, true, (1u << 1) | (1u << 4), false, 3,
     25},
    {"only new events", 7, 1, 30, 7, 1, 40, true, C3Events::kAllCategories, false, 0, 30},
    {"another log", 7, 1, 30, 8, 1, 10, true, C3Events::kAllCategories, true, 0, 0},
    {"another catalogue", 7, 1, 30, 7, 1, 30, false, C3Events::kAllCategories, true, 0, 0},
};

TEST(C3EventRows, SyncRowsTable) {
    for (const SyncCase& c : kSyncCases) {
        SCOPED_TRACE(c.name);
        C3Events::RowLog log;
        auto catalogue = std::make_shared<const Catalogue>();
        // Without an earlier log the row log is still in its initial state, and the first
        // synchronisation has to build everything.
        if (c.firstBefore != 0)
            C3Events::SyncRows(log, *MakeLog(c.serialBefore, c.firstBefore, c.lastBefore), catalogue,
                               C3Events::kAllCategories);
        const auto after = MakeLog(c.serialAfter, c.firstAfter, c.lastAfter);
        // The other catalogue is just as empty as the first, so the two differ only as objects. A
        // rebuild here shows that the object is compared, not its content.
        const auto nextCatalogue = c.sameCatalogue ? catalogue : std::make_shared<const Catalogue>();
        const C3Events::RowSyncResult result = C3Events::SyncRows(log, *after, nextCatalogue, c.mask);
        EXPECT_EQ(result.fullRebuild, c.fullRebuild);
        EXPECT_EQ(result.droppedVisible, c.droppedVisible);
        EXPECT_EQ(result.firstNewRow, c.firstNewRow);
        // Whatever happened, the rows mirror the log.
        EXPECT_EQ(Keys(log), Range(c.firstAfter, c.lastAfter));
        ASSERT_EQ(log.rowCategories.size(), log.rows.size());
        // The categories run parallel to the rows, so both lists must lose and gain entries at the
        // same positions.
        for (std::size_t i = 0; i < log.rows.size(); ++i)
            EXPECT_EQ(log.rowCategories[i], C3Events::C3EventCategory(*after->events[i]));
        EXPECT_EQ(log.rowsLogId, c.serialAfter);
        EXPECT_EQ(log.rowsCatalogue, nextCatalogue);
    }
}

TEST(C3EventRows, EmptyCaptureDropsEveryRowCountingTheVisibleOnes) {
    C3Events::RowLog log;
    auto catalogue = std::make_shared<const Catalogue>();
    C3Events::SyncRows(log, *MakeLog(3, 1, 22), catalogue, C3Events::kAllCategories);
    // Events 1..22 hold two stimuli (11 and 22).
    const auto result = C3Events::SyncRows(log, *MakeLog(3, 0, 0), catalogue, 1u);
    // The log is still the same one, so its emptying counts as a drop at the front and not as a
    // rebuild. Of the 22 rows dropped, the mask shows two.
    EXPECT_FALSE(result.fullRebuild);
    EXPECT_EQ(result.droppedVisible, 2u);
    EXPECT_EQ(result.firstNewRow, 0u);
    EXPECT_TRUE(log.rows.empty());
    EXPECT_TRUE(log.rowCategories.empty());
}

TEST(C3EventRows, LogChangedInsideIsRebuiltOnce) {
    C3Events::RowLog log;
    auto catalogue = std::make_shared<const Catalogue>();
    C3Events::SyncRows(log, *MakeLog(3, 1, 5), catalogue, C3Events::kAllCategories);
    // Event 3 replaced by later ones: the rows 1..5 no longer mirror 1, 2, 4, 5, 6.
    auto changed = MakeLog(3, 1, 6);
    // Both logs hold five events and start with event 1, so neither the length nor the front
    // reveals the change. Kept as they were, the rows would show event 3 and miss event 6.
    changed->events.erase(changed->events.begin() + 2);
    const auto result = C3Events::SyncRows(log, *changed, catalogue, C3Events::kAllCategories);
    // A rebuild starts the rows over, so it reports no dropped rows and a first new row of 0,
    // which tells the caller to replace its whole view.
    EXPECT_TRUE(result.fullRebuild);
    EXPECT_EQ(result.firstNewRow, 0u);
    EXPECT_EQ(result.droppedVisible, 0u);
    EXPECT_EQ(Keys(log), (std::vector<std::uint64_t>{1, 2, 4, 5, 6}));
}

TEST(C3EventRows, KeptRowsAreNotDescribedAgain) {
    C3Events::RowLog log;
    auto catalogue = std::make_shared<const Catalogue>();
    C3Events::SyncRows(log, *MakeLog(3, 1, 5), catalogue, C3Events::kAllCategories);
    // A row that stays is the one built before, even if its event read differently now.
    log.rows[4].cells[4] = "built once";
    C3Events::SyncRows(log, *MakeLog(3, 2, 9), catalogue, C3Events::kAllCategories);
    ASSERT_EQ(log.rows.size(), 8u);
    EXPECT_EQ(log.rows[3].cells[4], "built once");
}

TEST(C3EventRows, VisibleRowsTakeTheMaskedRowsFromAPosition) {
    C3Events::RowLog log;
    C3Events::SyncRows(log, *MakeLog(3, 1, 22), std::make_shared<const Catalogue>(),
                       C3Events::kAllCategories);
    const auto stimuli = C3Events::VisibleRows(log, 0, 1u);
    ASSERT_EQ(stimuli.size(), 2u);
    EXPECT_EQ(stimuli[0].key, 11u);
    EXPECT_EQ(stimuli[1].key, 22u);
    // The position counts stored rows, not visible ones. Row 11 is event 12, so the stimulus at
    // event 11 lies before it and only event 22 is left.
    EXPECT_EQ(C3Events::VisibleRows(log, 11, 1u).size(), 1u);
    EXPECT_EQ(C3Events::VisibleRows(log, 0, C3Events::kAllCategories).size(), 22u);
    // An empty mask shows nothing, and a position past the end gives an empty result instead of an
    // error.
    EXPECT_TRUE(C3Events::VisibleRows(log, 0, 0).empty());
    EXPECT_TRUE(C3Events::VisibleRows(log, 500, C3Events::kAllCategories).empty());
    // Life changes: LIFE (4) and AGED (5); learning: INST (6), KNOW (7), RWRD (10).
    EXPECT_EQ(C3Events::VisibleRows(log, 0, 1u << 4).size(), 4u);
    EXPECT_EQ(C3Events::VisibleRows(log, 0, 1u << 5).size(), 6u);
}

TEST(C3EventRows, ClearForgetsLogAndCatalogue) {
    C3Events::RowLog log;
    C3Events::SyncRows(log, *MakeLog(3, 1, 4), std::make_shared<const Catalogue>(), C3Events::kAllCategories);
    // Clearing must reset the log's id and the catalogue along with the rows. If they stayed, the
    // next synchronisation could take the same log for one whose rows are already there.
    log.Clear();
    EXPECT_TRUE(log.rows.empty());
    EXPECT_EQ(log.rowsLogId, 0u);
    EXPECT_EQ(log.rowsCatalogue, nullptr);
}

TEST(C3EventRows, CounterFactsListOnlyWhatHappened) {
    C3Monitor::Capture capture;
    // The number of events is listed even at zero; the other facts appear only when they have
    // something to tell.
    EXPECT_EQ(C3Events::CounterFacts(capture), (std::vector<InspectorUi::Fact>{{"Events in log", "0"}}));
    capture.recording = false;
    capture.lost_events = 4;
    // The largest 64-bit unsigned value must come out in full, so the count may pass through
    // neither a signed nor a narrower type.
    capture.trimmed_events = 18446744073709551615ull;
    capture.rejected_records = 2;
    capture.restarted_sessions = 3;
    capture.failures["monitor"] = "Monitor read failed: gone";
    // Only the failure stored under "monitor" becomes a fact; this second entry must not appear in
    // the list below.
    capture.failures["knowledge"] = "not this one";
    EXPECT_EQ(C3Events::CounterFacts(capture),
              (std::vector<InspectorUi::Fact>{{"Events in log", "0"},
                                              {"", "Not recording"},
                                              {"Events overwritten by the game", "4"},
                                              {"Events removed at the log limit", "18446744073709551615"},
                                              {"Invalid event records", "2"},
                                              {"Monitor restarts", "3 (there may be gaps between sessions)"},
                                              {"Latest read failed", "Monitor read failed: gone"}}));
}

} // namespace
