// The Learning tab's pages as plain data: neuron and tract texts, the migrating tracts with their
// wiring, weight changes and filter values, the moves grouped by tract, the learning signals of each
// event kind and their in-place update, the dream knowledge with its latest calculation, and the
// instinct queue.
#include "C3LearningSnapshots.h"
#include "ui/tabs/c3learning/C3LearningTexts.h"
#include "ui/tabs/c3learning/MonitorPages.h"
#include "ui/tabs/c3learning/SignalLog.h"
#include "ui/tabs/c3learning/TractPage.h"
#include "ui/widgets/DataTableModel.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using namespace C3LearningTest;
using C3Learning::BuildTractPage;
using C3Learning::WiringIndex;
using InspectorUi::DataRow;
using InspectorUi::Fact;
using Facts = std::vector<Fact>;
using Texts = std::vector<wxString>;

// Feeds hand-made readings straight to the functions behind the Learning tab and compares the
// cells, keys and facts they return, so no window is needed. Three objects carry state from one
// call to the next: WiringIndex for the tract page, SignalLog for the signals and KnowledgeTicks
// for the dream knowledge. Where a test uses one of them several times, the order of the calls
// matters, because each expectation describes the change against the call before. The pages
// themselves are built anew from the reading every time.
TEST(C3LearningTexts, NeuronsAndTractsReadByTokenAndNumber) {
    const EngineSnapshot s = CreatureReading();
    struct Case {
        std::int32_t lobe, neuron;
        const char* text;
    };
    // A neuron with a name shows it after a colon, one without shows only lobe token and number. A
    // lobe number that the brain does not have, 40 or -1 here, falls back to a text made of the
    // numbers alone.
    for (const Case& c :
         {Case{kAttn, 3, "attn 3: Norn"}, Case{kAttn, 4, "attn 4"}, Case{kDecn, 2, "decn 2: Push"},
          Case{kVisn, 9, "visn 9"}, Case{40, 1, "Lobe 40 neuron 1"}, Case{-1, 0, "Lobe -1 neuron 0"}})
        EXPECT_EQ(C3Learning::TractNeuronText(s, c.lobe, c.neuron), c.text) << c.lobe << " " << c.neuron;
    EXPECT_EQ(C3Learning::TractTitle(s, Tract(3, kVisn, kAttn, {})), "visn->attn (3)");
    // In a title an unknown lobe is written as its bare number, without the word "Lobe".
    EXPECT_EQ(C3Learning::TractTitle(s, Tract(12, kComb, 41, {})), "comb->41 (12)");
}

TEST(C3LearningTexts, SignedAmountsAlwaysCarryTheirSign) {
    EXPECT_EQ(C3Learning::FormatSignedAmount(-0.25), "-0.2500");
    // Zero counts as positive and gets a plus sign, so a change of nothing is still recognisable
    // as a change and not as a plain weight.
    EXPECT_EQ(C3Learning::FormatSignedAmount(0.0), "+0.0000");
    EXPECT_EQ(C3Learning::FormatSignedAmount(0.5), "+0.5000");
    EXPECT_EQ(C3Learning::FormatWeight(-0.125), "-0.1250");
}

