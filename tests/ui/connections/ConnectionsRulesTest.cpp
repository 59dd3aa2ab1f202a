// The Connections tab's rules without a display: tract items, the capture status in its order,
// endpoint texts, the endpoint filter, the dendrite order (NaN included) and the filter status.
#include "ConnectionsSnapshots.h"

#include "engine/model/BrainConnections.h"
#include "ui/tabs/connections/DendriteRules.h"
#include "ui/tabs/connections/TractRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

using namespace Connections;

namespace {

// Flattens the facts to one string, each as "label=value;" and without "label=" when the label is
// empty, so a single comparison checks texts, count and order. Two facts read "Captured at
// tick=99;Creature data tick=100;".
wxString StatusText(const EngineSnapshot* s, std::optional<std::int32_t> selected) {
    const auto facts = CaptureStatus(s, selected);
    wxString text;
    for (const auto& f : facts)
        text += (f.label.empty() ? wxString() : f.label + "=") + f.value + ";";
    return text;
}

// Rows hold positions in tract.dendrites, not dendrite IDs. The lookup is unchecked, so a position
// past the end must not reach it.
std::vector<std::int32_t> Ids(const std::vector<std::uint32_t>& rows, const BrainDump::Tract& tract) {
    std::vector<std::int32_t> ids;
    for (std::uint32_t p : rows)
        ids.push_back(tract.dendrites[p].id);
    return ids;
}

} // namespace

// Brain() gives four tract dump sizes, so the list has "None" and four tracts even while the
// summaries are empty.
TEST(ConnectionsRules, TractItemsCarryWhatIsKnownOfEachTract) {
    auto s = ConnectionsTest::Brain();
    TractSummaries summaries;
    EXPECT_EQ(TractItems(s.get(), summaries),
              (std::vector<wxString>{"None", "Tract 0", "Tract 1", "Tract 2", "Tract 3"}));

    // The pairs cover the ways a lobe gets its text: lobe 0 has a name, lobe 1 only the token
    // "verb", lobe 2 neither, and lobe 7 lies beyond the three lobes. Tract 3 has no known lobes,
    // so only its count is shown. The counts 37, 1 and 0 take the plural, singular and "no
    // dendrites" forms.
    summaries[2] = TractSummary{std::make_pair(0, 1), 37};
    summaries[1] = TractSummary{std::make_pair(2, 7), 1};
    summaries[3] = TractSummary{std::nullopt, 0};
    EXPECT_EQ(TractItems(s.get(), summaries),
              (std::vector<wxString>{"None", "Tract 0", "Tract 1: Lobe 2 -> Lobe 7 (1 dendrite)",
                                     "Tract 2: Attention -> verb (37 dendrites)", "Tract 3 (no dendrites)"}));

    // The game kind outranks the data: the four tracts and their summaries are still there, yet
    // only "None" is left. A null snapshot gives the same list.
    s->game = GameKind::Creatures2;
    EXPECT_EQ(TractItems(s.get(), summaries), std::vector<wxString>{"None"});
    EXPECT_EQ(TractItems(nullptr, summaries), std::vector<wxString>{"None"});
}

