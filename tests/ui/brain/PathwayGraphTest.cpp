// The pathway graph: lobe offsets, the incoming and outgoing ranges, dropped edges, and the
// breadth-first reach upstream, downstream and both.
#include "ui/tabs/brain/PathwayGraph.h"

#include <gtest/gtest.h>

namespace {

using namespace BrainView;

// Makes one lobe per count, in order. A count of 0 gives a lobe without neurons.
std::vector<BrainLobe> Lobes(std::initializer_list<int> counts) {
    std::vector<BrainLobe> lobes;
    for (const int n : counts) {
        BrainLobe lobe;
        lobe.neurons.resize(static_cast<std::size_t>(n));
        lobes.push_back(lobe);
    }
    return lobes;
}

PathwayEdge Edge(int sl, int sn, int tl, int tn) {
    return {sl, sn, tl, tn, nullptr};
}

using U = std::vector<std::uint32_t>;

TEST(PathwayGraph, OffsetsAndRanges) {
    const auto graph =
        BuildPathwayGraph(Lobes({3, 0, 2}), {Edge(0, 0, 2, 1), Edge(2, 1, 0, 2), Edge(0, 0, 0, 2)});
    // Global indices run through the lobes in order: lobe 0 holds 0 to 2, lobe 1 none, lobe 2
    // holds 3 and 4. So the edges are 0 to 4, 4 to 2 and 0 to 2.
    EXPECT_EQ(graph.lobeOffsets, (U{0, 3, 3, 5}));
    EXPECT_FALSE(graph.IsValid(1, 0));
    EXPECT_EQ(graph.GlobalIndex(2, 1), 4u);
    EXPECT_EQ(graph.incomingOffsets, (U{0, 0, 0, 2, 2, 3}));
    EXPECT_EQ(graph.incomingEdges, (U{1, 2, 0}));
    EXPECT_EQ(graph.outgoingOffsets, (U{0, 2, 2, 2, 2, 3}));
    EXPECT_EQ(graph.outgoingEdges, (U{0, 2, 1}));

    // Edge 1 leads back to neuron 2, which edge 2 has already reached; the edge is still listed.
    EXPECT_EQ(TraceReachability(graph, {0, 0}, false, true), (U{0, 2, 1}));
    EXPECT_EQ(TraceReachability(graph, {0, 2}, true, false), (U{1, 2, 0}));
    // The two directions do not mix: edge 2 joins neurons 0 and 2, both reached from here, but
    // lies on neither walk.
    EXPECT_EQ(TraceReachability(graph, {2, 1}, true, true), (U{0, 1}));
    EXPECT_TRUE(TraceReachability(graph, {2, 1}, false, false).empty());
    EXPECT_TRUE(TraceReachability(graph, {3, 0}, true, true).empty());
    EXPECT_TRUE(TraceReachability(graph, {-1, 0}, true, true).empty());
}

TEST(PathwayGraph, CycleEndsAndInvalidEdgesDrop) {
    const auto cycle = BuildPathwayGraph(Lobes({2}), {Edge(0, 0, 0, 1), Edge(0, 1, 0, 0)});
    EXPECT_EQ(TraceReachability(cycle, {0, 0}, false, true), (U{0, 1}));

    const auto graph =
        BuildPathwayGraph(Lobes({2, 3}), {Edge(0, 0, 1, 3), Edge(0, 1, 1, 2), Edge(-1, 0, 0, 0),
                                          Edge(2, 0, 0, 0), Edge(1, 0, 0, 1)});
    // Lobe 1 has three neurons, so target 3 is out of range and 2 is the last valid one. The kept
    // edges close up in their given order.
    ASSERT_EQ(graph.edges.size(), 2u);
    EXPECT_EQ(graph.edges[0].targetNeuron, 2);
    EXPECT_EQ(graph.edges[1].sourceLobe, 1);

    const auto empty = BuildPathwayGraph({}, {Edge(0, 0, 0, 0)});
    EXPECT_EQ(empty.lobeOffsets, (U{0}));
    EXPECT_TRUE(empty.edges.empty());
}

} // namespace
