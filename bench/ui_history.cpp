// Speed of the History tab with a full ring (1,200 samples) and eight series: painting the graph at
// 1920 x 1080 in each graph type (into a bitmap, so the figure is the tab's drawing and not the X
// server's), with as many drawing threads as the plot takes by itself and with one or four for
// comparison, recording one sample, handing the tab one snapshot, and writing the CSV of the whole ring.
// Each has a bare baseline measured in the same run: clearing the same bitmap and stroking one line;
// copying one reading's 276 levels; formatting the CSV's 381,600 numbers with std::to_chars alone. The
// paint must fit in a 60 Hz frame (16.7 ms); a sample must be a tiny share of the 100 ms poll.
#include "ui/history/HistorySnapshots.h"
#include "ui/tabs/history/HistoryPanel.h"
#include "ui/tabs/history/HistoryPlot.h"

#include "GuiBenchmark.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/graphics.h>
#include <wx/init.h>
#include <wx/memconf.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace {

const wxSize kFrameSize(1920, 1080);

// Levels that move as drives and chemicals do between two readings half a second apart: slow drifts
// of a few minutes' period with a little jitter, every series different. With `jagged` every level
// jumps anywhere at every reading, the worst case for drawing (every line segment crosses much of
// the plot).
EngineSnapshot Reading(std::uint64_t sequence, std::int32_t tick, bool jagged = false) {
    EngineSnapshot s = HistoryTest::C3Snapshot(sequence, tick);
    std::uint32_t noise = static_cast<std::uint32_t>(tick) * 2654435761u;
    auto jitter = [&noise] {
        noise = noise * 1664525u + 1013904223u;
        return static_cast<double>(noise >> 8) / static_cast<double>(1u << 24); // 0 to 1
    };
    auto level = [&](std::size_t series) {
        if (jagged)
            return static_cast<float>(jitter());
        const double period = 150.0 + 60.0 * static_cast<double>(series % 8); // readings
        return static_cast<float>(0.5 +
                                  0.4 * std::sin(tick / 5 * 6.283 / period + static_cast<double>(series)) +
                                  0.01 * (jitter() - 0.5));
    };
    for (std::size_t d = 0; d < s.creature.drives.size(); ++d)
        s.creature.drives[d] = level(d);
    for (std::size_t c = 0; c < s.creature.chemicals.size(); ++c)
        s.creature.chemicals[c] = level(c);
    return s;
}

// A History tab holding a full ring, eight series graphed.
struct Harness {
    wxFrame* frame = nullptr;
    HistoryPanel* panel = nullptr;

    explicit Harness(bool jagged = false) {
        delete wxConfigBase::Set(new wxMemoryConfig());
        wxConfigBase::Get()->Write("History/Series/C3", "d0,d1,d2,d3,c4,c5,c6,c7");
        frame = new wxFrame(nullptr, wxID_ANY, "Benchmark", wxPoint(0, 0), wxSize(900, 700));
        panel = new HistoryPanel(frame);
        frame->Show();
        for (std::int32_t i = 0; i < 1200; ++i)
            panel->SetSnapshot(
                HistoryTest::Shared(Reading(static_cast<std::uint64_t>(i) + 1, 1000 + i * 5, jagged)));
        wxTheApp->ProcessPendingEvents();
    }
    ~Harness() {
        frame->Destroy();
        wxTheApp->ProcessPendingEvents();
        delete wxConfigBase::Set(nullptr);
    }
    void SetGraphType(int type) {
        auto* choice = dynamic_cast<wxChoice*>(wxWindow::FindWindowByName("History graph type", panel));
        choice->SetSelection(type);
        wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
        event.SetInt(type);
        choice->GetEventHandler()->ProcessEvent(event);
    }
};

void BM_PaintBaseline(benchmark::State& state) {
    REQUIRE_GUI(state);
    wxBitmap bitmap(kFrameSize);
    wxMemoryDC dc(bitmap);
    for (auto _ : state) {
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
        gc->SetPen(gc->CreatePen(wxGraphicsPenInfo(*wxBLACK, 1.5)));
        gc->StrokeLine(0, 0, kFrameSize.GetWidth(), kFrameSize.GetHeight());
    }
}
BENCHMARK(BM_PaintBaseline)->Unit(benchmark::kMillisecond);

