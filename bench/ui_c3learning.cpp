// Speed of the Creatures 3 Learning tab's "Learning signals" view with 80,000 signal rows (a full
// monitor log of 20,000 stimuli, each reaching four drives), through the real tab in a shown frame (a
// display is needed; test.sh provides Xvfb): a new log described whole (also into a sorted view), a
// filter typed over it, a newer snapshot of the same log with nothing new, the same snapshot handed
// over again, and a poll of the same log that brings 100 events and drops 100. The baseline is the
// bare work under them: the row keys of every signal of the log, without any text.
#include "engine/model/C3MonitorCapture.h"
#include "engine/model/EngineSnapshot.h"
#include "ui/tabs/c3learning/C3LearningPanel.h"
#include "ui/tabs/c3learning/SignalLog.h"
#include "ui/widgets/DataTable.h"

#include "GuiBenchmark.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

#include <array>
#include <memory>
#include <variant>
#include <vector>

namespace {

constexpr std::size_t kEvents = C3Monitor::Capture::kMaxEvents; // 20,000 stimuli, 80,000 rows
constexpr int kSignalsView = 2;

std::shared_ptr<const Catalogue> MakeCatalogue() {
    Catalogue::SectionMap sections;
    sections["Creature Drives"] = {"pain",           "hunger for protein", "hunger for starch",
                                   "hunger for fat", "coldness",           "hotness",
                                   "tiredness",      "sleepiness"};
    return std::make_shared<const Catalogue>(std::move(sections), "");
}

std::shared_ptr<const C3Monitor::Event> Stimulus(std::uint64_t index) {
    auto event = std::make_shared<C3Monitor::Event>();
    event->id = index;
    event->sequence = static_cast<std::uint32_t>(index);
    event->engineTick = static_cast<std::uint32_t>(index * 4);
    C3Monitor::Stimulus stimulus;
    stimulus.stimulus = static_cast<std::int32_t>(index % 99);
    stimulus.sourceAgent = static_cast<std::uint32_t>(index % 40 + 1);
    stimulus.sourceFamily = 2;
    stimulus.sourceGenus = static_cast<std::int32_t>(index % 30);
    stimulus.sourceSpecies = 1;
    for (std::size_t slot = 0; slot < 4; ++slot) {
        C3Monitor::ChemicalAdjustment& adjustment = stimulus.adjustments[slot];
        adjustment.chemical = static_cast<std::int32_t>(148 + slot);
        adjustment.requested = static_cast<float>(index % 17) / 16.0f - 0.5f;
        adjustment.learning.drive = static_cast<std::int32_t>((index + slot) % 8);
        adjustment.learning.outcome = static_cast<std::int32_t>(index % 10);
    }
    event->payload = stimulus;
    return event;
}

// A log of `count` events from `first` on.
std::shared_ptr<const C3Monitor::Capture> Log(std::uint64_t serial, std::uint64_t first, std::size_t count) {
    auto capture = std::make_shared<C3Monitor::Capture>();
    capture->serial = serial;
    for (std::size_t i = 0; i < count; ++i)
        capture->events.push_back(Stimulus(first + i));
    return capture;
}

std::shared_ptr<const EngineSnapshot> SnapshotOf(std::shared_ptr<const C3Monitor::Capture> capture,
                                                 const std::shared_ptr<const Catalogue>& catalogue) {
    auto s = std::make_shared<EngineSnapshot>();
    s->status = SnapshotStatus::CreatureData;
    s->creature.valid = true;
    s->catalogue = catalogue;
    s->monitorSupported = true;
    s->monitorCapture = std::move(capture);
    return s;
}

// The tab on the page of a notebook in a shown frame, on its signals view.
struct Harness {
    wxFrame* frame = nullptr;
    C3LearningPanel* tab = nullptr;