TEST(TractPage, StatusWithoutTractsToShow) {
    // One index serves every step, so the check further down can show that none of the readings
    // before it reached the index.
    WiringIndex index;
    EXPECT_EQ(BuildTractPage(nullptr, index).status, (Facts{{"", "Waiting for tract data..."}}));

    EngineSnapshot failed = TractSnapshot();
    failed.inspection.error = "Tract dump 3 is cut short";
    failed.inspection.learning.reset();
    EXPECT_EQ(BuildTractPage(&failed, index).status,
              (Facts{{"Capture failed", "Tract dump 3 is cut short"}}));

    EngineSnapshot other = TractSnapshot();
    // The capture is still in this snapshot, but the request names another page. The page
    // therefore waits instead of showing tracts that were not asked for under this view.
    other.inspection.request.page = InspectionPage::Tract;
    EXPECT_EQ(BuildTractPage(&other, index).status, (Facts{{"", "Waiting for tract data..."}}));
    other.inspection.needsRefresh = true;
    EXPECT_EQ(BuildTractPage(&other, index).status, (Facts{{"", "Click Refresh to read migrating tracts."}}));
    EXPECT_TRUE(BuildTractPage(&other, index).tracts.Empty());
    EXPECT_EQ(index.Indexed(), nullptr); // only a capture is indexed

    // A capture without migrating tracts is a valid reading and not a missing one, so the tick of
    // the capture is shown beside the notice.
    EngineSnapshot none = TractSnapshot();
    none.inspection.learning->migratingTracts.clear();
    const auto page = BuildTractPage(&none, index);
    EXPECT_EQ(page.status, (Facts{{"", "This brain has no migrating tracts"}, {"Captured at tick", "620"}}));
    EXPECT_TRUE(page.tracts.Empty());
    EXPECT_TRUE(page.moves.empty());
}

TEST(TractPage, ARowTellsTheDendriteItsWiringAndItsWeights) {
    const EngineSnapshot s = TractSnapshot();
    WiringIndex index;
    const auto page = BuildTractPage(&s, index);
    EXPECT_EQ(page.status, (Facts{{"Tracts", "visn->comb (3)"}, {"Captured at tick", "620"}}));
    ASSERT_EQ(page.tracts.Size(), 2u);
    const DataRow row = page.tracts.Row(0);
    // The destination names its inputs from other tracts in brackets, and the cell after it lists
    // where that neuron leads. The cell for the change is empty because there is no previous
    // reading.
    EXPECT_EQ(row.cells, (Texts{"visn->comb (3)", "visn 1", "comb 1 (input from visn 4)",
                                "attn 3: Norn, decn 2: Push", "0.2500", "0.5000", "", "0.7500", "0"}));
    // The key joins the tract number in the upper 32 bits with the dendrite number in the lower
    // 32. Dendrite 1 of tract 3 gets 3 * 4294967296 + 1 = 12884901889, so equal dendrite numbers
    // in different tracts never collide.
    EXPECT_EQ(row.key, (std::uint64_t{3} << 32) | 0u);
    // One list for each filter prefix, first attn and then decn. A row that leads to no neuron of
    // a lobe keeps an empty list in that place, as the second row does for decn, so the positions
    // stay aligned with the prefixes.
    EXPECT_EQ(row.filterValues, (std::vector<Texts>{{"attn 3: Norn"}, {"decn 2: Push"}}));
    // Comb 0 has no inputs beside this tract and leads to attn 4 only.
    EXPECT_EQ(page.tracts.Row(1).cells[2], "comb 0");
    EXPECT_EQ(page.tracts.Row(1).cells[3], "attn 4");
    EXPECT_EQ(page.tracts.Row(1).key, (std::uint64_t{3} << 32) | 1u);
    EXPECT_EQ(page.tracts.Row(1).filterValues, (std::vector<Texts>{{"attn 4"}, {}}));

    // Only the catalogue differs from the reading above; with this one the cell that held "0.7500"
    // stays empty.
    EngineSnapshot plain = TractSnapshot();
    plain.catalogue = MakeCatalogue(false);
    EXPECT_EQ(BuildTractPage(&plain, index).tracts.Row(0).cells[7], "");
}