// Argument 0 line, 1 step, 2 area; the second adds the hover readout; the third draws levels that
// jump at every reading; the fourth is how many threads may draw the series (0: as many as the plot
// takes by itself, one per core up to 8).
void BM_PaintFullRing(benchmark::State& state) {
    REQUIRE_GUI(state);
    Harness harness(state.range(2) != 0);
    harness.SetGraphType(static_cast<int>(state.range(0)));
    if (state.range(3) > 0)
        harness.panel->Plot()->SetDrawingThreads(static_cast<std::size_t>(state.range(3)));
    state.counters["threads"] = static_cast<double>(harness.panel->Plot()->DrawingThreads());
    if (state.range(1) != 0) {
        wxMouseEvent motion(wxEVT_MOTION);
        motion.m_x = 600;
        motion.m_y = 200;
        harness.panel->Plot()->GetEventHandler()->ProcessEvent(motion);
    }
    wxBitmap bitmap(kFrameSize);
    wxMemoryDC dc(bitmap);
    dc.SetFont(harness.panel->Plot()->GetFont());
    for (auto _ : state) {
        harness.panel->Plot()->InvalidateLayer(); // as a new sample does
        harness.panel->Plot()->Paint(dc, kFrameSize);
    }
}
BENCHMARK(BM_PaintFullRing)
    ->Args({0, 0, 0, 0})
    ->Args({1, 0, 0, 0})
    ->Args({2, 0, 0, 0})
    ->Args({0, 1, 0, 0})
    ->Args({0, 0, 1, 0})
    ->Args({2, 0, 1, 0})
    ->Args({0, 0, 0, 1})
    ->Args({1, 0, 0, 1})
    ->Args({2, 0, 0, 1})
    ->Args({0, 0, 0, 4})
    ->Args({2, 0, 0, 4})
    ->ArgNames({"type", "hover", "jagged", "threads"})
    ->Unit(benchmark::kMillisecond);

// A repaint that only moves the hover readout (the mouse over the graph): the drawn graph is copied.
void BM_PaintHoverOnly(benchmark::State& state) {
    REQUIRE_GUI(state);
    Harness harness;
    wxBitmap bitmap(kFrameSize);
    wxMemoryDC dc(bitmap);
    int x = 300;
    for (auto _ : state) {
        wxMouseEvent motion(wxEVT_MOTION);
        motion.m_x = x = x >= 1500 ? 300 : x + 7;
        motion.m_y = 200;
        harness.panel->Plot()->GetEventHandler()->ProcessEvent(motion);
        harness.panel->Plot()->Paint(dc, kFrameSize);
    }
}
BENCHMARK(BM_PaintHoverOnly)->Unit(benchmark::kMillisecond);

void BM_RecordBaseline(benchmark::State& state) {
    const EngineSnapshot snapshot = Reading(1, 1000);
    HistorySample sample;
    for (auto _ : state) {
        sample.drives = snapshot.creature.drives;
        sample.chemicals = snapshot.creature.chemicals;
        benchmark::DoNotOptimize(sample);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RecordBaseline);

// One new reading into a full ring: compared with the newest sample, appended, the oldest dropped.
void BM_RecordSample(benchmark::State& state) {
    HistoryRecorder recorder;
    EngineSnapshot snapshot = Reading(1, 1000);
    for (std::int32_t i = 0; i < 1200; ++i) {
        snapshot.sequence += 1;
        snapshot.creature.worldTick += 1;
        recorder.RecordHistorySample(snapshot, 0);
    }
    for (auto _ : state) {
        snapshot.sequence += 1;
        snapshot.creature.worldTick += 1;
        benchmark::DoNotOptimize(recorder.RecordHistorySample(snapshot, 0));
    }
}
BENCHMARK(BM_RecordSample);

// What the main window's poll pays the tab for one snapshot: the sample, the status line, the repaint
// request (the paint itself is the figure above).
void BM_PanelSetSnapshot(benchmark::State& state) {
    REQUIRE_GUI(state);
    Harness harness;
    std::vector<std::shared_ptr<const EngineSnapshot>> snapshots;
    for (std::int32_t i = 0; i < 2000; ++i)
        snapshots.push_back(HistoryTest::Shared(Reading(10'000 + static_cast<std::uint64_t>(i), 20'000 + i)));
    std::size_t next = 0;
    for (auto _ : state) {
        if (next == snapshots.size()) {
            state.PauseTiming();
            harness.panel->SetSnapshot(nullptr);
            next = 0;
            state.ResumeTiming();
        }
        harness.panel->SetSnapshot(snapshots[next++]);
    }
}
BENCHMARK(BM_PanelSetSnapshot)->Unit(benchmark::kMicrosecond);

void BM_CsvBaseline(benchmark::State& state) {
    for (auto _ : state) {
        std::string text;
        text.reserve(8 << 20);
        char buffer[32];
        for (int row = 0; row < 1200; ++row) {
            for (int column = 0; column < 318; ++column) {
                const double value = 0.5 + 0.45 * ((row * 318 + column) % 97) / 97.0;
                text.append(
                    buffer,
                    std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17).ptr);
                text.push_back(',');
            }
            text += "\r\n";
        }
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_CsvBaseline)->Unit(benchmark::kMillisecond);

void BM_WriteCsvFullRing(benchmark::State& state) {
    HistoryRecorder recorder;
    for (std::int32_t i = 0; i < 1200; ++i)
        recorder.RecordHistorySample(Reading(static_cast<std::uint64_t>(i) + 1, 1000 + i * 5),
                                     17'000'000'000'000'000);
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::ostringstream out;
        benchmark::DoNotOptimize(recorder.WriteHistoryCsv(out));
        bytes = out.str().size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteCsvFullRing)->Unit(benchmark::kMillisecond);

} // namespace

wxIMPLEMENT_APP_NO_MAIN(GuiBenchmark::BenchApp);

int main(int argc, char** argv) {
    return GuiBenchmark::Main(argc, argv);
}
