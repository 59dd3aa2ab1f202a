// Speed of the two Events tabs through the real panels in a shown frame (a display is needed; test.sh
// provides Xvfb).
// - Creatures 3 / Docking Station: a log of 20,000 events that loses its 50 oldest and gains 50 new ones
//   with every snapshot, as the reader's log does at its limit. The baseline is the bare work no tab can
//   avoid: describing the 50 new events.
// - Creatures 1 and 2: a log of 15,000 events: the first build of a log, a filter box toggled, an
//   unchanged refresh (a new snapshot of the same capture), and a snapshot with one event trimmed and
//   one new. The baseline is describing the 15,000 events once, bare.
// Each must stay within the main window's 100 ms poll.
#include "describe/ClassicSetting.h"
#include "ui/c3events/C3EventSnapshots.h"
#include "ui/events/ClassicEventSnapshots.h"
#include "ui/tabs/c3events/C3EventRows.h"
#include "ui/tabs/c3events/C3EventsPanel.h"
#include "ui/tabs/events/EventRows.h"
#include "ui/tabs/events/EventsPanel.h"

#include "GuiBenchmark.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <memory>
#include <string>

namespace {

constexpr std::uint64_t kC3Events = 20000;
constexpr std::uint64_t kC3Step = 50;
constexpr std::size_t kClassicEvents = 15000;

// The log shifted by `step` events, sharing the events it keeps as a reader's copies do.
std::shared_ptr<C3Monitor::Capture> Shifted(const C3Monitor::Capture& log, std::uint64_t step) {
    auto next = std::make_shared<C3Monitor::Capture>(log);
    const std::uint64_t last = next->events.back()->id;
    for (std::uint64_t i = 0; i < step; ++i) {
        next->events.pop_front();
        next->events.push_back(C3EventsTest::MakeEvent((last + 1 + i) % 11, last + 1 + i));
    }
    return next;
}

// A mix of kinds with stimuli, actions and learning the most frequent, as in a creature's life.
char KindAt(std::size_t i) {
    static const std::string cycle = "SATIWPRNSASATR";
    return cycle[i % cycle.size()];
}

std::string Kinds(std::size_t count) {
    std::string kinds;
    for (std::size_t i = 0; i < count; ++i)
        kinds += KindAt(i);
    return kinds;
}

template <typename Panel> struct Harness {
    wxFrame* frame = nullptr;
    Panel* tab = nullptr;

    Harness() {
        frame = new wxFrame(nullptr, wxID_ANY, "Benchmark", wxPoint(0, 0), wxSize(1180, 840));
        tab = new Panel(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(tab, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        wxTheApp->ProcessPendingEvents();
    }
    ~Harness() {
        frame->Destroy();
        wxTheApp->ProcessPendingEvents();
    }
};

void Click(wxCheckBox* box, bool value) {
    box->SetValue(value);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(value ? 1 : 0);
    box->GetEventHandler()->ProcessEvent(event);
}

void BM_C3_Baseline_DescribeNewEvents(benchmark::State& state) {
    const Catalogue catalogue;
    const auto log = C3EventsTest::MakeLog(1, kC3Events + 1, kC3Events + kC3Step);
    for (auto _ : state) {
        for (const auto& event : log->events)
            benchmark::DoNotOptimize(C3Events::C3EventRow(catalogue, *event));
    }
}
BENCHMARK(BM_C3_Baseline_DescribeNewEvents)->Unit(benchmark::kMillisecond);

// 50 trimmed and 50 new events per snapshot of a full log.
void BM_C3_SnapshotAtTheLogLimit(benchmark::State& state) {
    REQUIRE_GUI(state);
    Harness<C3EventsPanel> harness;
    auto catalogue = std::make_shared<const Catalogue>();
    std::shared_ptr<C3Monitor::Capture> log = C3EventsTest::MakeLog(1, 1, kC3Events);
    harness.tab->SetSnapshot(C3EventsTest::MonitorSnapshot(log, catalogue));
    for (auto _ : state) {
        state.PauseTiming();
        log = Shifted(*log, kC3Step);
        auto snapshot = C3EventsTest::MonitorSnapshot(log, catalogue);
        state.ResumeTiming();
        harness.tab->SetSnapshot(std::move(snapshot));
    }
    state.counters["rows"] = static_cast<double>(harness.tab->Rows().rows.size());
}
BENCHMARK(BM_C3_SnapshotAtTheLogLimit)->Unit(benchmark::kMillisecond);

// A category box unticked and ticked again: the whole timeline replaced from the row log.
void BM_C3_CategoryToggle(benchmark::State& state) {
    REQUIRE_GUI(state);
    Harness<C3EventsPanel> harness;
    harness.tab->SetSnapshot(C3EventsTest::MonitorSnapshot(C3EventsTest::MakeLog(1, 1, kC3Events),
                                                           std::make_shared<const Catalogue>()));
    bool ticked = true;
    for (auto _ : state) {
        ticked = !ticked;
        Click(harness.tab->CategoryBox(0), ticked);
    }
}
BENCHMARK(BM_C3_CategoryToggle)->Unit(benchmark::kMillisecond);

void BM_Classic_Baseline_DescribeEvents(benchmark::State& state) {
    const auto capture = EventsTest::MakeCapture(Kinds(kClassicEvents));
    const Describe::ClassicSetting setting;
    for (auto _ : state) {
        for (const auto& event : capture->events)
            benchmark::DoNotOptimize(Events::TimelineRow(GameKind::Creatures2, *capture, *event, setting));
    }
}
BENCHMARK(BM_Classic_Baseline_DescribeEvents)->Unit(benchmark::kMillisecond);

// Two creatures' logs in turn: every snapshot is a new log, all of it described and shown.
void BM_Classic_FirstBuild(benchmark::State& state) {
    REQUIRE_GUI(state);
    Harness<EventsPanel> harness;
    const auto first = EventsTest::ClassicSnapshot(EventsTest::MakeCapture(Kinds(kClassicEvents), 1, "001"));
    const auto second = EventsTest::ClassicSnapshot(EventsTest::MakeCapture(Kinds(kClassicEvents), 1, "002"));
    bool which = false;
    for (auto _ : state) {
        which = !which;
        harness.tab->SetSnapshot(which ? first : second);
    }
}
BENCHMARK(BM_Classic_FirstBuild)->Unit(benchmark::kMillisecond);

// "Sleep" unticked and ticked again: the timeline rebuilt from cached rows.
void BM_Classic_FilterToggle(benchmark::State& state) {
    REQUIRE_GUI(state);
    Harness<EventsPanel> harness;
    harness.tab->SetSnapshot(EventsTest::ClassicSnapshot(EventsTest::MakeCapture(Kinds(kClassicEvents))));
    bool ticked = true;
    for (auto _ : state) {
        ticked = !ticked;
        Click(harness.tab->FilterBox(4), ticked);
    }
}
BENCHMARK(BM_Classic_FilterToggle)->Unit(benchmark::kMillisecond);

// A new snapshot of the same capture: only the counters and the detail are looked at.
void BM_Classic_UnchangedRefresh(benchmark::State& state) {
    REQUIRE_GUI(state);
    Harness<EventsPanel> harness;
    const auto capture = EventsTest::MakeCapture(Kinds(kClassicEvents));
    harness.tab->SetSnapshot(EventsTest::ClassicSnapshot(capture));
    harness.tab->OpenEvent('S', 100);
    for (auto _ : state) {
        state.PauseTiming();
        auto snapshot = EventsTest::ClassicSnapshot(capture);
        state.ResumeTiming();
        harness.tab->SetSnapshot(std::move(snapshot));
    }
}
BENCHMARK(BM_Classic_UnchangedRefresh)->Unit(benchmark::kMillisecond);

// One event trimmed and one new per snapshot of a full log.
void BM_Classic_OneNewEvent(benchmark::State& state) {
    REQUIRE_GUI(state);
    Harness<EventsPanel> harness;
    std::shared_ptr<C2Details::Capture> capture = EventsTest::MakeCapture(Kinds(kClassicEvents));
    harness.tab->SetSnapshot(EventsTest::ClassicSnapshot(capture));
    for (auto _ : state) {
        state.PauseTiming();
        auto next = std::make_shared<C2Details::Capture>(*capture);
        const std::uint32_t sequence = next->events.back()->sequence + 1;
        next->events.pop_front();
        next->events.push_back(EventsTest::MakeEvent(KindAt(sequence - 1), sequence));
        capture = next;
        auto snapshot = EventsTest::ClassicSnapshot(capture);
        state.ResumeTiming();
        harness.tab->SetSnapshot(std::move(snapshot));
    }
}
BENCHMARK(BM_Classic_OneNewEvent)->Unit(benchmark::kMillisecond);

} // namespace

wxIMPLEMENT_APP_NO_MAIN(GuiBenchmark::BenchApp);

int main(int argc, char** argv) {
    return GuiBenchmark::Main(argc, argv);
}