// Summaries have two sources here: the connection reading, counted by group, and the dendrite
// capture of the selected tract 2. The brain has tracts 0 to 3, so groups 9 and -1 must leave no
// entry behind.
TEST(ConnectionsRules, SummariesLearnFromReadingsAndDendriteCaptures) {
    auto s = ConnectionsTest::WithTract(2);
    auto connections = std::make_shared<BrainConnections>();
    connections->worldTick = 5;
    // Tract 3 is listed as read but gets no connection below, which tests that an empty reading
    // does not wipe a summary that already knows its lobes.
    connections->tracts = {0, 1, 3, 9, -1};
    for (std::int32_t group : {0, 0, 1, 9, -1}) {
        BrainConnection c;
        c.group = group;
        c.sourceLobe = group == 0 ? 1 : 2;
        c.destinationLobe = 0;
        connections->connections.push_back(c);
    }
    s->connections = connections;
    TractSummaries summaries;
    summaries[3] = TractSummary{std::make_pair(1, 1), 8}; // knows its lobes: kept
    std::shared_ptr<const BrainConnections> merged;
    // merged goes in empty and comes back pointing at the reading just merged. The caller must
    // hand the same pointer to the next call, since that is how a repeated reading is recognised.
    MergeSummaries(*s, 2, merged, summaries);
    EXPECT_EQ(merged, s->connections);
    EXPECT_EQ(summaries.size(), 4u);
    // Two connections carry group 0, from lobe 1 to lobe 0, hence the count 2. Tract 2 takes lobes
    // 0 and 1 and its 4 dendrites from the inspection instead.
    EXPECT_EQ(summaries[0], (TractSummary{std::make_pair(1, 0), 2}));
    EXPECT_EQ(summaries[1], (TractSummary{std::make_pair(2, 0), 1}));
    EXPECT_EQ(summaries[2], (TractSummary{std::make_pair(0, 1), 4}));
    EXPECT_EQ(summaries[3], (TractSummary{std::make_pair(1, 1), 8}));

    // The same capture is not merged twice; a capture with a note is not merged at all.
    summaries[0].dendrites = 99;
    MergeSummaries(*s, 2, merged, summaries);
    EXPECT_EQ(summaries[0].dendrites, 99);
    // A copy has a new address, so the check for a repeated reading cannot be what stops this
    // merge; only the note can.
    auto noted = std::make_shared<BrainConnections>(*connections);
    noted->note = "incomplete";
    s->connections = noted;
    MergeSummaries(*s, 2, merged, summaries);
    EXPECT_EQ(summaries[0].dendrites, 99);
}

// Several conditions can hold at once, and the order of the rules decides which text wins. The
// Creatures 2 snapshot below is also waiting for the engine, yet its own text comes first.
TEST(ConnectionsRules, CaptureStatusTakesTheFirstRuleThatApplies) {
    EXPECT_EQ(StatusText(nullptr, 1), "Waiting for brain data...;");
    auto c2 = ConnectionsTest::Brain();
    c2->game = GameKind::Creatures2;
    c2->status = SnapshotStatus::WaitingForEngine;
    EXPECT_TRUE(StatusText(c2.get(), 1).StartsWith("C2 connects neurons through dendrites"));

    struct Case {
        const char* what;
        std::function<void(EngineSnapshot&)> change;
        std::optional<std::int32_t> selected;
        wxString expected;
    };
    // Each case starts from a snapshot where tract 2 has been read and changes one thing.
    // Selecting tract 1 still says "Reading" because the inspection was requested for tract 2,
    // while a record with ID 3 under a request for tract 2 counts as no connections.
    const std::vector<Case> cases = {
        {"waiting", [](EngineSnapshot& s) { s.status = SnapshotStatus::WaitingForEngine; }, 2,
         "Waiting for brain data...;"},
        {"no creature",
         [](EngineSnapshot& s) {
             s.status = SnapshotStatus::NoCreature;
             s.creature.valid = false;
             s.creature.error.clear();
         },
         2, "No creature selected;"},
        {"no specification", [](EngineSnapshot& s) { s.brainSpecification.reset(); }, 2,
         "Brain specification is unavailable;"},
        {"no tracts", [](EngineSnapshot& s) { s.brainSpecification->tractDumpSizes.clear(); }, 2,
         "This brain has no tracts;"},
        {"none selected", [](EngineSnapshot&) {}, std::nullopt, "Select a tract to see its connections.;"},
        {"paused", [](EngineSnapshot& s) { s.inspection.needsRefresh = true; }, 2,
         "Click Refresh to read this tract.;"},
        {"other tract", [](EngineSnapshot&) {}, 1, "Reading tract connections...;"},
        {"other page", [](EngineSnapshot& s) { s.inspection.request.page = InspectionPage::BodyDetail; }, 2,
         "Reading tract connections...;"},
        {"failed", [](EngineSnapshot& s) { s.inspection.error = "dump too short"; }, 2,
         "Unavailable: dump too short;"},
        {"read", [](EngineSnapshot&) {}, 2, "Captured at tick=99;Creature data tick=100;"},
        {"record of another tract", [](EngineSnapshot& s) { s.inspection.tract->tractId = 3; }, 2,
         "No connections available for this tract.;"},
        {"no record", [](EngineSnapshot& s) { s.inspection.tract.reset(); }, 2,
         "No connections available for this tract.;"},
    };
    for (const Case& c : cases) {
        // A fresh snapshot for each case keeps the changes from adding up.
        auto s = ConnectionsTest::WithTract(2);
        c.change(*s);
        EXPECT_EQ(StatusText(s.get(), c.selected), c.expected) << c.what;
    }
}

