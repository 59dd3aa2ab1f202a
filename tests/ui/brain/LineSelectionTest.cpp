// Which dendrites become map lines: the strength filter (NaN included), the signal test, the messages
// of missing data, the modes' selection tests, the graph cache's key and the coalesced rebuild.
#include "ui/tabs/brain/LineSelection.h"

#include "ui/brain/DendriteFixtures.h"
#include "ui/tabs/brain/ConnectionQueries.h"
#include "ui/tabs/brain/LineRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace BrainView;
using namespace DendriteFixtures;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Strength 0 filters nothing, so even the magnitude 0 stays. Strength 1 keeps the larger half,
// rounded up, and magnitudes equal to the last one kept stay as well: in {4, 4, 4} the cut falls
// on a 4, so all three pass. In {NaN, NaN, 1} half of three is two, the 1 and one NaN, and the
// other NaN ties with it.
TEST(StrengthFilter, KeepsTheStrongestFraction) {
    const struct {
        std::vector<double> magnitudes;
        int strength;
        // The mask is in input order, not in order of magnitude, so it can be matched to the
        // dendrites by index.
        std::vector<bool> keep;
    } cases[] = {
        {{1, 2, 5, 3, 4}, 3, {false, false, true, false, false}}, // tenth of 5: k = 1
        {{5, 5, 1}, 1, {true, true, false}},
        {{4, 4, 4}, 1, {true, true, true}},
        {{0, 9, 1e9}, 0, {true, true, true}},
        {{1, 2, 3, 4}, 2, {false, false, false, true}},
        {{1, 2, 3, 4}, 7, {false, false, false, true}},   // beyond the last item counts as the tenth
        {{kNaN, 2, 1, 3}, 1, {false, true, false, true}}, // NaN ranks below every number
        {{kNaN, kNaN, 1}, 1, {true, true, true}},         // the kept half reaches into the NaNs
        {{}, 2, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrengthFilterMask(c.magnitudes, c.strength), c.keep) << c.strength;
}

TEST(LineSelection, SignalNeedsAReadStateOrTwoFiringEnds) {
    auto c3 = Brain(GameKind::Creatures3, {{"a", 2}});
    // Only state 2 of the source neuron is set. Mask 0b100 has bit 2 set and reads it, while 0b010
    // reads state 1 and finds no signal.
    c3->brain.lobes[0].neurons[0].values[2] = 0.5f;
    BrainConnection d = Dendrite(0, 0, 0, 1);
    d.sourceStateMask = 0b100;
    EXPECT_TRUE(DendriteCarriesSignal(*c3, d));
    d.sourceStateMask = 0b010;
    EXPECT_FALSE(DendriteCarriesSignal(*c3, d));
    // NaN counts as a signal because it is not equal to zero. The mask still reads state 1 here,
    // so this value alone turns the result.
    c3->brain.lobes[0].neurons[0].values[1] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(DendriteCarriesSignal(*c3, d));
    // Without a known mask no state counts as read, so the NaN that gave a signal just above no
    // longer does.
    d.hasSourceStateMask = false;
    EXPECT_FALSE(DendriteCarriesSignal(*c3, d));
    // Source neuron 2 lies outside a lobe of two neurons. Such an end must give false instead of
    // reading past the neurons.
    EXPECT_FALSE(DendriteCarriesSignal(*c3, Dendrite(0, 2, 0, 1)));

    auto c2 = Brain(GameKind::Creatures2, {{"c2:0", 2}});
    // The classic brain has no state mask to go by: both ends must have output. Source 10 with a
    // silent target fails, 10 with 3 passes, and target neuron 5 does not exist in a lobe of two.
    c2->brain.lobes[0].neurons[0].output = 10;
    EXPECT_FALSE(DendriteCarriesSignal(*c2, Dendrite(0, 0, 0, 1)));
    c2->brain.lobes[0].neurons[1].output = 3;
    EXPECT_TRUE(DendriteCarriesSignal(*c2, Dendrite(0, 0, 0, 1)));
    EXPECT_FALSE(DendriteCarriesSignal(*c2, Dendrite(0, 0, 0, 5)));
}

// Runs one build with a new graph cache and a new index, so no expectation depends on an earlier
// call. The mode argument overwrites options.mode, so callers use options just for the filter and
// the direction.
LineBuildResult Build(const std::shared_ptr<EngineSnapshot>& s, ConnectionsMode mode,
                      std::optional<Selection> selection, LineOptions options = {}) {
    PathwayGraphCache graphs;
    ConnectionIndex index;
    LineBuildInput input;
    input.snapshot = s;
    input.selection = selection;
    options.mode = mode;
    input.options = options;
    return BuildMapLines(input, graphs, index);
}

TEST(LineSelection, MessagesOfMissingData) {
    auto partial = Brain(GameKind::Creatures3, {{"a", 2}, {"b", 2}});
    // The list {0} limits the captured dendrites to lobe 0. A view of the whole brain or of a
    // neuron in lobe 1 therefore has to wait, even though the one dendrite ends at neuron 0 of
    // lobe 1, while a neuron of lobe 0 can be shown at once.
    Attach(*partial, {Dendrite(0, 0, 1, 0)}, std::vector<std::int32_t>{0});
    EXPECT_EQ(Build(partial, ConnectionsMode::WholeBrain, Selection{0, 0}).message,
              "Waiting for the next capture");
    EXPECT_TRUE(Build(partial, ConnectionsMode::WholeBrain, Selection{0, 0}).lines.empty());
    EXPECT_EQ(Build(partial, ConnectionsMode::SelectedNeuron, Selection{1, 0}).message,
              "Waiting for the next capture");
    EXPECT_EQ(Build(partial, ConnectionsMode::SelectedNeuron, Selection{0, 0}).lines.size(), 1u);

    auto c2 = Brain(GameKind::Creatures2, {{"c2:0", 4}, {"c2:1", 4}, {"c2:2", 4}, {"c2:3", 8}});
    Attach(*c2, {Dendrite(0, 0, 1, 0)});
    c2->inspection.request.connections = ConnectionsScope::LobeTracts;
    EXPECT_EQ(Build(c2, ConnectionsMode::SelectedLobe, Selection{1, 0}).message,
              "Waiting for the next capture");

    // Details that hold neither the neuron nor an error for it read as not captured yet, so the
    // general message remains.
    c2->classicDetails = std::make_shared<C2Details::Capture>();
    EXPECT_EQ(Build(c2, ConnectionsMode::SelectedNeuron, Selection{3, 7}).message,
              "Waiting for the next capture");
    auto details = std::make_shared<C2Details::Capture>();
    // The key is built from the lobe and the neuron of the selection. Lobe 3 has eight neurons, so
    // neuron 7 is in range, and the text expected below is the capture's own error, passed on
    // unchanged in place of the waiting message.
    details->sectionErrors["neuron:3:7"] = "Neuron is outside the captured brain";
    c2->classicDetails = details;
    EXPECT_EQ(Build(c2, ConnectionsMode::SelectedNeuron, Selection{3, 7}).message,
              "Neuron is outside the captured brain");

    auto failed = Brain(GameKind::Creatures3, {{"a", 2}});
    // The last argument is the error of the dendrite capture. It must reach the user although a
    // dendrite is attached.
    Attach(*failed, {Dendrite(0, 0, 0, 1)}, std::nullopt, "The tract dump was cut short");
    EXPECT_EQ(Build(failed, ConnectionsMode::WholeBrain, std::nullopt).message,
              "The tract dump was cut short");
}

TEST(LineSelection, NothingMatchesOrNothingLeads) {
    auto c2 = Brain(GameKind::Creatures2, {{"c2:0", 2}, {"c2:1", 2}});
    // One dendrite of each type, so that switching off both types leaves nothing to draw.
    Attach(*c2, {Dendrite(0, 0, 1, 0, 100, 0), Dendrite(0, 1, 1, 1, 100, 1)});
    LineOptions none;
    none.filter.type0 = false;
    none.filter.type1 = false;
    EXPECT_EQ(Build(c2, ConnectionsMode::WholeBrain, std::nullopt, none).message,
              "No dendrites match these settings");
    // The same filter over a brain without dendrites gives no message: the settings are blamed
    // only when they removed something.
    Attach(*c2, {});
    EXPECT_EQ(Build(c2, ConnectionsMode::WholeBrain, std::nullopt, none).message, "");

    auto c3 = Brain(GameKind::Creatures3, {{"a", 3}});
    // A chain from neuron 0 through 1 to 2. Nothing enters neuron 0, so the default direction
    // finds no line, while Downstream follows both links and gives two.
    Attach(*c3, {Dendrite(0, 0, 0, 1), Dendrite(0, 1, 0, 2)});
    EXPECT_EQ(Build(c3, ConnectionsMode::Trace, Selection{0, 0}).message,
              "No dendrites lead to or from this neuron with these settings");
    LineOptions down;
    down.direction = TraceDirection::Downstream;
    const auto traced = Build(c3, ConnectionsMode::Trace, Selection{0, 0}, down);
    EXPECT_EQ(traced.message, "");
    EXPECT_EQ(traced.lines.size(), 2u);
    // Trace draws just the dendrites it found, so there are no others for them to stand out from.
    EXPECT_FALSE(traced.emphasis);
    for (const auto& line : traced.lines)
        EXPECT_FALSE(line.highlighted);
    // A mode that needs a selection gives neither lines nor a message without one.
    const auto missing = Build(c3, ConnectionsMode::Trace, std::nullopt);
    EXPECT_TRUE(missing.lines.empty());
    EXPECT_EQ(missing.message, "");
}

TEST(LineSelection, ModesChooseTheirDendrites) {
    auto c3 = Brain(GameKind::Creatures3, {{"a", 3}, {"b", 3}, {"c", 3}});
    // Selecting neuron 0 of lobe 0 takes entries 0, 1 and 3. Selecting its lobe takes 0, 1, 3 and
    // 4, because entry 2 runs from lobe 1 to lobe 2.
    Attach(*c3, {Dendrite(0, 0, 1, 0), Dendrite(1, 1, 0, 0), Dendrite(1, 2, 2, 2), Dendrite(0, 0, 0, 0),
                 Dendrite(2, 0, 0, 1)});
    const auto neuron = Build(c3, ConnectionsMode::SelectedNeuron, Selection{0, 0});
    ASSERT_EQ(neuron.lines.size(), 3u); // out, in, and the loop once
    EXPECT_TRUE(neuron.emphasis);
    for (const auto& line : neuron.lines)
        EXPECT_TRUE(line.highlighted);
    // Neuron 2 of lobe 0 has no dendrites, which shows that only the lobe of the selection counts
    // in this mode.
    EXPECT_EQ(Build(c3, ConnectionsMode::SelectedLobe, Selection{0, 2}).lines.size(), 4u);
    const auto whole = Build(c3, ConnectionsMode::WholeBrain, Selection{1, 2});
    ASSERT_EQ(whole.lines.size(), 5u);
    EXPECT_TRUE(whole.emphasis);
    // The indices rely on the lines keeping the order in which the dendrites were attached: entry
    // 2 starts at the selected neuron 2 of lobe 1, entry 0 does not touch it.
    EXPECT_FALSE(whole.lines[0].highlighted);
    EXPECT_TRUE(whole.lines[2].highlighted);
    EXPECT_EQ(whole.legendLabels[0], "Positive weight");

    const auto off = Build(c3, ConnectionsMode::None, Selection{0, 0});
    EXPECT_TRUE(off.lines.empty());
    EXPECT_FALSE(off.enabling.measure);
    EXPECT_EQ(off.legendLabels[0], "");
    // Built by hand because the Build helper has no way to set the page.
    LineBuildInput pathways;
    pathways.snapshot = c3;
    pathways.page = DetailsPage::Pathways;
    PathwayGraphCache graphs;
    ConnectionIndex index;
    EXPECT_TRUE(BuildMapLines(pathways, graphs, index).enabling.strength);
}

TEST(LineSelection, GraphCacheBuildsOncePerKey) {
    auto c3 = Brain(GameKind::Creatures3, {{"a", 3}});
    Attach(*c3, {Dendrite(0, 0, 0, 1)});
    PathwayGraphCache cache;
    wxString message;
    DendriteFilter filter;
    const PathwayGraph* first = cache.Collect(c3, filter, message);
    ASSERT_NE(first, nullptr);
    // The same snapshot and filter give back the same graph object, and the build count stays at
    // one.
    EXPECT_EQ(cache.Collect(c3, filter, message), first);
    EXPECT_EQ(cache.BuildCount(), 1);
    filter.measure = 1;
    cache.Collect(c3, filter, message);
    EXPECT_EQ(cache.BuildCount(), 2);
    // The snapshot counts by object, not by content, so an equal copy costs a new build.
    auto same = std::make_shared<EngineSnapshot>(*c3); // the same dendrites, another snapshot object
    cache.Collect(same, filter, message);
    EXPECT_EQ(cache.BuildCount(), 3);

    auto partial = std::make_shared<EngineSnapshot>(*c3);
    Attach(*partial, {}, std::vector<std::int32_t>{0});
    // A partial capture gives no graph but a message, and the refusal does not count as a build.
    EXPECT_EQ(cache.Collect(partial, filter, message), nullptr);
    EXPECT_EQ(message, "Waiting for the next capture");
    EXPECT_EQ(cache.BuildCount(), 3);
}

TEST(LineSelection, PerceptionCopiesJoinTheGraph) {
    auto c2 = Brain(GameKind::Creatures2, {{"c2:0", 3}, {"c2:1", 3}});
    // The index of an entry is the target neuron in lobe 0, and the entry names the source lobe
    // and neuron. Entry 0 copies neuron 2 of lobe 1 to neuron 0, and entry 2 copies neuron 0 to
    // neuron 2. Entry 1 is not valid and adds no edge, so two copies join the one dendrite.
    c2->brain.perceptionMap = {{1, 2, true}, {0, 0, false}, {1, 0, true}};
    Attach(*c2, {Dendrite(1, 0, 1, 1, 50)});
    PathwayGraphCache cache;
    wxString message;
    DendriteFilter filter;
    const PathwayGraph* graph = cache.Collect(c2, filter, message);
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(graph->edges.size(), 3u);
    // A copy has no dendrite behind it, so users of the graph must expect null here.
    EXPECT_EQ(graph->edges[1].dendrite, nullptr);
    EXPECT_EQ(graph->edges[2].targetNeuron, 2);
    // The filter changes together with the outputs, so the next Collect asks under a new key and
    // builds from the new values.
    filter.activeSourcesOnly = true;
    c2->brain.lobes[1].neurons[2].output = 4;
    // Neuron 0 of lobe 0 is the source named by the invalid entry. Making it active checks that
    // the entry stays out for its flag and not for a silent source.
    c2->brain.lobes[0].neurons[0].output = 4;
    graph = cache.Collect(c2, filter, message);
    ASSERT_EQ(graph->edges.size(), 1u);
    EXPECT_EQ(graph->edges[0].sourceNeuron, 2);
}

TEST(CoalescedCall, TenRequestsGiveOneRun) {
    std::vector<std::function<void()>> queue;
    int runs = 0;
    // The callback needs the object it is passed to, so it goes through a pointer that is set
    // after construction and before the first request.
    CoalescedCall* self = nullptr;
    CoalescedCall call([&queue](std::function<void()> f) { queue.push_back(std::move(f)); },
                       [&runs, &self] {
                           ++runs;
                           if (runs == 1)
                               self->Request(); // a request during the run posts again
                       });
    self = &call;
    for (int i = 0; i < 10; ++i)
        call.Request();
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_TRUE(call.Pending());
    queue[0]();
    EXPECT_EQ(runs, 1);
    // The second post shows that the pending mark is cleared before the callback runs. Otherwise
    // the request made during the run would be swallowed.
    ASSERT_EQ(queue.size(), 2u);
    queue[1]();
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(call.Pending());
}

} // namespace