TEST(TractPage, ChangeSinceThePreviousReading) {
    EngineSnapshot s = TractSnapshot();
    auto previous = std::make_shared<std::vector<BrainDump::Tract>>();
    // Dendrite 0 went from 0.5 to 0.25; dendrite 1 kept 0.5 but now ends elsewhere; dendrite 2 is new.
    previous->push_back(
        Tract(kMigratingTract, kVisn, kComb, {Dendrite(0, 1, 1, 0.5f), Dendrite(1, 2, 3, 0.5f)}));
    s.inspection.learning->previousTracts = previous;
    s.inspection.learning->previousTick = 600;
    // This dendrite exists only in the present reading, so there is nothing to compare it with and
    // its change is empty, not zero.
    s.inspection.learning->migratingTracts[0].dendrites.push_back(Dendrite(2, 0, 0, 0.5f));
    WiringIndex index;
    auto page = BuildTractPage(&s, index);
    ASSERT_EQ(page.tracts.Size(), 3u);
    // The present weight minus the previous one: 0.25 - 0.5 = -0.25. A dendrite that ends at
    // another neuron shows "Moved" instead, even though its weight stayed at 0.5.
    EXPECT_EQ(page.tracts.Row(0).cells[6], "-0.2500");
    EXPECT_EQ(page.tracts.Row(1).cells[6], "Moved");
    EXPECT_EQ(page.tracts.Row(2).cells[6], "");
    EXPECT_EQ(page.status.back(), (Fact{"Change since tick", "600"}));

    (*previous)[0].dendrites[1].destinationNeuron = 0;
    // The snapshot shares the previous list with the test, so the edit above is seen without
    // assigning it again. Dendrite 1 now ends at the same neuron in both readings, and its
    // unchanged weight gives a signed zero.
    page = BuildTractPage(&s, index);
    EXPECT_EQ(page.tracts.Row(1).cells[6], "+0.0000");
}

TEST(TractPage, ReadingsOfTheSameWiringAndNamesShareTheirNeuronTexts) {
    EngineSnapshot s = TractSnapshot();
    WiringIndex index;
    const auto first = BuildTractPage(&s, index);
    // Only the address is kept, to tell whether later readings use the very same texts or a new
    // set with equal contents.
    const WiringIndex::Texts* kept = index.TextsFor(s).get();

    // Other weights: the texts made for the first reading serve the next one.
    EngineSnapshot next = s;
    next.inspection.learning->migratingTracts[0].dendrites[0].weights[0] = 0.75f;
    const auto weighed = BuildTractPage(&next, index);
    EXPECT_EQ(index.TextsFor(next).get(), kept);
    EXPECT_EQ(weighed.tracts.Row(0).cells[4], "0.7500");
    EXPECT_EQ(weighed.tracts.Row(0).cells,
              (std::vector<wxString>{"visn->comb (3)", "visn 1", "comb 1 (input from visn 4)",
                                     "attn 3: Norn, decn 2: Push", "0.7500", "0.5000", "", "0.7500", "0"}));

    // A neuron named anew: new texts; the rows of the earlier reading keep theirs.
    SetNeuronName(next.brain.lobes[kVisn], 1, "Ball");
    const auto named = BuildTractPage(&next, index);
    // The wiring list is still the same here, so this shows that the texts depend on the neuron
    // names as well.
    EXPECT_NE(index.TextsFor(next).get(), kept);
    EXPECT_EQ(named.tracts.Row(0).cells[1], "visn 1: Ball");
    EXPECT_EQ(first.tracts.Row(0).cells[1], "visn 1");

    // Another wiring list: new texts again, with the inputs it gives.
    const WiringIndex::Texts* forNames = index.TextsFor(next).get();
    auto wiring = std::make_shared<std::vector<BrainDump::Tract>>(*ContextTracts());
    // The list is copied before it is changed. The index recognises a list by its identity, so an
    // edit of the shared one would go unnoticed.
    wiring->pop_back(); // comb 1 loses its input from visn 4
    next.inspection.learning->contextTracts = wiring;
    const auto rewired = BuildTractPage(&next, index);
    EXPECT_NE(index.TextsFor(next).get(), forNames);
    EXPECT_EQ(rewired.tracts.Row(0).cells[2], "comb 1");
    // Rows are produced on demand, yet a page made earlier must go on using the texts of its own
    // reading, although the index has moved on to other wiring.
    EXPECT_EQ(named.tracts.Row(0).cells[2], "comb 1 (input from visn 4)");
}

