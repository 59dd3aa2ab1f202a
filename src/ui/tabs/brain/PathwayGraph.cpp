/*
 * Packs the links of a brain into flat arrays and answers which links touch a neuron or can be
 * reached from it. BuildPathwayGraph numbers the neurons lobe by lobe, drops edges with an end
 * outside the lobes, and sorts edge positions by target and by source. Incoming, Outgoing and
 * TraceReachability then read a neuron's links as the stretch between two neighbouring offsets, so
 * the arrays must stay as they were built together.
 */
#include "ui/tabs/brain/PathwayGraph.h"

#include <deque>
#include <utility>

namespace BrainView {

bool PathwayGraph::IsValid(std::int32_t lobe, std::int32_t neuron) const {
    if (lobe < 0 || neuron < 0 || static_cast<std::size_t>(lobe) + 1 >= lobeOffsets.size())
        return false;
    // Summed in 64 bits so that a huge neuron number cannot wrap round into range. With lobes of 3
    // and 2 neurons the offsets are {0, 3, 5}: lobe 0, neuron 3 gives 3, which is not below 3, so
    // it is refused instead of landing in lobe 1.
    const std::uint64_t global = static_cast<std::uint64_t>(lobeOffsets[static_cast<std::size_t>(lobe)]) +
                                 static_cast<std::uint64_t>(neuron);
    return global < lobeOffsets[static_cast<std::size_t>(lobe) + 1];
}

// GlobalIndex does no checking, so the position is tested first. The range points into the graph's
// own array and holds only while the graph lives unchanged.
PathwayGraph::Range PathwayGraph::Incoming(const Selection& at) const {
    if (!IsValid(at))
        return {};
    const std::uint32_t g = GlobalIndex(at.lobe, at.neuron);
    return {incomingEdges.data() + incomingOffsets[g], incomingEdges.data() + incomingOffsets[g + 1]};
}

PathwayGraph::Range PathwayGraph::Outgoing(const Selection& at) const {
    if (!IsValid(at))
        return {};
    const std::uint32_t g = GlobalIndex(at.lobe, at.neuron);
    return {outgoingEdges.data() + outgoingOffsets[g], outgoingEdges.data() + outgoingOffsets[g + 1]};
}

PathwayGraph BuildPathwayGraph(const std::vector<BrainLobe>& lobes, std::vector<PathwayEdge> edges) {
    PathwayGraph graph;
    graph.lobeOffsets.clear();
    graph.lobeOffsets.reserve(lobes.size() + 1);
    std::uint32_t total = 0;
    for (const BrainLobe& lobe : lobes) {
        graph.lobeOffsets.push_back(total);
        total += static_cast<std::uint32_t>(lobe.neurons.size());
    }
    graph.lobeOffsets.push_back(total);

    // Compacts in place: kept never exceeds i, so no edge is overwritten before it is read.
    // IsValid needs the finished lobe offsets, so this cannot move up.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const PathwayEdge& edge = edges[i];
        if (graph.IsValid(edge.sourceLobe, edge.sourceNeuron) &&
            graph.IsValid(edge.targetLobe, edge.targetNeuron))
            edges[kept++] = edge;
    }
    edges.resize(kept);
    graph.edges = std::move(edges);

    const std::size_t n = total;
    graph.incomingOffsets.assign(n + 1, 0);
    graph.outgoingOffsets.assign(n + 1, 0);
    // Counts go one slot ahead so that the running sum turns slot g into the start of neuron g.
    // For targets 3, 3 and 4 among 5 neurons, {0, 0, 0, 0, 2, 1} becomes {0, 0, 0, 0, 2, 3}:
    // neuron 3 owns [0, 2) and neuron 4 owns [2, 3).
    for (const PathwayEdge& edge : graph.edges) {
        ++graph.incomingOffsets[graph.GlobalIndex(edge.targetLobe, edge.targetNeuron) + 1];
        ++graph.outgoingOffsets[graph.GlobalIndex(edge.sourceLobe, edge.sourceNeuron) + 1];
    }
    for (std::size_t i = 0; i < n; ++i) {
        graph.incomingOffsets[i + 1] += graph.incomingOffsets[i];
        graph.outgoingOffsets[i + 1] += graph.outgoingOffsets[i];
    }
    graph.incomingEdges.resize(graph.edges.size());
    graph.outgoingEdges.resize(graph.edges.size());
    // The cursors are copies, as the offsets must stay put while the slots fill. Taking edges by
    // ascending position leaves each range ascending too.
    std::vector<std::uint32_t> inCursor(graph.incomingOffsets.begin(), graph.incomingOffsets.end() - 1);
    std::vector<std::uint32_t> outCursor(graph.outgoingOffsets.begin(), graph.outgoingOffsets.end() - 1);
    for (std::uint32_t e = 0; e < graph.edges.size(); ++e) {
        const PathwayEdge& edge = graph.edges[e];
        graph.incomingEdges[inCursor[graph.GlobalIndex(edge.targetLobe, edge.targetNeuron)]++] = e;
        graph.outgoingEdges[outCursor[graph.GlobalIndex(edge.sourceLobe, edge.sourceNeuron)]++] = e;
    }
    return graph;
}

std::vector<std::uint32_t> TraceReachability(const PathwayGraph& graph, const Selection& start, bool upstream,
                                             bool downstream) {
    std::vector<std::uint32_t> result;
    if (!graph.IsValid(start) || (!upstream && !downstream))
        return result;
    const std::uint32_t s = graph.GlobalIndex(start.lobe, start.neuron);
    // Direction is part of the visited state. With edges S to A, A to S and A to B, both searches
    // from S reach A; one shared mark could stop the downstream one there and lose A to B.
    const std::size_t n = graph.NeuronCount();
    // Bit 2g: reached going downstream; bit 2g + 1: reached going upstream.
    std::vector<bool> reached(2 * n, false);
    std::vector<bool> edgeSeen(graph.edges.size(), false);
    std::deque<std::pair<std::uint32_t, bool>> queue;
    if (upstream) {
        reached[2 * static_cast<std::size_t>(s) + 1] = true;
        queue.emplace_back(s, true);
    }
    if (downstream) {
        reached[2 * static_cast<std::size_t>(s)] = true;
        queue.emplace_back(s, false);
    }
    while (!queue.empty()) {
        const auto [g, up] = queue.front();
        queue.pop_front();
        const std::uint32_t* first = up ? graph.incomingEdges.data() + graph.incomingOffsets[g]
                                        : graph.outgoingEdges.data() + graph.outgoingOffsets[g];
        const std::uint32_t* last = up ? graph.incomingEdges.data() + graph.incomingOffsets[g + 1]
                                       : graph.outgoingEdges.data() + graph.outgoingOffsets[g + 1];
        for (const std::uint32_t* it = first; it != last; ++it) {
            const std::uint32_t e = *it;
            if (!edgeSeen[e]) {
                edgeSeen[e] = true;
                result.push_back(e);
            }
            const PathwayEdge& edge = graph.edges[e];
            const std::uint32_t h = up ? graph.GlobalIndex(edge.sourceLobe, edge.sourceNeuron)
                                       : graph.GlobalIndex(edge.targetLobe, edge.targetNeuron);
            const std::size_t bit = 2 * static_cast<std::size_t>(h) + (up ? 1 : 0);
            // Marking before queueing lets each pair of neuron and direction in once, which ends
            // the walk on cycles.
            if (!reached[bit]) {
                reached[bit] = true;
                queue.emplace_back(h, up);
            }
        }
    }
    return result;
}

} // namespace BrainView
