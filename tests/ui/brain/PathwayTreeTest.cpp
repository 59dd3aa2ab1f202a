// The Pathways page's tree: root summaries, sibling order (NaN included), parallel links, expansion
// and collapse with the highlighted row, the fresh start for another neuron, keys, activation and the
// concept inputs.
#include "ui/tabs/brain/PathwayTree.h"

#include "ui/brain/DendriteFixtures.h"
#include "ui/tabs/brain/ConnectionQueries.h"
#include "ui/tabs/brain/PathwaysPage.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace BrainView;
using namespace DendriteFixtures;

// Bundles what one rendering of the page needs and keeps the tree state between renderings. The
// collect callback holds this object's address, so a Page has to stay where it was constructed: a
// copy would go on collecting through the first one.
struct Page {
    std::shared_ptr<EngineSnapshot> snapshot;
    PathwayGraphCache graphs;
    ConnectionIndex index;
    PathwayTreeState tree;
    PathwaysPageInput input;
    DendriteFilter filter;

    explicit Page(std::shared_ptr<EngineSnapshot> s) : snapshot(std::move(s)) {
        input.snapshot = snapshot;
        input.measureTitle = "Weight 0 (short-term)";
        input.collect = [this](wxString& reason) { return graphs.Collect(snapshot, filter, reason); };
    }
    // The selection and the filter's measure are copied into the input at this point, so a test
    // may change the filter between two renderings.
    PathwaysPageView Render(std::optional<Selection> selection) {
        input.selection = selection;
        input.measure = filter.measure;
        return RenderPathways(tree, index, input);
    }
    // Throws when the key has no row id yet. Tests therefore render a level of the tree before
    // they ask for the ids of its rows.
    std::uint64_t Row(const PathwayKey& key) const { return tree.rowIds.at(key); }
};

std::vector<wxString> Column(const PathwaysPageView& view, std::size_t column) {
    std::vector<wxString> cells;
    for (const auto& row : view.rows)
        cells.push_back(row.Cell(column));
    return cells;
}

TEST(PathwaysPage, RootSummaries) {
    EXPECT_EQ(PathwaySummary(3, 1), "3 dendrites and a Perception copy");
    EXPECT_EQ(PathwaySummary(1, 0), "1 dendrite");
    EXPECT_EQ(PathwaySummary(0, 2), "2 Perception copies");
    EXPECT_EQ(PathwaySummary(0, 0), "nothing");

    // Neuron 2 feeds 1, and 1 feeds 0. The root's summary counts the direct dendrite alone, not
    // the two that the whole upstream walk would find.
    Page page(Brain(GameKind::Creatures3, {{"a", 3}}));
    Attach(*page.snapshot, {Dendrite(0, 1, 0, 0), Dendrite(0, 2, 0, 1)});
    const auto view = page.Render(Selection{0, 0});
    EXPECT_EQ(Column(view, 1), (std::vector<wxString>{"Upstream: 1 dendrite", "    a: Neuron 1 (0:1)",
                                                      "Downstream: nothing"}));
    // A fresh tree has its root open, marked "-". Neuron 1 can be opened because neuron 2 feeds
    // it, and the empty downstream root gets no mark.
    EXPECT_EQ(Column(view, 0), (std::vector<wxString>{"-", "+", ""}));
    EXPECT_EQ(view.valueTitle, "Weight 0 (short-term)");
    EXPECT_EQ(view.note, "");
    ASSERT_EQ(view.facts.size(), 1u);
    EXPECT_EQ(view.facts[0].value, "a: Neuron 0 (0:0)");
}

TEST(PathwaysPage, NotesWithoutATree) {
    Page page(Brain(GameKind::Creatures1, {{"c1:0", 2}}));
    EXPECT_EQ(page.Render(std::nullopt).note, "Select a neuron on the map");
    // A negative lobe index is no neuron: the page says so instead of reading before the lobe list.
    EXPECT_EQ(page.Render(Selection{-1, 0}).note, "Select a neuron on the map");
    // The selection is valid from here on, so the note depends on whether endpoints are available
    // and then on whether a tree can be built; no dendrites have been attached to this brain.
    page.input.endpointsAvailable = false;
    const auto view = page.Render(Selection{0, 1});
    EXPECT_EQ(view.note, "C1 engines before build 6 report no dendrite endpoints");
    EXPECT_TRUE(view.facts.empty());
    EXPECT_TRUE(view.rows.empty());
    page.input.endpointsAvailable = true;
    EXPECT_EQ(page.Render(Selection{0, 1}).note, "Waiting for the next capture");
}