    Harness() {
        frame = new wxFrame(nullptr, wxID_ANY, "Benchmark", wxPoint(0, 0), wxSize(1200, 800));
        auto* book = new wxNotebook(frame, wxID_ANY);
        tab = new C3LearningPanel(book);
        book->AddPage(tab, "Learning");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(book, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        tab->Views()->SetSelection(kSignalsView);
        wxTheApp->ProcessPendingEvents();
    }
    ~Harness() {
        frame->Destroy();
        wxTheApp->ProcessPendingEvents();
    }
};

void BM_Baseline_SignalKeys(benchmark::State& state) {
    const auto capture = Log(1, 1, kEvents);
    for (auto _ : state) {
        std::vector<std::uint64_t> keys;
        keys.reserve(kEvents * 4);
        for (const auto& event : capture->events) {
            const auto* stimulus = std::get_if<C3Monitor::Stimulus>(&event->payload);
            for (std::size_t slot = 0; stimulus != nullptr && slot < 4; ++slot)
                if (stimulus->adjustments[slot].chemical != 0 &&
                    stimulus->adjustments[slot].learning.drive >= 0)
                    keys.push_back(event->id * 4 + slot);
        }
        benchmark::DoNotOptimize(keys.data());
    }
}
BENCHMARK(BM_Baseline_SignalKeys)->Unit(benchmark::kMillisecond);

// The describing alone: every signal of a new log turned into its row, without the table.
void BM_DescribeNewLog(benchmark::State& state) {
    const auto catalogue = MakeCatalogue();
    const std::array<std::shared_ptr<const C3Monitor::Capture>, 2> logs = {Log(1, 1, kEvents),
                                                                           Log(2, 1, kEvents)};
    C3Learning::SignalLog log;
    std::size_t next = 0;
    for (auto _ : state) {
        auto update = log.Next(*logs[next], catalogue);
        benchmark::DoNotOptimize(update.added);
        next = 1 - next;
    }
}
BENCHMARK(BM_DescribeNewLog)->Unit(benchmark::kMillisecond);

// Every snapshot brings another log: all 80,000 rows are described and shown afresh.
void BM_NewLog(benchmark::State& state) {
    REQUIRE_GUI(state);
    Harness harness;
    const auto catalogue = MakeCatalogue();
    const std::array<std::shared_ptr<const EngineSnapshot>, 2> snapshots = {
        SnapshotOf(Log(1, 1, kEvents), catalogue), SnapshotOf(Log(2, 1, kEvents), catalogue)};
    std::size_t next = 0;
    for (auto _ : state) {
        harness.tab->SetSnapshot(snapshots[next]);
        next = 1 - next;
    }
    state.counters["rows"] = static_cast<double>(harness.tab->Signals().RowCount());
}
BENCHMARK(BM_NewLog)->Unit(benchmark::kMillisecond);

// The same with the view sorted by its "Source" column: every new log is sorted whole.
void BM_NewLogSorted(benchmark::State& state) {
    REQUIRE_GUI(state);
    Harness harness;
    const auto catalogue = MakeCatalogue();
    const std::array<std::shared_ptr<const EngineSnapshot>, 2> snapshots = {
        SnapshotOf(Log(1, 1, kEvents), catalogue), SnapshotOf(Log(2, 1, kEvents), catalogue)};
    harness.tab->TableNamed("Learning signals")->ClickColumn(5);
    std::size_t next = 0;
    for (auto _ : state) {
        harness.tab->SetSnapshot(snapshots[next]);
        next = 1 - next;
    }
    state.counters["rows"] = static_cast<double>(harness.tab->Signals().RowCount());
}
BENCHMARK(BM_NewLogSorted)->Unit(benchmark::kMillisecond);

// A filter typed over the 80,000 rows, and cleared again.
void BM_FilterTyped(benchmark::State& state) {
    REQUIRE_GUI(state);
    Harness harness;
    harness.tab->SetSnapshot(SnapshotOf(Log(1, 1, kEvents), MakeCatalogue()));
    InspectorUi::DataTable* table = harness.tab->TableNamed("Learning signals");
    const std::array<wxString, 2> filters = {"hunger for fat", ""};
    std::size_t next = 0;
    for (auto _ : state) {
        table->SetFilterText(filters[next]);
        next = 1 - next;
    }
}
BENCHMARK(BM_FilterTyped)->Unit(benchmark::kMillisecond);

// A newer snapshot of the same log and catalogue that brings no event.
void BM_UnchangedLog(benchmark::State& state) {
    REQUIRE_GUI(state);
    Harness harness;
    const auto catalogue = MakeCatalogue();
    const auto capture = Log(1, 1, kEvents);
    harness.tab->SetSnapshot(SnapshotOf(capture, catalogue));
    const std::array<std::shared_ptr<const EngineSnapshot>, 2> snapshots = {SnapshotOf(capture, catalogue),
                                                                            SnapshotOf(capture, catalogue)};
    std::size_t next = 0;
    for (auto _ : state) {
        harness.tab->SetSnapshot(snapshots[next]);
        next = 1 - next;
    }
    state.counters["rows"] = static_cast<double>(harness.tab->Signals().RowCount());
}
BENCHMARK(BM_UnchangedLog)->Unit(benchmark::kMillisecond);

// The snapshot the tab already holds.
void BM_SameSnapshot(benchmark::State& state) {
    REQUIRE_GUI(state);
    Harness harness;
    const auto snapshot = SnapshotOf(Log(1, 1, kEvents), MakeCatalogue());
    harness.tab->SetSnapshot(snapshot);
    for (auto _ : state)
        harness.tab->SetSnapshot(snapshot);
}
BENCHMARK(BM_SameSnapshot)->Unit(benchmark::kMillisecond);

// A poll of a full log: 100 new events come, the 100 oldest leave.
void BM_LogMovesOn(benchmark::State& state) {
    REQUIRE_GUI(state);
    Harness harness;
    const auto catalogue = MakeCatalogue();
    constexpr std::size_t kStep = 100;
    constexpr int kPolls = 64;
    std::vector<std::shared_ptr<const EngineSnapshot>> snapshots;
    for (int i = 0; i <= kPolls; ++i)
        snapshots.push_back(SnapshotOf(Log(1, 1 + i * kStep, kEvents), catalogue));
    int poll = 0;
    harness.tab->SetSnapshot(snapshots[0]);
    for (auto _ : state) {
        if (++poll > kPolls) {
            state.PauseTiming();
            harness.tab->SetSnapshot(nullptr);
            harness.tab->SetSnapshot(snapshots[0]);
            poll = 1;
            state.ResumeTiming();
        }
        harness.tab->SetSnapshot(snapshots[static_cast<std::size_t>(poll)]);
    }
    state.counters["rows"] = static_cast<double>(harness.tab->Signals().RowCount());
}
BENCHMARK(BM_LogMovesOn)->Unit(benchmark::kMillisecond);

} // namespace

wxIMPLEMENT_APP_NO_MAIN(GuiBenchmark::BenchApp);

int main(int argc, char** argv) {
    return GuiBenchmark::Main(argc, argv);
}