// The base reading has sequence 5 and creature tick 100. Sequence 6 with tick 101 is still the
// same creature, while sequence 4 or tick 99 alone is enough to refuse, as is a missing snapshot.
TEST(ConnectionsRules, SameCreatureNeedsEveryIdentityFieldAndNoOlderReading) {
    auto a = ConnectionsTest::Brain(5);
    EXPECT_FALSE(SameCreature(nullptr, a.get()));
    const std::vector<std::pair<const char*, std::function<void(EngineSnapshot&)>>> changes = {
        {"session", [](EngineSnapshot& s) { ++s.generation; }},
        {"world", [](EngineSnapshot& s) { s.worldName = "Other"; }},
        {"pinned",
         [](EngineSnapshot& s) {
             s.pinned = CreatureIdentity{"Albia", "x", 1};
         }},
        {"agent", [](EngineSnapshot& s) { s.creature.uniqueId = 43; }},
        {"moniker", [](EngineSnapshot& s) { s.creature.moniker = "002"; }},
        {"identity world", [](EngineSnapshot& s) { s.creature.worldName = "w"; }},
        {"older data", [](EngineSnapshot& s) { s.creature.worldTick = 99; }},
        {"older sequence", [](EngineSnapshot& s) { s.sequence = 4; }},
    };
    auto later = ConnectionsTest::Brain(6);
    later->creature.worldTick = 101;
    EXPECT_TRUE(SameCreature(a.get(), later.get()));
    for (const auto& [what, change] : changes) {
        // Built like a, so the one change applied next is the only difference that can make the
        // comparison fail.
        auto b = ConnectionsTest::Brain(5);
        change(*b);
        EXPECT_FALSE(SameCreature(a.get(), b.get())) << what;
    }
}

// The last argument picks the end: false for the source, true for the destination. Ranges include
// both ends, so neurons 0 to 2 are 3 neurons.
TEST(ConnectionsRules, EndpointAndBehaviourTexts) {
    auto s = ConnectionsTest::WithTract(2);
    // A copy, so the edits below leave the snapshot's own tract as it was.
    BrainDump::Tract tract = *s->inspection.tract;
    EndpointTexts source = EndpointText(*s, tract, false);
    EXPECT_EQ(source.lobe, "Attention (lobe 0)");
    EXPECT_EQ(source.neurons, "0 to 2 (3 neurons)");
    EXPECT_EQ(EndpointText(*s, tract, true).neurons, "0 to 1 (2 neurons)");

    // Lobe 7 is beyond the brain's three lobes, so a numbered text stands in for the name and the
    // index still follows in brackets.
    tract.source.lobe = 7;
    EXPECT_EQ(EndpointText(*s, tract, false).lobe, "Lobe 7 (lobe 7)");

    // Without exact counts the last neuron is not shown and the count is marked as a low byte: 200
    // could also come from 456, which is 256 more.
    tract.exactCounts = false;
    tract.source.firstNeuron = 4;
    tract.source.countLowByte = 200;
    source = EndpointText(*s, tract, false);
    EXPECT_EQ(source.neurons, "Starts at 4 (end unavailable)");
    EXPECT_EQ(source.perPass, "200 (low byte)");

    // The initialised value has not been set yet, which must read as unavailable and not as "No".
    // Setting it further down turns the text into "Yes".
    BehaviourTexts behaviour = BehaviourText(tract);
    EXPECT_EQ(behaviour.updateOrder, "3");
    EXPECT_EQ(behaviour.randomConnections, "No");
    EXPECT_EQ(behaviour.initRule, "Unavailable in brain dump v1.0");
    // Update order 0 is shown as disabled. The flags {1, 0} differ so that a mix-up of the two
    // would show: the first drives random connections, the second the random count.
    tract.updateOrder = 0;
    tract.connectionFlags = {1, 0};
    tract.initialised = true;
    behaviour = BehaviourText(tract);
    EXPECT_EQ(behaviour.updateOrder, "0 (disabled)");
    EXPECT_EQ(behaviour.randomConnections, "Yes");
    EXPECT_EQ(behaviour.randomCount, "No");
    EXPECT_EQ(behaviour.initRule, "Yes");
}