TEST(PathwayTree, SiblingOrder) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto s = Brain(GameKind::Creatures3, {{"a", 6}});
    Attach(*s, {Dendrite(0, 1, 0, 0, 0.5f), Dendrite(0, 2, 0, 0, -0.8f), Dendrite(0, 3, 0, 0, nan),
                Dendrite(0, 4, 0, 0, 0.2f), Dendrite(0, 5, 0, 0, nan)});
    Page page(s);
    auto view = page.Render(Selection{0, 0});
    // The order goes by magnitude, so -0.8 stands before 0.5. The empty cells at both ends are the
    // two roots.
    EXPECT_EQ(Column(view, 2), (std::vector<wxString>{"", "-0.8", "0.5", "0.2", "nan", "nan", ""}));
    EXPECT_EQ(view.rows[4].Cell(1), "    a: Neuron 3 (0:3)"); // NaNs last, by their steps

    BrainConnection plus = Dendrite(0, 1, 0, 0, 0.8f);
    BrainConnection minus = Dendrite(0, 0, 0, 0, -0.8f);
    const PathwayCandidate a{{0, 1, 0, 0, 0}, &plus};
    const PathwayCandidate b{{0, 0, 0, 0, 0}, &minus};
    // A candidate without a connection goes before the dendrites, even though its neuron 9 would
    // place it last by step.
    const PathwayCandidate copy{{0, 9, 0, 1, 0}, nullptr};
    EXPECT_TRUE(PathwayChildBefore(b, a, 0)); // equal magnitudes: by step
    EXPECT_TRUE(PathwayChildBefore(copy, b, 0));
    // A candidate must not come before itself: a sort needs a strict order. NaN needs a fixed
    // place for the same reason, since its plain comparisons are always false.
    EXPECT_FALSE(PathwayChildBefore(a, a, 0));
}

TEST(PathwayTree, ParallelLinksExpandApart) {
    auto s = Brain(GameKind::Creatures3, {{"a", 3}});
    Attach(*s, {Dendrite(0, 1, 0, 0, 0.5f, 2), Dendrite(0, 1, 0, 0, 0.5f, 2), Dendrite(0, 2, 0, 1, 0.1f)});
    Page page(s);
    page.Render(Selection{0, 0});
    // The two dendrites agree in source, target, weight and type, so the other fields of the step
    // are equal. Only the last field, 0 or 1, keeps their keys apart.
    const PathwayKey first{kUpstreamRoot[0], PathwayStep{0, 1, 2, 0, 0}};
    const PathwayKey second{kUpstreamRoot[0], PathwayStep{0, 1, 2, 0, 1}};
    ASSERT_TRUE(page.tree.rowIds.count(first) && page.tree.rowIds.count(second));
    // Without a wanted state the call flips the row, here from collapsed to expanded.
    EXPECT_TRUE(TogglePathway(page.tree, page.Row(second), std::nullopt));
    const auto view = page.Render(Selection{0, 0});
    // The rows are the upstream root, the first link still closed, the second open, neuron 2
    // beneath it, and the downstream root. If the links shared a key, both would have opened.
    EXPECT_EQ(Column(view, 0), (std::vector<wxString>{"-", "+", "-", "", ""}));
    EXPECT_EQ(view.rows[3].Cell(1), "        a: Neuron 2 (0:2)");
    EXPECT_TRUE(view.keepPosition);
}