TEST(TractPage, TheWiringIndexIsRebuiltOnlyForAnotherList) {
    WiringIndex index;
    const SharedTractList first = ContextTracts();
    // Update returns true when it indexed a new list and false when the list is the one it already
    // holds.
    EXPECT_TRUE(index.Update(first));
    EXPECT_FALSE(index.Update(first));
    ASSERT_NE(index.OutputsOf({kComb, 1}), nullptr);
    // Each connection can be looked up from both ends: comb 1 lists attn 3 among its outputs, and
    // attn 3 lists comb 1 as its input.
    EXPECT_EQ(*index.OutputsOf({kComb, 1}), (std::vector<C3Learning::NeuronRef>{{kAttn, 3}, {kDecn, 2}}));
    EXPECT_EQ(*index.InputsOf({kAttn, 3}), (std::vector<C3Learning::NeuronRef>{{kComb, 1}}));

    // Equal contents in another shared list are another list.
    const SharedTractList copy = std::make_shared<const std::vector<BrainDump::Tract>>(*first);
    EXPECT_TRUE(index.Update(copy));
    EXPECT_EQ(index.Indexed(), copy);

    // Snapshots sharing one list share the index; a capture without neighbours empties it.
    EngineSnapshot a = TractSnapshot();
    a.inspection.learning->contextTracts = copy;
    EngineSnapshot b = a;
    BuildTractPage(&a, index);
    // The page of the first snapshot has already indexed the shared list, so the second snapshot
    // causes no work.
    EXPECT_FALSE(index.Update(b.inspection.learning->contextTracts));
    b.inspection.learning->contextTracts = EmptyTractList();
    EXPECT_EQ(BuildTractPage(&b, index).tracts.Row(0).cells[3], "");
    EXPECT_EQ(index.OutputsOf({kComb, 1}), nullptr);
    // Going from an empty list to none still counts as a change. A neuron without connections
    // gives a null pointer and not an empty list, so callers have to check the result before using
    // it.
    EXPECT_TRUE(index.Update(nullptr));
    EXPECT_EQ(index.InputsOf({kAttn, 3}), nullptr);
}

TEST(TractPage, TheFilterPrefixesFindAttentionAndDecisionNeurons) {
    EngineSnapshot s = TractSnapshot();
    // A second migrating tract that leads into attn itself: its destination text is its attn value.
    s.inspection.learning->migratingTracts.push_back(Tract(8, kVisn, kAttn, {Dendrite(0, 0, 3, 0.1f)}));
    WiringIndex index;
    // The prefixes are in the same order as the lists in filterValues; exchanging them would make
    // "attn:" search the decision neurons.
    InspectorUi::DataTableModel model({"attn", "decn"});
    const C3Learning::TractRows tracts = BuildTractPage(&s, index).tracts;
    std::vector<DataRow> rows;
    for (std::size_t row = 0; row < tracts.Size(); ++row)
        rows.push_back(tracts.Row(row));
    model.ReplaceRows(std::move(rows));
    struct Case {
        const char* filter;
        std::size_t rows;
    };
    // "attn:norn" finds the first row and the added tract, regardless of case. "decn:norn" finds
    // nothing although "Norn" stands in the first row, because a prefix searches only its own
    // values. Plain "visn" searches the cells and finds all three rows.
    for (const Case& c : {Case{"attn:norn", 2}, Case{"decn:push", 1}, Case{"attn:4", 1}, Case{"decn:norn", 0},
                          Case{"visn", 3}}) {
        // The new filter text is set first and the view built from it afterwards; the size is read
        // only then.
        model.Refilter(c.filter);
        model.RebuildView();
        EXPECT_EQ(model.ViewSize(), c.rows) << c.filter;
    }
}

