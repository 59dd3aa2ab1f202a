// Map line records: lobe-pair groups, single lines and their strengths, the highlight of the selected
// Connections or Pathways row (drawn even when filtered out), emphasis and the legend labels.
#include "ui/tabs/brain/LineRecords.h"

#include "ui/brain/DendriteFixtures.h"
#include "ui/tabs/brain/ConnectionQueries.h"
#include "ui/tabs/brain/PathwaysPage.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace BrainView;
using namespace DendriteFixtures;

// Checks the line records built for the map from a snapshot, the drawing options and the selected
// row. Each test fills the input of a Rebuild, calls Run, then often changes a few inputs and runs
// again. The graph cache and the connection index live in the Rebuild and are passed to each run,
// so later runs also test that results follow the changed input rather than what was cached. The
// index and cache are shared with the queries that supply row keys, as in the two tests of
// highlighted rows.
struct Rebuild {
    PathwayGraphCache graphs;
    ConnectionIndex index;
    LineBuildInput input;

    LineBuildResult Run() { return BuildMapLines(input, graphs, index); }
};

TEST(LineRecords, GroupsByLobePair) {
    auto c3 = Brain(GameKind::Creatures3, {{"a", 2}, {"b", 2}, {"c", 2}, {"d", 2}});
    Attach(*c3,
           {Dendrite(1, 0, 2, 0, 0.5f, 4), Dendrite(1, 1, 2, 1, -1.5f, 4), Dendrite(1, 0, 3, 0, 0.25f, 4)});
    Rebuild r;
    r.input.snapshot = c3;
    r.input.options.mode = ConnectionsMode::WholeBrain;
    r.input.options.groupByLobePair = true;
    const auto result = r.Run();
    ASSERT_EQ(result.lines.size(), 2u);
    const BrainMapLine& first = result.lines[0];
    // The label holds the group, 4, and the number of dendrites in the pair, 2.
    EXPECT_EQ(first.label, "T4: 2");
    // Strength is the pair's count over the largest count: 2 / 2 here and 1 / 2 for the second
    // pair.
    EXPECT_FLOAT_EQ(first.strength, 1.0f);
    // The pair holds 0.5 and -1.5, so one positive weight does not make the line positive.
    EXPECT_TRUE(first.negative);
    EXPECT_EQ(first.thickness, 8);
    EXPECT_TRUE(first.lobeLevel);
    EXPECT_EQ(first.orderKey, 4);
    const BrainMapLine& second = result.lines[1];
    EXPECT_EQ(second.label, "T4: 1");
    EXPECT_FLOAT_EQ(second.strength, 0.5f);
    EXPECT_FALSE(second.negative);
    EXPECT_EQ(second.thickness, 6);
    EXPECT_FALSE(result.emphasis);

    auto c2 = Brain(GameKind::Creatures2, {{"c2:0", 2}, {"c2:1", 2}});
    Attach(*c2, {Dendrite(0, 0, 1, 0, 100, 1), Dendrite(0, 1, 1, 1, 155, 1)});
    // The same caches now meet a snapshot of another game, and nothing of the first brain may
    // remain in the result.
    r.input.snapshot = c2;
    const auto classic = r.Run();
    ASSERT_EQ(classic.lines.size(), 1u);
    // In a classic game strength comes from the weights instead of the count: the mean of 100 and
    // 155 is 127.5, and 127.5 / 255 is 0.5.
    EXPECT_FLOAT_EQ(classic.lines[0].strength, 0.5f);
    // Both weights are positive, so the flag here tells the dendrite type: group 1 takes the
    // second legend entry, "Type 1 dendrite".
    EXPECT_TRUE(classic.lines[0].negative);
    EXPECT_EQ(classic.lines[0].label, "2");
    EXPECT_EQ(classic.legendLabels[1], "Type 1 dendrite");
}