TEST(PathwayTree, CollapseKeepsDescendantsAndMovesTheHighlight) {
    auto s = Brain(GameKind::Creatures3, {{"a", 4}});
    // The dendrites form a ring, 3 to 2 to 1 to 0 and back to 3, so a path could be expanded
    // without end. Rows appear only as their parents are opened.
    Attach(*s, {Dendrite(0, 1, 0, 0), Dendrite(0, 2, 0, 1), Dendrite(0, 3, 0, 2), Dendrite(0, 0, 0, 3)});
    Page page(s);
    page.Render(Selection{0, 0});
    const PathwayKey one{kUpstreamRoot[0], {0, 1, 0, 0, 0}};
    const PathwayKey two{kUpstreamRoot[0], {0, 1, 0, 0, 0}, {0, 2, 0, 0, 0}};
    ASSERT_TRUE(TogglePathway(page.tree, page.Row(one), true));
    // This rendering creates the row for neuron 2, whose id the next toggle needs.
    page.Render(Selection{0, 0});
    ASSERT_TRUE(TogglePathway(page.tree, page.Row(two), true));
    page.Render(Selection{0, 0});
    // Asking for the state a row already has changes nothing and returns false.
    EXPECT_FALSE(TogglePathway(page.tree, page.Row(two), true)); // already expanded
    page.tree.highlightedRow =
        page.Row(PathwayKey{kUpstreamRoot[0], {0, 1, 0, 0, 0}, {0, 2, 0, 0, 0}, {0, 3, 0, 0, 0}});

    ASSERT_TRUE(TogglePathway(page.tree, page.Row(one), false));
    // The highlighted neuron 3 lay two levels below the collapsed row. Its row is now hidden, so
    // the highlight moves up to the row that was collapsed.
    EXPECT_EQ(page.tree.highlightedRow, page.Row(one));
    // The hidden descendant stays in the expanded set, which is why opening neuron 1 again further
    // down brings back neurons 2 and 3 in one step.
    EXPECT_TRUE(page.tree.expanded.count(two));
    auto view = page.Render(Selection{0, 0});
    EXPECT_EQ(view.reselect, page.Row(one));
    ASSERT_TRUE(TogglePathway(page.tree, page.Row(one), true));
    view = page.Render(Selection{0, 0});
    EXPECT_EQ(view.rows.size(), 6u); // root, 1, 2 (expanded again), 3, downstream root, its child

    // A collapse that hides no highlighted row leaves the highlight alone.
    page.tree.highlightedRow = page.Row(kDownstreamRoot);
    ASSERT_TRUE(TogglePathway(page.tree, page.Row(two), false));
    EXPECT_EQ(page.tree.highlightedRow, page.Row(kDownstreamRoot));

    // Another neuron starts afresh; the first again starts afresh too.
    view = page.Render(Selection{0, 1});
    // Rows of the former neuron mean nothing in the new tree, so neither the scroll position nor
    // the highlight is kept. The two entries left in the expanded set are the two roots.
    EXPECT_FALSE(view.keepPosition);
    EXPECT_FALSE(page.tree.highlightedRow);
    EXPECT_EQ(page.tree.expanded.size(), 2u);
    EXPECT_FALSE(page.Render(Selection{0, 0}).keepPosition);
    EXPECT_EQ(page.tree.expanded.size(), 2u);
}

TEST(PathwayTree, KeysAndActivation) {
    auto s = Brain(GameKind::Creatures3, {{"a", 3}});
    Attach(*s, {Dendrite(0, 1, 0, 0), Dendrite(0, 2, 0, 1)});
    Page page(s);
    page.Render(Selection{0, 0});
    const std::uint64_t root = page.Row(kUpstreamRoot);
    const std::uint64_t child = page.Row(PathwayKey{kUpstreamRoot[0], {0, 1, 0, 0, 0}});
    const std::uint64_t leafRoot = page.Row(kDownstreamRoot);

    // Left on a closed row moves to its parent; on an open row, such as the root below, it closes
    // the row instead.
    auto action = PathwayKeyPress(page.tree, child, PathwayKeyPressed::Left);
    EXPECT_FALSE(action.passOn);
    EXPECT_EQ(action.selectRow, root);
    EXPECT_EQ(PathwayKeyPress(page.tree, child, PathwayKeyPressed::Right).toggleTo, true);
    EXPECT_EQ(PathwayKeyPress(page.tree, root, PathwayKeyPressed::Left).toggleTo, false);
    // The downstream root has no children to hide and no parent to go to. The key is still
    // consumed, but leads to no action.
    action = PathwayKeyPress(page.tree, leafRoot, PathwayKeyPressed::Left);
    EXPECT_FALSE(action.passOn);
    EXPECT_FALSE(action.toggleTo);
    EXPECT_FALSE(action.selectRow);
    EXPECT_TRUE(PathwayKeyPress(page.tree, child, PathwayKeyPressed::Other).passOn);
    EXPECT_TRUE(PathwayKeyPress(page.tree, std::nullopt, PathwayKeyPressed::Left).passOn);
    // An unknown row id consumes the arrow key, whereas having no row at all, as above, passes it
    // on.
    EXPECT_FALSE(PathwayKeyPress(page.tree, 999, PathwayKeyPressed::Right).passOn);

    EXPECT_EQ(PathwayActivation(page.tree, child)->label, "Expand pathway");
    EXPECT_EQ(PathwayActivation(page.tree, root)->label, "Collapse pathway");
    EXPECT_FALSE(PathwayActivation(page.tree, root)->expand);
    // A row without children offers no activation, so the result is empty and must be tested
    // before it is dereferenced.
    EXPECT_FALSE(PathwayActivation(page.tree, leafRoot));
}