TEST(TractPage, MovesAreGroupedByTractOldestFirst) {
    EngineSnapshot s = TractSnapshot();
    LearningCapture& capture = *s.inspection.learning;
    capture.migratingTracts.push_back(Tract(8, kVisn, kAttn, {}));
    // Each entry holds the tick, the tract, the dendrite, then source and destination before and
    // after the move. The entry for tract 99 has no migrating tract in this capture, so five moves
    // give four rows.
    capture.movedDendrites = {{601, 8, 1, 0, 1, 0, 2},
                              {602, kMigratingTract, 0, 1, 3, 1, 1},
                              {603, 99, 0, 0, 0, 0, 1},
                              {604, kMigratingTract, 1, 2, 1, 2, 0},
                              {605, 8, 2, 4, 4, 4, 3}};
    WiringIndex index;
    auto page = BuildTractPage(&s, index);
    ASSERT_EQ(page.moves.size(), 4u);
    std::vector<Texts> cells;
    for (const DataRow& row : page.moves) {
        // The key is the position in the finished list, 0 to 3, and says nothing about the tract.
        EXPECT_EQ(row.key, cells.size());
        cells.push_back({row.cells[0], row.cells[1], row.cells[2]});
    }
    // The groups follow the order of the tracts in the capture, so tract 3 comes first although
    // the oldest move, at tick 601, belongs to tract 8. Ticks rise only within a group.
    EXPECT_EQ(cells, (std::vector<Texts>{{"602", "visn->comb (3)", "0"},
                                         {"604", "visn->comb (3)", "1"},
                                         {"601", "visn->attn (8)", "1"},
                                         {"605", "visn->attn (8)", "2"}}));
    EXPECT_EQ(page.moves[0].cells[3], "visn 1 -> comb 3");
    EXPECT_EQ(page.moves[0].cells[4], "visn 1 -> comb 1");
    EXPECT_EQ(page.moves[2].cells[4], "visn 0 -> attn 2");
    EXPECT_EQ(page.status.size(), 2u);

    // The reference leads into the snapshot, so the next page sees the new count. At zero the fact
    // is left out altogether, which is why the status had only two entries before.
    capture.droppedMoves = 7;
    page = BuildTractPage(&s, index);
    EXPECT_EQ(page.status.back(), (Fact{"Older moves removed from the list", "7"}));
}

// The cells after the tick, and the key, of each row an event gives.
struct SignalCase {
    const char* name;
    std::shared_ptr<const C3Monitor::Event> event;
    std::vector<Texts> cells; // Kind, Drive, Amount, Outcome, Source
    std::vector<std::uint64_t> keys;
};