TEST(LineRecords, SingleLineStrengths) {
    auto c3 = Brain(GameKind::Creatures3, {{"a", 3}});
    Attach(*c3, {Dendrite(0, 0, 0, 1, -0.2f), Dendrite(0, 1, 0, 2, 0.4f),
                 Dendrite(0, 2, 0, 0, std::numeric_limits<float>::quiet_NaN())});
    Rebuild r;
    r.input.snapshot = c3;
    r.input.options.mode = ConnectionsMode::WholeBrain;
    auto result = r.Run();
    ASSERT_EQ(result.lines.size(), 3u);
    // Strength is the weight's size over the largest size, 0.2 / 0.4; the sign goes into the
    // negative flag alone.
    EXPECT_FLOAT_EQ(result.lines[0].strength, 0.5f);
    EXPECT_TRUE(result.lines[0].negative);
    EXPECT_FLOAT_EQ(result.lines[1].strength, 1.0f);
    EXPECT_EQ(result.lines[2].strength, 0.0f); // a NaN weight neither wins the largest nor colours
    EXPECT_FALSE(result.lines[2].negative);

    // The largest weight is then 0 as well. Dividing by it would give NaN, which equals nothing
    // and would fail the comparison below.
    r.input.options.filter.measure = 3; // every weight 0 there
    result = r.Run();
    for (const auto& line : result.lines)
        EXPECT_EQ(line.strength, 0.0f);
}

TEST(LineRecords, ConnectionsRowIsHighlightedEvenWithLinesOff) {
    auto c3 = Brain(GameKind::Creatures3, {{"a", 4}});
    // The four dendrites form a ring, 0→1→2→3→0, so the trace further down has to stop by itself.
    Attach(*c3, {Dendrite(0, 0, 0, 1, 0.3f), Dendrite(0, 1, 0, 2, 0.6f), Dendrite(0, 2, 0, 3, 0.9f),
                 Dendrite(0, 3, 0, 0, 0.1f)});
    Rebuild r;
    r.input.snapshot = c3;
    r.input.selection = Selection{0, 1};
    r.input.page = DetailsPage::Connections;
    // Row keys come from the same query that fills the Connections page, made with the index that
    // Run uses, so the key chosen below names a row the builder can find again.
    NeuronConnections query = QueryConnections(c3.get(), true, r.index, {0, 1});
    const auto keys = ConnectionRowKeys(query.entries);
    ASSERT_EQ(keys.size(), 2u); // from (0,0), to (0,2)
    r.input.connectionRow = keys[1];
    auto result = r.Run();
    // Only the selected row's dendrite is drawn, since no drawing mode has been chosen yet.
    ASSERT_EQ(result.lines.size(), 1u);
    EXPECT_TRUE(result.lines[0].highlighted);
    EXPECT_TRUE(result.emphasis);
    EXPECT_EQ(result.lines[0].targetNeuron, 2);
    EXPECT_EQ(result.legendLabels[0], "Positive weight");

    // Trace downstream with the outgoing row: the row's dendrite and everything downstream of its end.
    r.input.options.mode = ConnectionsMode::Trace;
    r.input.options.direction = TraceDirection::Downstream;
    result = r.Run();
    int highlighted = 0;
    for (const auto& line : result.lines)
        highlighted += line.highlighted ? 1 : 0;
    // The trace goes round the ring back to neuron 1, and the row's own dendrite must not be added
    // a second time.
    EXPECT_EQ(result.lines.size(), 4u);
    EXPECT_EQ(highlighted, 4); // (1→2), then 2→3, 3→0, 0→1 reached from neuron 2

    // Selection and page are still set, so this shows that an unknown row key gives no highlight,
    // and without a highlight there is neither emphasis nor a legend.
    r.input.connectionRow = 12345; // no such row
    r.input.options.mode = ConnectionsMode::None;
    result = r.Run();
    EXPECT_TRUE(result.lines.empty());
    EXPECT_EQ(result.legendLabels[0], "");
    EXPECT_FALSE(result.emphasis);
}

