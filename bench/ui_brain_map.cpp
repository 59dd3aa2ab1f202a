// Speed of the brain map: a norn-sized brain (15 lobes, 992 neurons) with 5,600, 10,000 and 100,000
// dendrite lines painted into a 1920 x 1080 bitmap at zoom 1, 4 and 32 in each way of drawing lines;
// beside them, the bare cost of stroking the same segments with the same pen through the graphics
// context (as one path, and one by one) and of drawing them on the in-memory canvas; a hover repaint;
// and a layout at each zoom with its bucket-pair count. The ratios the map is held to are printed at
// the end of the run. The map is a real window, so the toolkit needs a display (test.sh provides
// Xvfb).
#include "ui/brain/BrainFixtures.h"
#include "ui/tabs/brain/BrainMap.h"
#include "ui/tabs/brain/LineBucketGrid.h"
#include "ui/tabs/brain/LineCanvas.h"
#include "ui/tabs/brain/MapColours.h"
#include "ui/tabs/brain/MapLines.h"
#include "ui/theme/Palette.h"

#include "GuiBenchmark.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/graphics.h>
#include <wx/init.h>
#include <wx/sizer.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

using BrainView::BrainMap;
using BrainView::LineDrawing;

const wxSize kTarget(1920, 1080);

// One frame holding the map at 1920 x 1080, with a brain, lines and a zoom; at zooms above 1 the view
// is scrolled to the combination lobe, where the lines meet.
struct Harness {
    wxFrame* frame = nullptr;
    BrainMap* map = nullptr;
    std::shared_ptr<EngineSnapshot> brain = BrainFixtures::NornBrain();