TEST(LearningSignals, EachKindGivesItsRows) {
    const auto catalogue = MakeCatalogue();
    // A row's key is the event number times four plus the slot. For stimulus 5 the slots 0 and 3
    // give 20 and 23; the negative entries between them give no row but keep their slots. Kinds
    // with a single row use slot 0, so instinct 6 gets 24. Decisions and knowledge calculations
    // are not learning signals and give nothing.
    const std::vector<SignalCase> cases = {
        {"a stimulus slot per drive",
         StimulusEvent(5, {1, -2, -1, 3}),
         {{"Stimulus: Eat", "Hunger for protein", "-0.2500", "Passed to the response lobe", "2 8 1 (#77)"},
          {"Stimulus: Eat", "Coldness", "-0.2500", "Passed to the response lobe", "2 8 1 (#77)"}},
         {20, 23}},
        {"a stimulus without a drive", StimulusEvent(5, {-1, -2, -1}), {}, {}},
        {"an applied instinct",
         InstinctEvent(6, true),
         {{"Instinct: decn 1: Push", "Hunger for protein", "+0.5000", "Response input +0.2500", "Engine"}},
         {24}},
        {"a rejected instinct",
         InstinctEvent(6, false),
         {{"Instinct: decn 1: Push", "Hunger for protein", "+0.5000", "Rejected (chose decn 2: Pull)",
           "Engine"}},
         {24}},
        {"a drive request", DriveEvent(7), {{"DRIV", "Coldness", "+0.1250", "No chemical", "Engine"}}, {28}},
        {"a reward",
         RewardEvent(8, false),
         {{"Reward", "", "", "Level 0.5000; 2 dendrites on tract 9 changed by -0.0625", "Reward"}},
         {32}},
        {"a punishment",
         RewardEvent(8, true),
         {{"Punishment", "", "", "Level 0.5000; 2 dendrites on tract 9 changed by -0.0625", "Punishment"}},
         {32}},
        {"a decision", DecisionEvent(9), {}, {}},
        {"a knowledge calculation", KnowledgeEvent(9, 90), {}, {}},
    };
    for (const SignalCase& c : cases) {
        std::vector<DataRow> rows;
        C3Learning::DescribeLearningSignal(*catalogue, *c.event, rows);
        std::vector<Texts> cells;
        std::vector<std::uint64_t> keys;
        for (const DataRow& row : rows) {
            // Checked before the cells are indexed. The tick in front and the sequence at the end
            // come straight from the event, so they are compared here and cut off before the rest
            // is compared with the case.
            ASSERT_EQ(row.cells.size(), 7u) << c.name;
            EXPECT_EQ(row.cells[0], std::to_string(c.event->engineTick)) << c.name;
            EXPECT_EQ(row.cells[6], std::to_string(c.event->sequence)) << c.name;
            // The event must be recoverable from the key alone: 20 and 23 both lead back to event
            // 5.
            EXPECT_EQ(C3Learning::SignalEventIndex(row.key), c.event->id) << c.name;
            cells.push_back(Texts(row.cells.begin() + 1, row.cells.end() - 1));
            keys.push_back(row.key);
        }
        EXPECT_EQ(cells, c.cells) << c.name;
        EXPECT_EQ(keys, c.keys) << c.name;
    }
    // Every row of a stimulus refers to its source, not only the first or the last.
    std::vector<DataRow> rows;
    C3Learning::DescribeLearningSignal(*catalogue, *StimulusEvent(5, {1, -2, -1, 3}), rows);
    ASSERT_EQ(rows.size(), 2u);
    for (const DataRow& row : rows)
        EXPECT_EQ(row.unids, (std::vector<std::uint32_t>{77}));
}

// The keys of the rows the update appended.
std::vector<std::uint64_t> KeysOf(const C3Learning::SignalLog& log,
                                  const C3Learning::SignalLog::Update& update) {
    std::vector<std::uint64_t> keys;
    // New rows are added at the end of the log, so the last update.added rows are the ones to
    // read. After a rebuild that number covers the whole log.
    for (std::size_t i = log.RowCount() - update.added; i < log.RowCount(); ++i)
        keys.push_back(log.Row(i).key);
    return keys;
}

TEST(LearningSignals, TheSameLogIsFollowedInPlace) {
    const auto catalogue = MakeCatalogue();
    C3Learning::SignalLog log;
    // The first capture is a rebuild with no selection worth keeping. Event 1 gives the keys 4 and
    // 5, since drive 0 is a drive like any other; the decision gives no row, and event 3 gives 12.
    auto update =
        log.Next(*MonitorCapture(4, {StimulusEvent(1, {0, 1}), DecisionEvent(2), DriveEvent(3)}), catalogue);
    EXPECT_TRUE(update.rebuild);
    EXPECT_FALSE(update.keepSelection);
    EXPECT_EQ(KeysOf(log, update), (std::vector<std::uint64_t>{4, 5, 12}));
    EXPECT_EQ(log.LastSequence(), 3u);

    // Nothing new: nothing to do.
    update =
        log.Next(*MonitorCapture(4, {StimulusEvent(1, {0, 1}), DecisionEvent(2), DriveEvent(3)}), catalogue);
    EXPECT_FALSE(update.rebuild);
    EXPECT_EQ(update.drop, 0u);
    EXPECT_EQ(update.added, 0u);

    // The log dropped its first two events and gained two: the stimulus's two rows go, the new come.
    update = log.Next(*MonitorCapture(4, {DriveEvent(3), RewardEvent(4, false), InstinctEvent(5, true)}),
                      catalogue);
    EXPECT_FALSE(update.rebuild);
    // The count is in rows and not in events: two events left, but the decision among them never
    // had a row. With two rows added, the log is back at 3 - 2 + 2 = 3.
    EXPECT_EQ(update.drop, 2u);
    EXPECT_EQ(KeysOf(log, update), (std::vector<std::uint64_t>{16, 20}));
    EXPECT_EQ(log.RowCount(), 3u);

    // An emptied log drops every row.
    update = log.Next(*MonitorCapture(4, {}), catalogue);
    EXPECT_EQ(update.drop, 3u);
    // The last sequence outlives the rows, so the log still knows how far it has read when the
    // capture is empty.
    EXPECT_EQ(log.LastSequence(), 5u);

    // Another catalogue in the same log rebuilds and keeps the selection; another log drops it.
    const auto events = std::vector<std::shared_ptr<const C3Monitor::Event>>{DriveEvent(6)};
    // This catalogue has the same contents but is a new object, which is enough for a rebuild, as
    // the row texts were made with the old one.
    update = log.Next(*MonitorCapture(4, events), MakeCatalogue());
    EXPECT_TRUE(update.rebuild);
    EXPECT_TRUE(update.keepSelection);
    EXPECT_EQ(KeysOf(log, update), (std::vector<std::uint64_t>{24}));
    update = log.Next(*MonitorCapture(9, events), catalogue);
    EXPECT_TRUE(update.rebuild);
    EXPECT_FALSE(update.keepSelection);
    EXPECT_EQ(log.LogId(), 9u);
}