TEST(LineRecords, PathwayRowHighlightsItsChain) {
    auto c3 = Brain(GameKind::Creatures3, {{"a", 4}});
    Attach(*c3, {Dendrite(0, 1, 0, 0, 0.3f), Dendrite(0, 2, 0, 1, 0.6f), Dendrite(0, 3, 0, 2, 0.9f)});
    Rebuild r;
    PathwayTreeState tree;
    PathwaysPageInput page;
    page.snapshot = c3;
    page.selection = Selection{0, 0};
    // The tree is collected with a default filter, so the filter set later on the line options
    // cannot remove its rows. The lambda holds references to the cache and the snapshot, which
    // must outlive each RenderPathways call.
    page.collect = [&](wxString& reason) { return r.graphs.Collect(c3, DendriteFilter{}, reason); };
    // The first render creates the rows and their ids; without it there would be nothing to
    // expand.
    RenderPathways(tree, r.index, page);
    // Expand upstream two levels: 0 ← 1 ← 2 ← 3.
    for (int level = 0; level < 2; ++level) {
        // Each pass expands the upstream entry with the longest key, and the render after it adds
        // the next row. Keys grow from two parts to three and then four, so two passes reach
        // neuron 3.
        PathwayKey deepest;
        for (const PathwayEntry& entry : tree.entries)
            if (entry.upstream && entry.key.size() > deepest.size())
                deepest = entry.key;
        ASSERT_TRUE(TogglePathway(tree, tree.rowIds.at(deepest), true));
        RenderPathways(tree, r.index, page);
    }
    std::uint64_t deepestRow = 0;
    for (const auto& [key, id] : tree.rowIds)
        if (key.size() == 4)
            deepestRow = id;
    // If no key had four parts the id would still be 0, and the test stops here instead of running
    // with a wrong row.
    ASSERT_NE(tree.Entry(deepestRow), nullptr);
    r.input.snapshot = c3;
    r.input.selection = Selection{0, 0};
    r.input.page = DetailsPage::Pathways;
    r.input.pathwayRow = deepestRow;
    // The input keeps a plain pointer, so the tree must stay alive and unchanged until Run
    // returns.
    r.input.pathways = &tree;
    r.input.options.mode = ConnectionsMode::SelectedNeuron;
    r.input.options.filter.activeSourcesOnly = true; // filters every dendrite out, yet the chain stays
    const auto result = r.Run();
    ASSERT_EQ(result.lines.size(), 3u);
    // The chain is listed from the selected row back to the selected neuron: 3→2, 2→1, 1→0.
    EXPECT_EQ(result.lines[0].sourceNeuron, 3); // the row's own link first
    EXPECT_EQ(result.lines[1].sourceNeuron, 2);
    EXPECT_EQ(result.lines[2].sourceNeuron, 1);
    for (const auto& line : result.lines)
        EXPECT_TRUE(line.highlighted);
    EXPECT_TRUE(result.emphasis);
}

TEST(LineRecords, PerceptionCopyLegendAndStrength) {
    auto c2 = Brain(GameKind::Creatures2, {{"c2:0", 2}, {"c2:1", 2}});
    c2->brain.perceptionMap = {{1, 1, true}, {0, 0, false}};
    c2->brain.lobes[1].neurons[1].output = 51;
    // With no dendrites attached, the one line expected below can come only from the perception
    // map.
    Attach(*c2, {});
    Rebuild r;
    r.input.snapshot = c2;
    r.input.selection = Selection{0, 0};
    r.input.options.mode = ConnectionsMode::Trace;
    const auto result = r.Run();
    ASSERT_EQ(result.lines.size(), 1u);
    EXPECT_TRUE(result.lines[0].perceptionCopy);
    // The strength is the output of neuron 1 in lobe 1, set above, over the classic maximum: 51 /
    // 255 = 0.2.
    EXPECT_FLOAT_EQ(result.lines[0].strength, 0.2f);
    EXPECT_EQ(result.legendLabels[2], "Perception copy");
    // Trace mode enables the choice of direction, while the drawing option stays disabled.
    EXPECT_TRUE(result.enabling.direction);
    EXPECT_FALSE(result.enabling.drawing);
}

} // namespace
