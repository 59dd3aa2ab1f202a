// Speed of the Brain tab's connection lines and pathways on a seeded brain of 1,000 neurons with
// 10,000 and 100,000 dendrites: a whole line rebuild (whole brain, and the trace mode from a cached
// graph), the brain map taking lines that changed and lines that did not (a real window, so a display
// is needed; test.sh provides Xvfb), the pathway graph and the connection index built from scratch,
// and the Pathways page rendered for a busy neuron. The bare baseline is one walk over the dendrites
// that makes a map line of each; the ratios to it are printed at the end, with each figure's share of
// the 20 ms budget (a fifth of the 100 ms poll).
#include "ui/brain/DendriteFixtures.h"
#include "ui/tabs/brain/BrainMap.h"
#include "ui/tabs/brain/ConnectionQueries.h"
#include "ui/tabs/brain/LineRecords.h"
#include "ui/tabs/brain/PathwaysPage.h"

#include "GuiBenchmark.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

using namespace BrainView;

std::shared_ptr<EngineSnapshot> Seeded(benchmark::State& state) {
    return DendriteFixtures::SeededBrain(static_cast<std::size_t>(state.range(0)));
}

void BM_Baseline_LinePerDendrite(benchmark::State& state) {
    const auto brain = Seeded(state);
    const auto& dendrites = brain->connections->connections;
    for (auto _ : state) {
        std::vector<BrainMapLine> lines;
        lines.reserve(dendrites.size());
        for (const BrainConnection& d : dendrites) {
            BrainMapLine line;
            line.sourceLobe = d.sourceLobe;
            line.sourceNeuron = d.sourceNeuron;
            line.targetLobe = d.destinationLobe;
            line.targetNeuron = d.destinationNeuron;
            line.strength = d.weights[0] < 0 ? -d.weights[0] : d.weights[0];
            line.negative = d.weights[0] < 0;
            lines.push_back(std::move(line));
        }
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(BM_Baseline_LinePerDendrite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Whole brain with a selected neuron: every dendrite filtered and made a line, those of the neuron
// highlighted.
void BM_RebuildLinesWholeBrain(benchmark::State& state) {
    PathwayGraphCache graphs;
    ConnectionIndex index;
    LineBuildInput input;
    input.snapshot = Seeded(state);
    input.selection = Selection{6, 10};
    input.options.mode = ConnectionsMode::WholeBrain;
    for (auto _ : state) {
        auto result = BuildMapLines(input, graphs, index);
        benchmark::DoNotOptimize(result.lines.data());
    }
}
BENCHMARK(BM_RebuildLinesWholeBrain)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Trace both ways from a neuron, the graph already cached, with the "Strongest half" filter.
void BM_RebuildLinesTrace(benchmark::State& state) {
    PathwayGraphCache graphs;
    ConnectionIndex index;
    LineBuildInput input;
    input.snapshot = Seeded(state);
    input.selection = Selection{6, 10};
    input.options.mode = ConnectionsMode::Trace;
    input.options.direction = TraceDirection::Both;
    input.options.filter.strength = 1;
    for (auto _ : state) {
        auto result = BuildMapLines(input, graphs, index);
        benchmark::DoNotOptimize(result.lines.data());
    }
}
BENCHMARK(BM_RebuildLinesTrace)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

struct MapHarness {
    wxFrame* frame = nullptr;
    BrainMap* map = nullptr;

    explicit MapHarness(const std::shared_ptr<EngineSnapshot>& brain) {
        frame = new wxFrame(nullptr, wxID_ANY, "Benchmark", wxPoint(0, 0), wxSize(1200, 800));
        map = new BrainMap(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(map, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        wxTheApp->ProcessPendingEvents();
        map->SetBrain(brain);
    }
    ~MapHarness() {
        frame->Destroy();
        wxTheApp->ProcessPendingEvents();
    }
};

std::vector<BrainMapLine> WholeBrainLines(const std::shared_ptr<EngineSnapshot>& brain,
                                          std::int32_t measure) {
    PathwayGraphCache graphs;
    ConnectionIndex index;
    LineBuildInput input;
    input.snapshot = brain;
    input.options.mode = ConnectionsMode::WholeBrain;
    input.options.filter.measure = measure;
    return BuildMapLines(input, graphs, index).lines;
}

// The same lines handed over again: the map keeps its geometry.
void BM_SetConnectionsUnchanged(benchmark::State& state) {
    REQUIRE_GUI(state);
    const auto brain = Seeded(state);
    MapHarness harness(brain);
    const auto lines = WholeBrainLines(brain, 0);
    harness.map->SetConnections(lines, false);
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = lines;
        state.ResumeTiming();
        harness.map->SetConnections(std::move(copy), false);
    }
}
BENCHMARK(BM_SetConnectionsUnchanged)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Lines of another shape each time (the highlight moves between two neurons): the geometry is rebuilt.
void BM_SetConnectionsChanged(benchmark::State& state) {
    REQUIRE_GUI(state);
    const auto brain = Seeded(state);
    MapHarness harness(brain);
    auto a = WholeBrainLines(brain, 0);
    auto b = a;
    for (std::size_t i = 0; i < b.size(); i += 2)
        b[i].highlighted = !b[i].highlighted;
    bool flip = false;
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = flip ? a : b;
        state.ResumeTiming();
        harness.map->SetConnections(std::move(copy), false);
        flip = !flip;
    }
}
BENCHMARK(BM_SetConnectionsChanged)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The pathway graph of a new snapshot (the cache keyed on the snapshot object builds again).
void BM_GraphBuild(benchmark::State& state) {
    const auto brain = Seeded(state);
    PathwayGraphCache graphs;
    wxString message;
    for (auto _ : state) {
        state.PauseTiming();
        auto next = std::make_shared<EngineSnapshot>(*brain);
        state.ResumeTiming();
        benchmark::DoNotOptimize(graphs.Collect(next, DendriteFilter{}, message));
    }
}
BENCHMARK(BM_GraphBuild)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The connection index of a new dendrite capture.
void BM_IndexBuild(benchmark::State& state) {
    const auto brain = Seeded(state);
    ConnectionIndex index;
    for (auto _ : state) {
        state.PauseTiming();
        auto next = std::make_shared<const BrainConnections>(*brain->connections);
        state.ResumeTiming();
        benchmark::DoNotOptimize(&index.For(next));
    }
}
BENCHMARK(BM_IndexBuild)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The Pathways page as a neuron is selected (both roots expanded), alternating between two busy
// neurons; and with every first-level row of one neuron expanded too. The graph is cached.
struct PathwaysHarness {
    std::shared_ptr<EngineSnapshot> brain;
    PathwayGraphCache graphs;
    ConnectionIndex index;
    PathwayTreeState tree;
    PathwaysPageInput input;

    explicit PathwaysHarness(benchmark::State& state) : brain(Seeded(state)) {
        input.snapshot = brain;
        input.selection = Selection{6, 10};
        input.measureTitle = "Weight 0 (short-term)";
        input.collect = [this](wxString& reason) { return graphs.Collect(brain, DendriteFilter{}, reason); };
        RenderPathways(tree, index, input);
    }
};

void BM_PathwaysPage(benchmark::State& state) {
    PathwaysHarness h(state);
    std::size_t rows = 0;
    bool other = false;
    for (auto _ : state) {
        h.input.selection = other ? Selection{6, 10} : Selection{8, 20};
        other = !other;
        auto view = RenderPathways(h.tree, h.index, h.input);
        rows = view.rows.size();
        benchmark::DoNotOptimize(view.rows.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_PathwaysPage)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PathwaysPageExpanded(benchmark::State& state) {
    PathwaysHarness h(state);
    for (const PathwayEntry& entry : std::vector<PathwayEntry>(h.tree.entries))
        if (entry.key.size() == 2)
            h.tree.expanded.insert(entry.key);
    std::size_t rows = 0;
    for (auto _ : state) {
        auto view = RenderPathways(h.tree, h.index, h.input);
        rows = view.rows.size();
        benchmark::DoNotOptimize(view.rows.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_PathwaysPageExpanded)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

wxIMPLEMENT_APP_NO_MAIN(GuiBenchmark::BenchApp);

int main(int argc, char** argv) {
    BenchRatios::RatioReporter reporter([](const auto& time, const auto&) {
        std::printf("  to the bare line per dendrite, and the share of a 20 ms budget:\n");
        for (const char* count : {"10000", "100000"}) {
            const double base = time(std::string("BM_Baseline_LinePerDendrite/") + count);
            if (base <= 0)
                continue;
            for (const char* name :
                 {"BM_RebuildLinesWholeBrain", "BM_RebuildLinesTrace", "BM_SetConnectionsUnchanged",
                  "BM_SetConnectionsChanged", "BM_GraphBuild", "BM_IndexBuild", "BM_PathwaysPage",
                  "BM_PathwaysPageExpanded"}) {
                const double t = time(std::string(name) + "/" + count);
                if (t > 0)
                    std::printf("  %-28s %7s dendrites: %8.2f x baseline  %8.3f ms  (%5.1f%% of 20 ms)\n",
                                name, count, t / base, t, t / 20.0 * 100.0);
            }
        }
    });
    return GuiBenchmark::Main(argc, argv, &reporter);
}