TEST(LearningSignals, StatusFactsTellTheLogsCounters) {
    auto capture = MonitorCapture(4, {DriveEvent(1), DriveEvent(2)});
    // Counters at zero and a log that records give no fact of their own, so a log without trouble
    // shows its size only.
    EXPECT_EQ(C3Learning::SignalFacts(*capture), (Facts{{"Events in the log", "2"}}));
    capture->recording = false;
    capture->restarted_sessions = 2;
    capture->lost_events = 12;
    capture->failures["monitor"] = "Monitor read failed: no reply";
    EXPECT_EQ(C3Learning::SignalFacts(*capture),
              (Facts{{"Events in the log", "2"},
                     {"", "Recording is off. Earlier records are still shown."},
                     {"Monitor restarts", "2"},
                     {"Events overwritten by the game", "12"},
                     {"Latest read failed", "Monitor read failed: no reply"}}));
}

TEST(MonitorPages, WithoutMonitorOrCapture) {
    // This reading does not offer the monitor, and all the pages built on it give the same notice.
    // Once it is supported but has no capture, each page waits with its own text.
    EngineSnapshot s = CreatureReading();
    C3Learning::KnowledgeTicks ticks;
    const Facts notice{{"", "This view requires a Community Edition engine with MON: support."}};
    EXPECT_EQ(C3Learning::BuildKnowledgePage(s, ticks).status, notice);
    EXPECT_EQ(C3Learning::BuildInstinctPage(s).status, notice);
    EXPECT_EQ(C3Learning::MonitorCaptureOrNotice(s, "Waiting").notice, notice);
    s.monitorSupported = true;
    EXPECT_EQ(C3Learning::BuildKnowledgePage(s, ticks).status,
              (Facts{{"", "Waiting for dream knowledge..."}}));
    EXPECT_EQ(C3Learning::BuildInstinctPage(s).status, (Facts{{"", "Waiting for the instinct queue"}}));

    auto capture = MonitorCapture(1, {});
    // Failures are kept by name, and each page looks only at its own: the knowledge page does not
    // show the instinct error and the other way round. A failure takes the place of the waiting
    // text.
    capture->failures["knowledge"] = "Invalid reply";
    capture->failures["instincts"] = "Bad count";
    s = MonitorSnapshot(capture);
    EXPECT_EQ(C3Learning::BuildKnowledgePage(s, ticks).status, (Facts{{"Unavailable", "Invalid reply"}}));
    EXPECT_EQ(C3Learning::BuildInstinctPage(s).status, (Facts{{"Unavailable", "Bad count"}}));
    EXPECT_TRUE(C3Learning::BuildInstinctPage(s).rows.empty());
}