// Lobe 0 has three neurons, of which 0 and 1 are named. When a name can't be found the text falls
// back to the number as given, sign included, so an odd index stays visible and is not used to
// look up a name.
TEST(ConnectionsRules, NeuronTextNamesOnlyNeuronsOfTheLobe) {
    auto s = ConnectionsTest::Brain();
    EXPECT_EQ(NeuronText(*s, 0, 1), "door (1)");
    EXPECT_EQ(NeuronText(*s, 0, 2), "Neuron 2"); // no name
    EXPECT_EQ(NeuronText(*s, 0, 3), "Neuron 3"); // beyond the lobe
    EXPECT_EQ(NeuronText(*s, 9, 0), "Neuron 0"); // no such lobe
    EXPECT_EQ(NeuronText(*s, 0, -1), "Neuron -1");
}

// Each case lists the text, whether the filter is active, whether it is valid, and the neuron.
// Empty text is inactive but valid, so it filters nothing. Leading zeros are accepted, but a sign,
// a space, a letter, a number above 65024 or one too long for an integer makes the filter invalid.
TEST(ConnectionsRules, EndpointFilterAcceptsOnlyNeuronIds) {
    const std::vector<std::tuple<wxString, bool, bool, std::int32_t>> cases = {
        {"", false, true, 0},          {"0", true, true, 0},      {"65024", true, true, 65024},
        {"065024", true, true, 65024}, {"65025", true, false, 0}, {"-1", true, false, 0},
        {"12a", true, false, 0},       {" 12", true, false, 0},   {"99999999999999999999999", true, false, 0},
        {"+3", true, false, 0},
    };
    for (const auto& [text, active, valid, neuron] : cases) {
        const EndpointFilter f = ParseEndpointFilter(text);
        EXPECT_EQ(f.active, active) << text;
        EXPECT_EQ(f.valid, valid) << text;
        // The neuron is compared only for valid filters; for the others the table's 0 is just a
        // filler.
        if (valid) {
            EXPECT_EQ(f.neuron, neuron) << text;
        }
    }
}