TEST(PathwayTree, ClassicValuesAndConceptInputs) {
    auto s = Brain(GameKind::Creatures2, {{"c2:0", 4},
                                          {"c2:1", 4},
                                          {"c2:2", 4},
                                          {"c2:3", 4},
                                          {"c2:4", 4},
                                          {"c2:5", 4},
                                          {"c2:6", 4},
                                          {"c2:7", 4}});
    // The first entry links neuron 0 of lobe 0 to neuron 3 of lobe 2, which is why the concept
    // inputs below name "push" for a dendrite that starts at 0:0.
    s->brain.perceptionMap = {{2, 3, true}, {0, 0, false}, {0, 0, false}, {0, 0, false}};
    SetNeuronName(s->brain.lobes[2], 3, "push");
    Attach(*s, {Dendrite(0, 0, 7, 1, 2.5f, 0), Dendrite(1, 1, 7, 1, -2.5f, 0), Dendrite(0, 0, 7, 1, 9, 0),
                Dendrite(3, 1, 7, 1, 1, 1), Dendrite(7, 1, 6, 0, 4, 0)});
    Page page(s);
    const auto view = page.Render(Selection{7, 1});
    // Values of this brain print as whole numbers with halves going away from zero: 2.5 shows as 3
    // and -2.5 as -3. Their magnitudes tie, so the step decides and lobe 0 comes before lobe 1.
    EXPECT_EQ(Column(view, 2), (std::vector<wxString>{"", "9", "3", "-3", "1", "", "4"}));
    EXPECT_EQ(view.rows[1].Cell(3), "Type 0");
    ConnectionIndex index;
    // Neuron 0:0 has two dendrites to this neuron but is named once, and the type 1 dendrite from
    // lobe 3 is not listed. The neuron counts as a concept because it feeds lobe 6.
    EXPECT_EQ(ConceptInputs(s.get(), index, {7, 1}), "c2:2: push + c2:1: Neuron 1");
    EXPECT_EQ(view.facts.back().value, "c2:2: push + c2:1: Neuron 1");
    EXPECT_EQ(ConceptInputs(s.get(), index, {3, 1}), ""); // feeds no decision neuron

    auto small = Brain(GameKind::Creatures2,
                       {{"c2:0", 2}, {"c2:1", 2}, {"c2:2", 2}, {"c2:3", 2}, {"c2:4", 2}, {"c2:5", 2}});
    Attach(*small, {Dendrite(1, 0, 5, 0), Dendrite(5, 0, 5, 1)});
    // This brain ends at lobe 5, so there is no lobe 6 for the neuron to feed, and the answer is
    // empty rather than a read past the lobe list.
    EXPECT_EQ(ConceptInputs(small.get(), index, {5, 0}), "");
    auto c3 = Brain(GameKind::Creatures3, {{"stim", 2}, {"comb", 2}});
    Attach(*c3, {Dendrite(0, 0, 1, 0), Dendrite(1, 0, 1, 1)});
    EXPECT_EQ(ConceptInputs(c3.get(), index, {1, 0}), ""); // no "decn" lobe
}

} // namespace