    Harness(std::size_t lines, double zoom) {
        frame = new wxFrame(nullptr, wxID_ANY, "Benchmark", wxPoint(0, 0), wxDefaultSize);
        map = new BrainMap(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(map, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->SetClientSize(kTarget);
        frame->Show();
        frame->Layout();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        map->SetBrain(brain);
        map->SetConnections(BrainFixtures::NornLines(*brain, lines), false);
        if (zoom != 1.0) {
            map->ZoomAt(zoom, wxPoint(0, 0));
            for (const auto& p : map->Placements()) {
                if (p.lobe == 11) {
                    const wxSize client = map->GetClientSize();
                    map->Scroll(p.grid.x + p.grid.width / 2 - client.x / 2, p.grid.y - client.y / 4);
                }
            }
        }
    }
    ~Harness() {
        frame->Destroy();
        wxTheApp->ProcessPendingEvents();
    }
    wxPoint ViewOrigin() const { return map->CalcUnscrolledPosition(wxPoint(0, 0)); }
    wxRect Visible() const { return wxRect(ViewOrigin(), map->GetClientSize()); }
    // The segments a full repaint considers, with the pen width of each.
    std::vector<std::pair<wxPoint2DDouble, wxPoint2DDouble>> Segments() const {
        std::vector<std::pair<wxPoint2DDouble, wxPoint2DDouble>> segments;
        const auto& geometry = map->Geometry();
        for (const std::int32_t i : BrainView::LinesNear(map->Buckets(), geometry.size(), Visible())) {
            const auto& g = geometry[static_cast<std::size_t>(i)];
            if (g.valid && g.bounds.Intersects(Visible()))
                segments.emplace_back(wxPoint2DDouble(g.start.x, g.start.y),
                                      wxPoint2DDouble(g.end.x, g.end.y));
        }
        return segments;
    }
};

struct Target {
    wxBitmap bitmap{kTarget, 24};
    wxMemoryDC dc{bitmap};
};

double ZoomOf(int index) {
    return index == 0 ? 1.0 : index == 1 ? 4.0 : 32.0;
}

// Arguments: lines, zoom index (0: 1, 1: 4, 2: 32), way of drawing.
void BM_FullRepaint(benchmark::State& state) {
    REQUIRE_GUI(state);
    Harness harness(static_cast<std::size_t>(state.range(0)), ZoomOf(static_cast<int>(state.range(1))));
    harness.map->SetDrawing(static_cast<LineDrawing>(state.range(2)));
    Target target;
    target.dc.SetDeviceOrigin(-harness.ViewOrigin().x, -harness.ViewOrigin().y);
    const wxRect visible = harness.Visible();
    harness.map->PaintArea(target.dc, visible); // the first paint also loads fonts and makes buffers
    for (auto _ : state) {
        harness.map->PaintArea(target.dc, visible);
        if (wxGraphicsContext* gc = target.dc.GetGraphicsContext())
            gc->Flush();
    }
    state.counters["segments"] = static_cast<double>(harness.Segments().size());
}

// The repaint a hover change asks for: the hovered cell and FromDIP(6) around it.
void BM_HoverRepaint(benchmark::State& state) {
    REQUIRE_GUI(state);
    Harness harness(static_cast<std::size_t>(state.range(0)), 1.0);
    harness.map->SetDrawing(static_cast<LineDrawing>(state.range(1)));
    Target target;
    const wxRect cell = [&] {
        for (const auto& p : harness.map->Placements())
            if (p.lobe == 11)
                return p.CellRect(330);
        return wxRect();
    }();
    const wxRect area = wxRect(cell).Inflate(harness.map->FromDIP(6));
    harness.map->PaintArea(target.dc, harness.Visible());
    harness.map->PaintArea(target.dc, area);
    for (auto _ : state) {
        harness.map->PaintArea(target.dc, area);
        if (wxGraphicsContext* gc = target.dc.GetGraphicsContext())
            gc->Flush();
    }
}

// The bare stroke of the same segments with the same pen: as one path, or one by one; smoothed or
// not. Arguments: lines, zoom index, one path, antialiased.
void BM_BareStroke(benchmark::State& state) {
    REQUIRE_GUI(state);
    Harness harness(static_cast<std::size_t>(state.range(0)), ZoomOf(static_cast<int>(state.range(1))));
    const auto segments = harness.Segments();
    std::vector<wxPoint2DDouble> starts;
    std::vector<wxPoint2DDouble> ends;
    for (const auto& [a, b] : segments) {
        starts.push_back(a);
        ends.push_back(b);
    }
    Target target;
    target.dc.SetDeviceOrigin(-harness.ViewOrigin().x, -harness.ViewOrigin().y);
    wxGraphicsContext* gc = target.dc.GetGraphicsContext();
    if (gc == nullptr) {
        state.SkipWithError("no graphics context");
        return;
    }
    gc->SetAntialiasMode(state.range(3) != 0 ? wxANTIALIAS_DEFAULT : wxANTIALIAS_NONE);
    target.dc.SetPen(wxPen(BrainView::PositiveColour.Current(), 1, wxPENSTYLE_SOLID));
    target.dc.SetBackground(*wxWHITE_BRUSH);
    for (auto _ : state) {
        target.dc.Clear();
        if (state.range(2) != 0) {
            gc->StrokeLines(starts.size(), starts.data(), ends.data());
        } else {
            for (std::size_t i = 0; i < starts.size(); ++i)
                gc->StrokeLine(starts[i].m_x, starts[i].m_y, ends[i].m_x, ends[i].m_y);
        }
        gc->Flush();
    }
    state.counters["segments"] = static_cast<double>(segments.size());
}

// The bare cost of the in-memory canvas: clear, the same segments, and onto the bitmap.
void BM_BareCanvas(benchmark::State& state) {
    REQUIRE_GUI(state);
    Harness harness(static_cast<std::size_t>(state.range(0)), ZoomOf(static_cast<int>(state.range(1))));
    const auto segments = harness.Segments();
    Target target;
    target.dc.SetDeviceOrigin(-harness.ViewOrigin().x, -harness.ViewOrigin().y);
    BrainView::LineCanvas canvas;
    wxBitmap picture;
    const wxColour colour = BrainView::PositiveColour.Current();
    // The area the lines cover, as the map's own canvas does.
    const wxRect area = harness.Visible().Intersect(BrainView::LinesExtent(harness.map->Geometry()));
    for (auto _ : state) {
        canvas.Reset(area, *wxWHITE);
        for (const auto& [a, b] : segments)
            canvas.DrawLine(a.m_x, a.m_y, b.m_x, b.m_y, 1, colour, false);
        canvas.CopyTo(picture);
        target.dc.DrawBitmap(picture, area.GetTopLeft(), false);
        if (wxGraphicsContext* gc = target.dc.GetGraphicsContext())
            gc->Flush();
    }
}

// Layout at a zoom: placements, geometry, virtual size and the bucket grid.
void BM_Layout(benchmark::State& state) {
    REQUIRE_GUI(state);
    Harness harness(static_cast<std::size_t>(state.range(0)), ZoomOf(static_cast<int>(state.range(1))));
    for (auto _ : state)
        harness.map->Layout();
    state.counters["bucket_pairs"] = static_cast<double>(harness.map->Buckets().bucketLines.size());
    state.counters["buckets"] =
        static_cast<double>(harness.map->Buckets().columns * harness.map->Buckets().rows);
}

const std::vector<std::int64_t> kLineCounts = {5600, 10000, 100000};

void FullRepaintArgs(benchmark::internal::Benchmark* b) {
    for (const std::int64_t lines : kLineCounts)
        for (int zoom = 0; zoom < 3; ++zoom)
            for (const LineDrawing drawing :
                 {LineDrawing::Canvas, LineDrawing::Batched, LineDrawing::PerLine}) {
                // Smoothed paths of one pen through 100,000 long lines take from 17 seconds to
                // minutes a frame here; they would only lengthen every run.
                if (lines == 100000 && drawing == LineDrawing::Batched && zoom < 2)
                    continue;
                b->Args({lines, zoom, static_cast<std::int64_t>(drawing)});
            }
    b->ArgNames({"lines", "zoom", "drawing"});
}

void BareStrokeArgs(benchmark::internal::Benchmark* b) {
    for (const std::int64_t lines : kLineCounts)
        for (int zoom = 0; zoom < 3; ++zoom)
            for (int onePath = 0; onePath < 2; ++onePath)
                for (int smooth = 0; smooth < 2; ++smooth) {
                    // One path of 100,000 lines: 17 seconds to several minutes a stroke.
                    if (lines == 100000 && onePath == 1 && (zoom < 2 || smooth == 1))
                        continue;
                    b->Args({lines, zoom, onePath, smooth});
                }
    b->ArgNames({"lines", "zoom", "onepath", "aa"});
}

void LinesAndZoomArgs(benchmark::internal::Benchmark* b) {
    for (const std::int64_t lines : kLineCounts)
        for (int zoom = 0; zoom < 3; ++zoom)
            b->Args({lines, zoom});
    b->ArgNames({"lines", "zoom"});
}

BENCHMARK(BM_FullRepaint)->Apply(FullRepaintArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HoverRepaint)
    ->Args({5600, static_cast<std::int64_t>(LineDrawing::Canvas)})
    ->Args({5600, static_cast<std::int64_t>(LineDrawing::PerLine)})
    ->ArgNames({"lines", "drawing"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_BareStroke)->Apply(BareStrokeArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareCanvas)->Apply(LinesAndZoomArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Layout)->Apply(LinesAndZoomArgs)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

wxIMPLEMENT_APP_NO_MAIN(GuiBenchmark::BenchApp);

int main(int argc, char** argv) {
    BenchRatios::RatioReporter reporter([](const auto& time, const auto& ratio) {
        for (const char* lines : {"5600", "10000", "100000"}) {
            for (const char* zoom : {"0", "1", "2"}) {
                const std::string suffix = std::string("lines:") + lines + "/zoom:" + zoom;
                const std::string full = "BM_FullRepaint/" + suffix;
                const std::string label = std::string(lines) + " lines, zoom index " + zoom;
                ratio(("canvas repaint / bare unsmoothed one path, " + label).c_str(), full + "/drawing:0",
                      "BM_BareStroke/" + suffix + "/onepath:1/aa:0");
                ratio(("canvas repaint / bare unsmoothed line by line, " + label).c_str(),
                      full + "/drawing:0", "BM_BareStroke/" + suffix + "/onepath:0/aa:0");
                ratio(("canvas repaint / bare canvas, " + label).c_str(), full + "/drawing:0",
                      "BM_BareCanvas/" + suffix);
                ratio(("batched repaint / bare smoothed one path, " + label).c_str(), full + "/drawing:1",
                      "BM_BareStroke/" + suffix + "/onepath:1/aa:1");
                ratio(("per-line repaint / bare smoothed line by line, " + label).c_str(),
                      full + "/drawing:2", "BM_BareStroke/" + suffix + "/onepath:0/aa:1");
            }
        }
        ratio("hover repaint / full repaint, canvas, 5600 lines", "BM_HoverRepaint/lines:5600/drawing:0",
              "BM_FullRepaint/lines:5600/zoom:0/drawing:0");
        ratio("hover repaint / full repaint, per line, 5600 lines", "BM_HoverRepaint/lines:5600/drawing:2",
              "BM_FullRepaint/lines:5600/zoom:0/drawing:2");
        for (const char* lines : {"5600", "10000", "100000"}) {
            ratio((std::string("layout at zoom 4 / zoom 1, ") + lines + " lines").c_str(),
                  std::string("BM_Layout/lines:") + lines + "/zoom:1",
                  std::string("BM_Layout/lines:") + lines + "/zoom:0");
            ratio((std::string("layout at zoom 32 / zoom 1, ") + lines + " lines").c_str(),
                  std::string("BM_Layout/lines:") + lines + "/zoom:2",
                  std::string("BM_Layout/lines:") + lines + "/zoom:0");
        }
        const double frame = time("BM_FullRepaint/lines:5600/zoom:0/drawing:0");
        if (frame > 0)
            std::printf("  norn brain, 5,600 lines, default drawing: %.2f ms of a 16.7 ms frame\n", frame);
        const double texts = time("BM_FullRepaint/lines:5600/zoom:1/drawing:0");
        if (texts > 0)
            std::printf("  the same at zoom 4, cell texts shown: %.2f ms of a 16.7 ms frame\n", texts);
    });
    return GuiBenchmark::Main(argc, argv, &reporter);
}