// The dendrites as (id, source, destination) are (0,0,1) (1,1,0) (2,2,1) (3,1,1). Neuron 1 is at
// one end or the other of all four, but is the source of 1 and 3 only. An inactive filter keeps
// all rows, while an invalid one keeps none.
TEST(ConnectionsRules, FilterKeepsDendritesTouchingTheNeuron) {
    const BrainDump::Tract tract = *ConnectionsTest::WithTract(2)->inspection.tract;
    EXPECT_EQ(Ids(FilterDendrites(tract, ParseEndpointFilter(""), EndpointChoice::Source), tract),
              (std::vector<std::int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(Ids(FilterDendrites(tract, ParseEndpointFilter("1"), EndpointChoice::EitherEnd), tract),
              (std::vector<std::int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(Ids(FilterDendrites(tract, ParseEndpointFilter("1"), EndpointChoice::Source), tract),
              (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(Ids(FilterDendrites(tract, ParseEndpointFilter("0"), EndpointChoice::Destination), tract),
              (std::vector<std::int32_t>{1}));
    EXPECT_TRUE(FilterDendrites(tract, ParseEndpointFilter("x"), EndpointChoice::EitherEnd).empty());
}

// Columns 0 to 2 are ID, source and destination, and weights start at column 3, so column 6 is
// weight 3. Dendrites 0 and 3 tie at 0.5 and stay in the order 0, 3 in both directions. Each sort
// starts from the rows the previous one left, so the results must not depend on the input order.
TEST(ConnectionsRules, SortPutsNanLastInBothDirectionsAndBreaksTiesOnAscendingId) {
    const BrainDump::Tract tract = *ConnectionsTest::WithTract(2)->inspection.tract;
    std::vector<std::uint32_t> rows{0, 1, 2, 3};
    SortDendriteRows(rows, tract, 6, true); // weight 3: 0.5, 0.25, NaN, 0.5
    EXPECT_EQ(Ids(rows, tract), (std::vector<std::int32_t>{1, 0, 3, 2}));
    SortDendriteRows(rows, tract, 6, false);
    EXPECT_EQ(Ids(rows, tract), (std::vector<std::int32_t>{0, 3, 1, 2}));
    SortDendriteRows(rows, tract, 1, false); // source 0, 1, 2, 1
    EXPECT_EQ(Ids(rows, tract), (std::vector<std::int32_t>{2, 1, 3, 0}));
    SortDendriteRows(rows, tract, 0, false);
    EXPECT_EQ(Ids(rows, tract), (std::vector<std::int32_t>{3, 2, 1, 0}));
}

// NaN compares false with every number, so a plain less-than on the weights is no valid order for
// std::sort and its behaviour would be undefined. Many NaNs, many equal weights and repeated IDs
// put the whole chain of tie-breaks under load.
TEST(ConnectionsRules, SortOfManyNansIsAStrictOrderWhateverTheInputOrder) {
    BrainDump::Tract tract;
    // The fixed seed gives the same weights on each run, so a failure can be repeated.
    std::mt19937 random(3);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (std::int32_t i = 0; i < 2000; ++i) {
        BrainDump::Dendrite d;
        // With 2000 dendrites, IDs 0 to 599 occur three times and 600 to 699 twice.
        d.id = i % 700; // repeated IDs: the position decides
        d.weights[0] = random() % 3 == 0 ? nan : static_cast<float>(random() % 5);
        tract.dendrites.push_back(d);
    }
    for (const bool ascending : {true, false}) {
        std::vector<std::uint32_t> rows(tract.dendrites.size());
        for (std::uint32_t i = 0; i < rows.size(); ++i)
            rows[i] = i;
        std::shuffle(rows.begin(), rows.end(), random);
        // The same rows in opposite order must sort to the same list. That holds only if no two
        // different rows count as equal, which the position ensures as the last tie-break.
        std::vector<std::uint32_t> other = rows;
        std::reverse(other.begin(), other.end());
        SortDendriteRows(rows, tract, 3, ascending);
        SortDendriteRows(other, tract, 3, ascending);
        EXPECT_EQ(rows, other);
        bool seenNan = false;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const BrainDump::Dendrite& d = tract.dendrites[rows[i]];
            const bool isNan = std::isnan(d.weights[0]);
            EXPECT_FALSE(seenNan && !isNan) << "a number after a NaN at " << i;
            seenNan = seenNan || isNan;
            if (i == 0)
                continue;
            const BrainDump::Dendrite& before = tract.dendrites[rows[i - 1]];
            const bool beforeNan = std::isnan(before.weights[0]);
            // Two NaNs count as a tie, as do two equal numbers. IDs within a tie must rise in the
            // descending sort too, so the check does not depend on the direction.
            if (isNan == beforeNan && (isNan || before.weights[0] == d.weights[0])) {
                EXPECT_LE(before.id, d.id);
            }
        }
    }
}

// Cells are addressed by the dendrite's position, then the column. Position 4 is past the four
// dendrites and column 11 past weight 7 in column 10; both give empty text.
TEST(ConnectionsRules, CellsTitlesAndFilterStatus) {
    auto s = ConnectionsTest::WithTract(2);
    const BrainDump::Tract& tract = *s->inspection.tract;
    EXPECT_EQ(DendriteCell(*s, tract, 1, 0), "1");
    EXPECT_EQ(DendriteCell(*s, tract, 1, 1), "door (1)");
    EXPECT_EQ(DendriteCell(*s, tract, 1, 2), "Neuron 0");
    EXPECT_EQ(DendriteCell(*s, tract, 1, 3), "0.25");
    EXPECT_EQ(DendriteCell(*s, tract, 0, 2), "push (1)");
    EXPECT_EQ(DendriteCell(*s, tract, 4, 0), "");
    EXPECT_EQ(DendriteCell(*s, tract, 0, 11), "");
    EXPECT_EQ(ColumnTitle(3), "Weight 0 (short-term)");
    EXPECT_EQ(ColumnTitle(4), "Weight 1 (long-term)");
    EXPECT_EQ(ColumnTitle(10), "Weight 7");

    // The 2 is the number of rows left by the filter, passed in by the caller; the total of 4
    // comes from the tract. An invalid filter replaces both facts with a hint, and without a tract
    // an empty filter gives no facts.
    const auto status = FilterStatus(ParseEndpointFilter("1"), &tract, 2, 6, false);
    ASSERT_EQ(status.size(), 2u);
    EXPECT_EQ(status[0], (InspectorUi::Fact{"Showing", "2 of 4 dendrites"}));
    EXPECT_EQ(status[1], (InspectorUi::Fact{"Sorted by", "Weight 3, descending"}));
    EXPECT_TRUE(FilterStatus(ParseEndpointFilter(""), nullptr, 0, 0, true).empty());
    EXPECT_EQ(
        FilterStatus(ParseEndpointFilter("65025"), &tract, 0, 0, true),
        (std::vector<InspectorUi::Fact>{{"", "Enter a neuron ID from 0 to 65024, or clear the filter."}}));
}

// Neurons are listed in the order the rows first meet them. Rows 3, 0, 1, 2 have sources 1, 0, 1,
// 2, which gives door, hand and Neuron 2; the second 1 adds nothing.
TEST(ConnectionsRules, EndpointNeuronsAreCollectedOncePerNeuronInRowOrder) {
    auto s = ConnectionsTest::WithTract(2);
    // A reference, so the added dendrites go into the snapshot's own tract.
    BrainDump::Tract& tract = *s->inspection.tract;
    // Ends (id, source, destination): (0,0,1) (1,1,0) (2,2,1) (3,1,1), then neurons no lobe holds.
    for (const std::int32_t neuron : {70000, -3, 70000, 2}) {
        BrainDump::Dendrite d;
        d.id = 10 + static_cast<std::int32_t>(tract.dendrites.size());
        d.sourceNeuron = neuron;
        d.destinationNeuron = neuron;
        tract.dendrites.push_back(d);
    }
    // Rows 4 to 7 are the added dendrites, where the second 70000 is dropped. Row 99 is past the
    // eight dendrites and must be skipped. On the destination side neuron 2 is new, and the
    // two-neuron lobe has no name for it.
    const std::vector<std::uint32_t> rows{3, 0, 1, 2, 4, 5, 6, 7, 99};
    EXPECT_EQ(CollectEndpointNeurons(*s, tract, rows, false),
              (std::vector<wxString>{"door (1)", "hand (0)", "Neuron 2", "Neuron 70000", "Neuron -3"}));
    EXPECT_EQ(CollectEndpointNeurons(*s, tract, rows, true),
              (std::vector<wxString>{"push (1)", "Neuron 0", "Neuron 70000", "Neuron -3", "Neuron 2"}));
    EXPECT_TRUE(CollectEndpointNeurons(*s, tract, {}, false).empty());
}
