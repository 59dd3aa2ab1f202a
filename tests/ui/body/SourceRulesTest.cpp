// The Body tab's chemical sources ledger and injection list, as plain views of a snapshot.
#include "ui/tabs/body/SourceRules.h"

#include "BodySnapshots.h"

#include <gtest/gtest.h>

namespace {

using InspectorUi::Fact;

// Handed to the view as its colour for stale rows, so a test can recognise it in the result.
const wxColour kGrey(96, 96, 96);

// The status of a view that has only a message to show: a single fact with an empty label.
std::vector<Fact> Text(const wxString& text) {
    return {{wxString(), text}};
}

TEST(BodySources, ChangeSinceTheLastSample) {
    // The snapshot is a temporary that is gone after this statement, so the view must hold its own
    // copies of everything checked below.
    const Body::SectionView view = Body::ChemicalSourcesView(BodyTest::WithLedger().get(), true, 35, kGrey);
    ASSERT_EQ(view.rows.size(), 2u);
    // +1.5 before, +2.25 now; ticks 1000 - 940.
    EXPECT_EQ(view.rows[0].cells,
              (std::vector<wxString>{view.rows[0].cells[0], "+0.75", "+2.25", "9", "60"}));
    // The comparison above takes this cell from the view itself and so accepts any text; here it
    // must at least not be empty.
    EXPECT_FALSE(view.rows[0].cells[0].empty());
    // New in this sample: its whole total is the change.
    EXPECT_EQ(view.rows[1].cells[1], "-0.5");
    // The decay last changed at tick 1000, the tick of the sample itself, so its age is 1000 -
    // 1000.
    EXPECT_EQ(view.rows[1].cells[4], "0");
    EXPECT_EQ(view.rows[1].key, 1u);
    EXPECT_FALSE(view.rows[0].colour.has_value());
    // The total is the sum of the rows' changes: 0.75 - 0.5 = 0.25. Had the vanished source's 4.0
    // been taken off as well, it would be -3.75.
    ASSERT_TRUE(view.status.has_value());
    // The source gone since the previous sample adds nothing.
    EXPECT_EQ(*view.status, (std::vector<Fact>{{"Chemical", "ATP (35)"},
                                               {"Sources", "2"},
                                               {"Sampled at engine tick", "1000"},
                                               {"Time between samples", "100 engine ticks"},
                                               {"Total change since last sample", "+0.25"}}));
}

TEST(BodySources, FirstSampleAndUnchangedTotals) {
    auto s = BodyTest::WithLedger();
    auto capture = std::make_shared<C3Monitor::Capture>(*s->monitorCapture);
    capture->ledgers[35].previous.reset();
    s->monitorCapture = capture;
    Body::SectionView first = Body::ChemicalSourcesView(s.get(), true, 35, kGrey);
    // Without an earlier sample the change is unknown and stays blank, unlike a new source in a
    // later sample, whose whole total counts. The status shrinks from five facts to three.
    EXPECT_EQ(first.rows[0].cells[1], "");
    EXPECT_EQ(first.status->size(), 3u);

    // Starts from a new ledger because the capture above has lost its previous sample.
    capture = std::make_shared<C3Monitor::Capture>(*BodyTest::WithLedger()->monitorCapture);
    C3Monitor::LedgerPair& pair = capture->ledgers[35];
    pair.previous->entries = pair.current.entries;
    s->monitorCapture = capture;
    const Body::SectionView same = Body::ChemicalSourcesView(s.get(), true, 35, kGrey);
    // Equal totals, 2.25 - 2.25, show as "+0", which keeps "no change" apart from the blank of a
    // first sample.
    EXPECT_EQ(same.rows[0].cells[1], "+0");
    EXPECT_EQ(same.status->back(), (Fact{"Total change since last sample", "+0"}));
}

TEST(BodySources, StaleSampleAfterAFailedRead) {
    auto s = BodyTest::WithLedger();
    auto capture = std::make_shared<C3Monitor::Capture>(*s->monitorCapture);
    // The ledger stays in the capture beside the failure, so the view has old rows to show: it
    // keeps both and greys them.
    capture->failures["monitor"] = "Monitor session ended";
    s->monitorCapture = capture;
    const Body::SectionView view = Body::ChemicalSourcesView(s.get(), true, 35, kGrey);
    ASSERT_EQ(view.rows.size(), 2u);
    EXPECT_EQ(view.rows[1].colour, std::optional<wxColour>(kGrey));
    // The failure facts stand at positions 3 and 4, where a view without a failure has the time
    // between samples and the total change.
    EXPECT_EQ((*view.status)[3], (Fact{"Latest read failed", "Monitor session ended"}));
    EXPECT_EQ((*view.status)[4], (Fact{wxString(), "Showing the last successful sample."}));
}

TEST(BodySources, StatusTexts) {
    const wxString record = "Turn on Record events in the Events view to see chemical sources.";
    const auto ledger = BodyTest::WithLedger();
    EXPECT_EQ(Body::ChemicalSourcesView(nullptr, true, 35, kGrey).status, Text(record));
    // A missing chemical is reported ahead of a missing snapshot: the same null snapshot with
    // chemical 35 asks for recording instead.
    EXPECT_EQ(Body::ChemicalSourcesView(nullptr, true, std::nullopt, kGrey).status,
              Text("Select a chemical"));
    // With the flag false, or a monitor that is not supported, there is no status at all, which
    // differs from a status with a message.
    EXPECT_FALSE(Body::ChemicalSourcesView(nullptr, false, 35, kGrey).status.has_value());
    auto noMonitor = BodyTest::Copy(*ledger);
    noMonitor->monitorSupported = false;
    EXPECT_FALSE(Body::ChemicalSourcesView(noMonitor.get(), true, 35, kGrey).status.has_value());
    EXPECT_EQ(Body::ChemicalSourcesView(ledger.get(), true, std::nullopt, kGrey).status,
              Text("Select a chemical"));

    auto off = BodyTest::Copy(*ledger);
    auto offCapture = std::make_shared<C3Monitor::Capture>(*ledger->monitorCapture);
    // The ledger of chemical 35 is still in this capture, yet with recording off the view must
    // return no rows from it.
    offCapture->recording = false;
    off->monitorCapture = offCapture;
    EXPECT_EQ(Body::ChemicalSourcesView(off.get(), true, 35, kGrey).status, Text(record));
    EXPECT_TRUE(Body::ChemicalSourcesView(off.get(), true, 35, kGrey).rows.empty());

    // The capture has a ledger for chemical 35 only, so 12 is a chemical whose data has not
    // arrived. A recorded failure replaces the waiting text.
    EXPECT_EQ(Body::ChemicalSourcesView(ledger.get(), true, 12, kGrey).status,
              Text("Waiting for chemical source data..."));
    auto failing = BodyTest::Copy(*ledger);
    auto failingCapture = std::make_shared<C3Monitor::Capture>(*ledger->monitorCapture);
    failingCapture->failures["monitor"] = "whole read";
    failing->monitorCapture = failingCapture;
    EXPECT_EQ(Body::ChemicalSourcesView(failing.get(), true, 12, kGrey).status,
              Text("Unavailable: whole read"));
    // The snapshot shares this capture, so the new entry shows without attaching it again. With
    // both failures present, the one for the chemical wins over the one for the whole monitor.
    failingCapture->failures["chemical"] = "ledger read";
    EXPECT_EQ(Body::ChemicalSourcesView(failing.get(), true, 12, kGrey).status,
              Text("Unavailable: ledger read"));
}

TEST(BodyInjections, RowsAndFacts) {
    // Both games must give the same texts, although their snapshots differ in build and in the
    // Creatures 1 record.
    for (const GameKind game : {GameKind::Creatures1, GameKind::Creatures2}) {
        const Body::SectionView view = Body::InjectionsView(BodyTest::WithInjections(game).get(), 35);
        SCOPED_TRACE(static_cast<int>(game));
        ASSERT_EQ(view.rows.size(), 2u);
        EXPECT_EQ(view.rows[0].cells[0], "500");
        EXPECT_EQ(view.rows[0].cells[1], "+10");
        EXPECT_EQ(view.rows[0].cells[2], "138");
        EXPECT_EQ(view.rows[0].cells[3], "bacteria");
        EXPECT_EQ(view.rows[0].cells[4], "Bacteria");
        EXPECT_EQ(view.rows[1].cells[1], "-3");
        // Source 9 has no name here, so its number is shown; source 7 above has one.
        EXPECT_EQ(view.rows[1].cells[3], "Source 9");
        EXPECT_EQ(view.rows[1].key, 1u);
        ASSERT_TRUE(view.status.has_value());
        EXPECT_EQ(view.status->size(), 2u);
        // The snapshot's catalogue names chemical 35 "ATP", and the ledger view uses that, but
        // this view is expected to show the numbered name in both games.
        EXPECT_EQ((*view.status)[0], (Fact{"Chemical", "Chemical 35 (35)"}));
        EXPECT_EQ((*view.status)[1], (Fact{"Polls that may have missed injections", "2"}));
    }
}

TEST(BodyInjections, StatusTexts) {
    const auto s = BodyTest::WithInjections(GameKind::Creatures2);
    EXPECT_EQ(Body::InjectionsView(s.get(), std::nullopt).status, Text("Select a chemical"));
    EXPECT_EQ(Body::InjectionsView(nullptr, 35).status, Text("Select a chemical"));
    auto old = BodyTest::Copy(*s);
    // The capture still holds two injections of chemical 35; the build alone makes the view drop
    // them and answer as if no chemical were selected.
    old->engineBuild = 44;
    EXPECT_EQ(Body::InjectionsView(old.get(), 35).status, Text("Select a chemical"));
    EXPECT_TRUE(Body::InjectionsView(old.get(), 35).rows.empty());

    EXPECT_EQ(
        Body::InjectionsView(s.get(), 12).status,
        (std::vector<Fact>{{"Chemical", "Chemical 12 (12)"}, {"Unavailable", "Invalid C2 chemical trace"}}));
    // Chemical 1 has no injections entry, no section tick and no error, which together mean that
    // it is still being read.
    EXPECT_EQ(
        Body::InjectionsView(s.get(), 1).status,
        (std::vector<Fact>{{"Chemical", "Chemical 1 (1)"}, {wxString(), "Reading chemical injections..."}}));

    // Read, and nothing injected: an empty list, not one still being read.
    auto read = BodyTest::Copy(*s);
    auto capture = std::make_shared<C2Details::Capture>(*s->classicDetails);
    // Either sign is enough to count as read: chemical 1 gets a section tick but no list, chemical
    // 2 an empty list but no tick. The work is done on a copy, so the first snapshot keeps its
    // state.
    capture->sectionTicks["chemical:1"] = 100;
    capture->injections[2] = {};
    read->classicDetails = capture;
    EXPECT_EQ(Body::InjectionsView(read.get(), 1).status,
              (std::vector<Fact>{{"Chemical", "Chemical 1 (1)"}}));
    EXPECT_EQ(Body::InjectionsView(read.get(), 2).status,
              (std::vector<Fact>{{"Chemical", "Chemical 2 (2)"}}));
    EXPECT_TRUE(Body::InjectionsView(read.get(), 2).rows.empty());
}

} // namespace
