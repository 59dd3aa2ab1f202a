// Speed of the Connections tab's dendrite table with 10,000 and 100,000 dendrites: a new snapshot of
// the shown tract, a filter keystroke and a header click, each through the real tab in a shown frame
// (a display is needed; test.sh provides Xvfb). The baseline is the bare work under all three: the
// dendrite positions filtered and ordered by ID, without any text.
#include "engine/model/EngineSnapshot.h"
#include "ui/tabs/connections/DendriteRules.h"
#include "ui/tabs/connections/TractPanel.h"

#include "GuiBenchmark.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include <cstdlib>
#include <memory>

namespace {

// Builds the whole snapshot in memory: two lobes of 1,000 neurons and one tract whose dendrites
// join them. `sequence` also enters every weight, so two snapshots with consecutive sequences
// agree in their dendrite IDs and endpoints but differ in each weight.
std::shared_ptr<EngineSnapshot> MakeSnapshot(std::size_t dendrites, std::uint64_t sequence) {
    auto s = std::make_shared<EngineSnapshot>();
    s->status = SnapshotStatus::CreatureData;
    s->sequence = sequence;
    s->creature.valid = true;
    s->creature.worldTick = static_cast<std::int32_t>(sequence);
    s->brain.valid = true;
    for (int l = 0; l < 2; ++l) {
        BrainLobe lobe;
        lobe.token = l == 0 ? "driv" : "decn";
        lobe.neurons.resize(1000);
        auto names = std::make_shared<std::vector<wxString>>();
        for (std::size_t n = 0; n < lobe.neurons.size(); ++n)
            names->push_back("neuron " + std::to_string(n));
        lobe.neuronNames.list = std::move(names);
        s->brain.lobes.push_back(std::move(lobe));
    }
    s->brainSpecification = BrainSpecification{};
    s->brainSpecification->tractDumpSizes = {1};
    s->inspection.request.page = InspectionPage::Tract;
    s->inspection.request.tract = 0;
    s->inspection.tick = static_cast<std::int32_t>(sequence);
    BrainDump::Tract tract;
    tract.source = TractLobeRef{0, 0, 999, 1};
    tract.destination = TractLobeRef{1, 0, 999, 1};
    tract.exactCounts = true;
    for (std::size_t i = 0; i < dendrites; ++i) {
        BrainDump::Dendrite d;
        d.id = static_cast<std::int32_t>(i);
        // 7 and 13 share no factor with 1000, so either end visits all 1,000 neurons before it
        // repeats. Dendrite 150 runs from neuron 1050 % 1000 = 50 to neuron 1950 % 1000 = 950.
        d.sourceNeuron = static_cast<std::int32_t>(i * 7 % 1000);
        d.destinationNeuron = static_cast<std::int32_t>(i * 13 % 1000);
        // Weights stay within 0 to 1, as the remainder is at most 999. For dendrite 10 and weight
        // 0, sequence 2 gives (30 + 2) / 999 and sequence 3 gives 33 / 999.
        for (std::size_t w = 0; w < 8; ++w)
            d.weights[w] = static_cast<float>((i * (w + 3) + sequence) % 1000) / 999.0f;
        tract.dendrites.push_back(d);
    }
    s->inspection.tract = std::move(tract);
    return s;
}

// The pointers are borrowed: the panel and its filter box are child windows of the frame and go
// when it is destroyed.
struct Harness {
    wxFrame* frame = nullptr;
    TractPanel* tab = nullptr;
    wxTextCtrl* filter = nullptr;

    explicit Harness(std::size_t dendrites) {
        frame = new wxFrame(nullptr, wxID_ANY, "Benchmark", wxPoint(0, 0), wxSize(1100, 800));
        tab = new TractPanel(frame, {});
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(tab, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        wxTheApp->ProcessPendingEvents();
        tab->SetSnapshot(MakeSnapshot(dendrites, 1));
        // The control is looked up by its window name among the panel's descendants, so renaming
        // it in the panel breaks this setup. Item 1 must exist by the time it is selected, hence
        // the snapshot before it.
        auto* choice = dynamic_cast<wxChoice*>(wxWindow::FindWindowByName("Tract selection", tab));
        choice->SetSelection(1);
        // SetSelection sends no event in wxWidgets, so the choice event is built by hand and
        // handled at once, before the next snapshot goes in.
        wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
        event.SetEventObject(choice);
        event.SetInt(1);
        choice->GetEventHandler()->ProcessEvent(event);
        tab->SetSnapshot(MakeSnapshot(dendrites, 2));
        filter = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("Endpoint neuron filter", tab));
        wxTheApp->ProcessPendingEvents();
    }
    ~Harness() {
        frame->Destroy();
        wxTheApp->ProcessPendingEvents();
    }
};

// Opens no window and so needs no display. It uses sequence 2, the same data a Harness ends up
// with, and filters anew in each pass because the sort reorders `rows` in place.
void BM_Baseline_FilterAndOrderPositions(benchmark::State& state) {
    const auto snapshot = MakeSnapshot(static_cast<std::size_t>(state.range(0)), 2);
    const BrainDump::Tract& tract = *snapshot->inspection.tract;
    for (auto _ : state) {
        auto rows = Connections::FilterDendrites(tract, Connections::ParseEndpointFilter(""),
                                                 Connections::EndpointChoice::EitherEnd);
        Connections::SortDendriteRows(rows, tract, 0, true);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_Baseline_FilterAndOrderPositions)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A newer snapshot of the same creature with the tract read again (all weights changed).
void BM_NewSnapshot(benchmark::State& state) {
    REQUIRE_GUI(state);
    const auto count = static_cast<std::size_t>(state.range(0));
    Harness harness(count);
    // The harness has already shown sequences 1 and 2.
    std::uint64_t sequence = 3;
    for (auto _ : state) {
        // Building up to 100,000 dendrites is kept off the clock; only the panel's update is
        // timed.
        state.PauseTiming();
        auto snapshot = MakeSnapshot(count, sequence++);
        state.ResumeTiming();
        harness.tab->SetSnapshot(std::move(snapshot));
    }
}
BENCHMARK(BM_NewSnapshot)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One keystroke in the endpoint filter, between a broad and a narrow filter.
void BM_FilterKeystroke(benchmark::State& state) {
    REQUIRE_GUI(state);
    Harness harness(static_cast<std::size_t>(state.range(0)));
    bool longer = false;
    for (auto _ : state) {
        // SetValue, unlike ChangeValue, sends a text event, so the panel hears of it as of typing.
        // The first pass enters "7", the second clears it, and so on, so the text differs each
        // time.
        harness.filter->SetValue(longer ? "" : "7");
        longer = !longer;
    }
}
BENCHMARK(BM_FilterKeystroke)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A header click on a weight column, then back on the ID column.
void BM_SortByWeight(benchmark::State& state) {
    REQUIRE_GUI(state);
    Harness harness(static_cast<std::size_t>(state.range(0)));
    int column = 3;
    for (auto _ : state) {
        harness.tab->ClickColumn(column);
        // Clicks go 3, 0, 3, 0, so no column is clicked twice running and each click moves the
        // sort to another column.
        column = column == 3 ? 0 : 3;
    }
}
BENCHMARK(BM_SortByWeight)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

// Sets up the application class without a main function, which leaves room for the one below.
wxIMPLEMENT_APP_NO_MAIN(GuiBenchmark::BenchApp);

int main(int argc, char** argv) {
    return GuiBenchmark::Main(argc, argv);
}