TEST(MonitorPages, DreamKnowledgeAndItsLatestCalculation) {
    auto capture = MonitorCapture(3, {KnowledgeEvent(1, 50), DecisionEvent(2), KnowledgeEvent(3, 70)});
    capture->dreamKnowledge = std::vector<C3Monitor::DreamKnowledge>{{0, 2, 1, 0.75f}, {3, -1, -1, 0.5f}};
    // The same object has to be passed to every call below, because it is what remembers the tick
    // between captures.
    C3Learning::KnowledgeTicks ticks;
    auto page = C3Learning::BuildKnowledgePage(MonitorSnapshot(capture), ticks);
    ASSERT_EQ(page.rows.size(), 2u);
    EXPECT_EQ(page.rows[0].cells, (Texts{"Pain", "decn 1: Push", "Door", "0.7500"}));
    // A decision of -1 means there is none yet. The row then leaves attention and strength blank,
    // so the 0.5 in the data is not shown.
    EXPECT_EQ(page.rows[1].cells, (Texts{"Coldness", "No decision yet", "", ""}));
    EXPECT_EQ(page.rows[1].key, 3u);
    // The last calculation in the log counts, 70 and not 50, even with another kind of event
    // between the two.
    EXPECT_EQ(page.status, (Facts{{"Last recorded calculation (engine tick)", "70"}}));

    // The calculation is remembered after its event left the log, until another log comes.
    auto later = MonitorCapture(3, {DecisionEvent(4)});
    later->dreamKnowledge = capture->dreamKnowledge;
    EXPECT_EQ(C3Learning::BuildKnowledgePage(MonitorSnapshot(later), ticks).status, page.status);
    auto other = MonitorCapture(8, {DecisionEvent(1)});
    other->dreamKnowledge = capture->dreamKnowledge;
    EXPECT_TRUE(C3Learning::BuildKnowledgePage(MonitorSnapshot(other), ticks).status.empty());
}

TEST(MonitorPages, TheInstinctQueue) {
    auto capture = MonitorCapture(3, {});
    C3Monitor::InstinctQueue queue;
    C3Monitor::InstinctEntry first;
    // The second input has neuron -1 and is left out of the text, so three inputs give only two
    // names.
    first.inputs = {C3Monitor::InstinctInput{"visn", 0, 2}, C3Monitor::InstinctInput{"noun", 5, -1},
                    C3Monitor::InstinctInput{"attn", 2, 3}};
    first.decision = 1;
    first.drive = 0;
    first.amount = 0.5f;
    // Copied from the first entry with all inputs cleared. It still counts as an entry of the
    // queue and gets its own row, numbered from 1 like the others, with an empty input text.
    C3Monitor::InstinctEntry unused = first;
    for (auto& input : unused.inputs)
        input.neuron = -1;
    unused.amount = -0.25f;
    queue.entries = {first, unused};
    capture->instinctQueue = queue;
    auto page = C3Learning::BuildInstinctPage(MonitorSnapshot(capture));
    ASSERT_EQ(page.rows.size(), 2u);
    EXPECT_EQ(page.rows[0].cells,
              (Texts{"1", "visn 2: Neuron 2, attn 3: Seed", "decn 1: Push", "Pain", "+0.5000"}));
    EXPECT_EQ(page.rows[1].cells[0], "2");
    EXPECT_EQ(page.rows[1].cells[1], "");
    EXPECT_EQ(page.rows[1].cells[4], "-0.2500");
    EXPECT_EQ(page.status,
              (Facts{{"Pending", "2"},
                     {"", "The creature normally processes instincts one at a time while dreaming."}}));
    // Changed in the capture, since the queue was copied into it. The flag changes only the
    // closing sentence of the status, not the rows.
    capture->instinctQueue->processing = true;
    EXPECT_EQ(C3Learning::BuildInstinctPage(MonitorSnapshot(capture)).status.back().value,
              "Instinct processing is enabled. The brain attempts up to one queued instinct per update.");
}

} // namespace
