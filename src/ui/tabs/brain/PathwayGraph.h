// A compact, read-only graph of one captured brain: every neuron of every lobe is a vertex, and the
// dendrites (and Perception copies) that passed the Brain tab's filters are its edges. A neuron's
// incoming and outgoing edges are one contiguous range of flat arrays, so the trace mode of the map
// lines and the Pathways page read them without walking the whole brain.
#pragma once

#include "engine/model/BrainModel.h"
#include "ui/tabs/brain/BrainMapTypes.h"

#include <cstdint>
#include <vector>

struct BrainConnection;

namespace BrainView {

struct PathwayEdge {
    std::int32_t sourceLobe = 0;
    std::int32_t sourceNeuron = 0;
    std::int32_t targetLobe = 0;
    std::int32_t targetNeuron = 0;
    // Null for a Perception copy. Points into a record that outlives the graph (the cache that holds
    // the graph keeps the snapshot alive).
    const BrainConnection* dendrite = nullptr;
};

struct PathwayGraph {
    std::vector<PathwayEdge> edges; // only valid ones, in input order; identified by position
    // One entry per lobe plus one: entry i is the number of neurons of the lobes before lobe i.
    std::vector<std::uint32_t> lobeOffsets{0};
    // The edges whose target has global index g are incomingEdges[incomingOffsets[g] .. [g + 1]).
    std::vector<std::uint32_t> incomingOffsets{0};
    std::vector<std::uint32_t> incomingEdges;
    std::vector<std::uint32_t> outgoingOffsets{0};
    std::vector<std::uint32_t> outgoingEdges;

    std::uint32_t NeuronCount() const { return lobeOffsets.back(); }
    bool IsValid(std::int32_t lobe, std::int32_t neuron) const;
    bool IsValid(const Selection& at) const { return IsValid(at.lobe, at.neuron); }
    // Only for valid positions.
    std::uint32_t GlobalIndex(std::int32_t lobe, std::int32_t neuron) const {
        return lobeOffsets[static_cast<std::size_t>(lobe)] + static_cast<std::uint32_t>(neuron);
    }

    // The positions of the edges that end at, or leave, a neuron, in ascending edge position; empty for
    // a position outside the graph.
    struct Range {
        const std::uint32_t* first = nullptr;
        const std::uint32_t* last = nullptr;
        const std::uint32_t* begin() const { return first; }
        const std::uint32_t* end() const { return last; }
        std::size_t size() const { return static_cast<std::size_t>(last - first); }
        bool empty() const { return first == last; }
    };
    Range Incoming(const Selection& at) const;
    Range Outgoing(const Selection& at) const;
};

// Only each lobe's neuron count is read. Invalid edges are dropped without a report.
PathwayGraph BuildPathwayGraph(const std::vector<BrainLobe>& lobes, std::vector<PathwayEdge> edges);

// The edge positions reachable from `start` by following edges against their direction (upstream),
// along it (downstream) or both, in the order first reached: breadth first, the upstream search's
// start before the downstream one's. Each edge at most once; a search never turns round.
std::vector<std::uint32_t> TraceReachability(const PathwayGraph& graph, const Selection& start, bool upstream,
                                             bool downstream);

} // namespace BrainView
