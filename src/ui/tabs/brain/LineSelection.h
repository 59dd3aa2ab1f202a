// Which dendrites the brain map draws: the connection options of the Brain tab, the dendrite filters
// (active sources, dendrite types, the strength filter), whether a dendrite carries a signal, the
// pathway graph cache that the trace mode and the Pathways page share, and the coalescing of line
// rebuild requests. Plain logic over the snapshot; the panel reads its controls into LineOptions.
#pragma once

#include "ui/tabs/brain/BrainPanelRules.h"
#include "ui/tabs/brain/PathwayGraph.h"

#include <wx/string.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct BrainConnection;
struct EngineSnapshot;

namespace BrainView {

// The items of the "Brain trace direction" choice.
enum class TraceDirection : std::int32_t { Upstream = 0, Downstream = 1, Both = 2 };

// What the dendrite filters read: the options the pathway graph is keyed on.
struct DendriteFilter {
    std::int32_t measure = 0;  // selection of "Brain connection measure", as the choice returns it
    std::int32_t strength = 0; // selection of "Brain connection strength filter"
    bool type0 = true;
    bool type1 = true;
    bool activeSourcesOnly = false;

    std::int32_t MeasureIndex() const { return measure < 0 ? 0 : (measure > 7 ? 7 : measure); }
    friend bool operator==(const DendriteFilter&, const DendriteFilter&) = default;
};

struct LineOptions {
    ConnectionsMode mode = ConnectionsMode::None; // None whenever the connections choice is disabled
    bool connectionsEnabled = true; // the connections choice is enabled: the game reports endpoints
    bool groupByLobePair = false;   // "Brain connection drawing" on "Group by lobe pair"
    TraceDirection direction = TraceDirection::Upstream;
    DendriteFilter filter;
};

// True when the dendrite's source neuron (and, in Creatures 1 and 2, its firing target) show that it
// carries a signal now.
bool DendriteCarriesSignal(const EngineSnapshot& snapshot, const BrainConnection& dendrite);
// The active-sources and dendrite-type tests, without the selection test.
bool PassesDendriteFilter(const EngineSnapshot& snapshot, const DendriteFilter& filter,
                          const BrainConnection& dendrite);

// The strength filter over items with one magnitude each: which items stay. "All" (0 or less) and an
// empty list keep everything; otherwise the strongest fraction (1/2, 1/4, 1/10) stays, every item as
// strong as the weakest one kept staying too. A NaN magnitude ranks below every number: it stays only
// when the kept fraction reaches into the NaNs, and then everything stays.
std::vector<bool> StrengthFilterMask(const std::vector<double>& magnitudes, std::int32_t strengthIndex);

// The pathway graph of the dendrites that pass the filters, plus the Perception copies, built once
// per snapshot object and filter.
class PathwayGraphCache {
public:
    // Null with `message` set when the capture cannot give a graph.
    const PathwayGraph* Collect(const std::shared_ptr<const EngineSnapshot>& snapshot,
                                const DendriteFilter& filter, wxString& message);
    int BuildCount() const { return builds_; }

private:
    std::shared_ptr<const EngineSnapshot> snapshot_;
    DendriteFilter filter_;
    PathwayGraph graph_;
    bool filled_ = false;
    int builds_ = 0;
};

class ConnectionIndex;

// The line entries chosen from the snapshot for one rebuild, before they become map lines.
struct LineEntries {
    bool brainAvailable = false;
    bool linesOn = false;
    std::optional<wxString> message; // once set, no source dendrites
    bool sourceEmpty = true;         // the source dendrite list was empty
    std::vector<PathwayEdge> entries;
    std::vector<const BrainConnection*> grouped; // the kept dendrites, when grouping by lobe pair
    const PathwayGraph* traceGraph = nullptr;    // the trace mode's graph
    // Records this rebuild makes itself; entries point into it, so its elements never move.
    std::deque<BrainConnection> made;
};

// Grouping by lobe pair applies.
bool Grouping(const LineOptions& options);

// The source dendrites, their filtering and the trace.
void SelectLineEntries(const std::shared_ptr<const EngineSnapshot>& snapshot,
                       const std::optional<Selection>& selection, const LineOptions& options,
                       PathwayGraphCache& graphs, LineEntries& out);

// Turns any number of requests into one deferred run: the first request posts `run` through `post`,
// later ones wait for it; the flag is cleared just before the run, so a request made during the run
// posts again.
class CoalescedCall {
public:
    using Poster = std::function<void(std::function<void()>)>;
    CoalescedCall(Poster post, std::function<void()> run) : post_(std::move(post)), run_(std::move(run)) {}
    // A posted call that runs after this object is gone does nothing.
    ~CoalescedCall() { *alive_ = false; }
    CoalescedCall(const CoalescedCall&) = delete;
    CoalescedCall& operator=(const CoalescedCall&) = delete;

    void Request();
    bool Pending() const { return pending_; }

private:
    Poster post_;
    std::function<void()> run_;
    bool pending_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace BrainView
