/*
 * Draws the recorded samples as a graph and turns wheel, pinch, drag and key input into changes of
 * the visible time range. Paint keeps all but the hover readout in a cached bitmap and rebuilds it
 * when its key changes, then draws the readout on top. For that bitmap, EnsureTraces collects each
 * series' values, PrepareRun maps them to pixels and thins them, and PaintSeries hands the result
 * to HistoryPaint. Input handlers change the shared view_, after which AfterViewChange repaints
 * and reports a flipped zoom state. Data comes from the panel, which must mark the value range
 * stale when samples or series change.
 */
#include "ui/tabs/history/HistoryPlot.h"

#include "ui/tabs/history/HistoryPanel.h"
#include "ui/theme/Palette.h"

#include <wx/control.h>
#include <wx/dcbuffer.h>
#include <wx/menu.h>

#include <algorithm>
#include <optional>
#include <thread>

namespace {

using namespace HistoryGraph;

constexpr const char* kPlotName = "History plot: concentration against world tick";
constexpr const char* kPlotTooltip = "Scroll or pinch to zoom. Drag to pan. Double-click to reset the view.";
constexpr int kResetZoomItem = wxID_ZOOM_100;
// Slots wrap around this count, so slot 9 takes the colour of slot 1.
constexpr std::size_t kColourSlots = 8;
// How far a drawn line may pass from a sample it runs straight past, in pixels: a quarter of a pixel
// is not visible in a line 1.5 pixels wide.
constexpr double kSimplifyTolerance = 0.25;

wxColour WithAlpha(const wxColour& colour, unsigned char alpha) {
    return wxColour(colour.Red(), colour.Green(), colour.Blue(), alpha);
}

// The dark theme uses the full text colour for the axes, the light one the muted colour.
wxColour AxisTextColour() {
    return Theme::CurrentColour(Theme::IsDark() ? Theme::Role::Text : Theme::Role::MutedText);
}

} // namespace

// The thread count is kept between 1 and 8: hardware_concurrency may return 0 when it cannot tell,
// which becomes 1, and 16 becomes 8. wxWANTS_CHARS lets the arrow keys reach OnKeyDown instead of
// moving the focus.
HistoryPlot::HistoryPlot(HistoryPanel& panel, wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxBORDER_NONE, kPlotName),
      panel_(panel), drawingThreads_(std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8)) {
    // The buffered paint DC in OnPaint needs this style, which also stops the system from erasing
    // the background before each paint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize(FromDIP(wxSize(250, 220)));
    SetToolTip(kPlotTooltip);

    Bind(wxEVT_PAINT, &HistoryPlot::OnPaint, this);
    Bind(wxEVT_SIZE, &HistoryPlot::OnSize, this);
    Bind(wxEVT_MOUSEWHEEL, &HistoryPlot::OnWheel, this);
    Bind(wxEVT_MAGNIFY, &HistoryPlot::OnMagnify, this);
    Bind(wxEVT_LEFT_DOWN, &HistoryPlot::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &HistoryPlot::OnLeftUp, this);
    Bind(wxEVT_LEFT_DCLICK, &HistoryPlot::OnLeftDoubleClick, this);
    Bind(wxEVT_MOTION, &HistoryPlot::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &HistoryPlot::OnLeave, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &HistoryPlot::OnCaptureLost, this);
    Bind(wxEVT_CONTEXT_MENU, &HistoryPlot::OnContextMenu, this);
    Bind(wxEVT_KEY_DOWN, &HistoryPlot::OnKeyDown, this);
}

// Scaling 1000 and dividing keeps the fraction: at 125% the result is 1.25, which scaling a single
// pixel would round away.
DipScale HistoryPlot::Dip() const {
    return DipScale{FromDIP(1000) / 1000.0};
}

int HistoryPlot::TextHeight() const {
    return GetTextExtent("0").GetHeight();
}

int HistoryPlot::TextWidth(const wxString& text) const {
    return GetTextExtent(text).GetWidth();
}

PlotRect HistoryPlot::ComputePlotLayout() {
    return LayoutFor(GetClientSize());
}

// Both painting and mouse handling get the plot rectangle here, so they agree on where the graph
// lies. The value range is brought up to date first, because the axis labels come from it and the
// widest label goes into the layout.
PlotRect HistoryPlot::LayoutFor(const wxSize& client) {
    if (valueRangeStale_) {
        valueRange_ = ComputeValueRange(panel_.Recorder().Samples(), panel_.Series().Entries());
        valueRangeStale_ = false;
    }
    int labelWidth = 0;
    for (const wxString& label : AxisLabels(valueRange_))
        labelWidth = std::max(labelWidth, TextWidth(label));
    return HistoryGraph::ComputePlotLayout(client, TextHeight(), labelWidth, Dip());
}

// The caller reads wasZoomed before it changes the view. The callback runs only when the state
// flips, not on each further zoom step.
void HistoryPlot::AfterViewChange(bool repaint, bool wasZoomed) {
    if (repaint)
        Refresh(false);
    if (wasZoomed != view_.zoomed && onZoomChanged)
        onZoomChanged();
}

// A factor below 1 zooms in and one above 1 zooms out; the plus key passes 0.8 and the minus key
// 1.25.
void HistoryPlot::ZoomAt(double factor, double anchor) {
    const bool wasZoomed = view_.zoomed;
    const bool repaint =
        HistoryGraph::ZoomAt(view_, panel_.Recorder().Samples(), panel_.Game(), factor, anchor);
    AfterViewChange(repaint, wasZoomed);
}

void HistoryPlot::Pan(double fraction) {
    const bool wasZoomed = view_.zoomed;
    const bool repaint = HistoryGraph::Pan(view_, panel_.Recorder().Samples(), panel_.Game(), fraction);
    AfterViewChange(repaint, wasZoomed);
}

void HistoryPlot::ResetView() {
    const bool wasZoomed = view_.zoomed;
    AfterViewChange(HistoryGraph::ResetView(view_), wasZoomed);
}

// Pens and brushes are kept between paints and made again only when the theme switches between
// light and dark.
void HistoryPlot::EnsureTools() {
    const bool dark = Theme::IsDark();
    if (tools_.built && tools_.dark == dark)
        return;
    wxGraphicsRenderer* renderer = wxGraphicsRenderer::GetDefaultRenderer();
    const Theme::Palette& palette = Theme::CurrentPalette();
    const wxColour border = palette.Colour(Theme::Role::Lines);
    tools_.grid = renderer->CreatePen(wxGraphicsPenInfo(border, 1));
    tools_.gridFaint = renderer->CreatePen(wxGraphicsPenInfo(WithAlpha(border, 110), 1));
    tools_.hoverLine =
        renderer->CreatePen(wxGraphicsPenInfo(WithAlpha(palette.Colour(Theme::Role::MutedText), 170), 1));
    // Drawn in the background colour, the ring sets a hover dot apart from the line beneath it.
    tools_.hoverRing =
        renderer->CreatePen(wxGraphicsPenInfo(palette.Colour(Theme::Role::WindowBackground), 2));
    tools_.boxOutline = renderer->CreatePen(wxGraphicsPenInfo(border, 1));
    // An alpha of 238 out of 255 lets the graph show faintly through the readout box.
    tools_.boxFill =
        renderer->CreateBrush(wxBrush(WithAlpha(palette.Colour(Theme::Role::PanelBackground), 238)));
    for (std::size_t slot = 0; slot < tools_.solid.size(); ++slot)
        tools_.solid[slot] = renderer->CreateBrush(wxBrush(HistorySeries::SeriesColour(slot, dark)));
    tools_.dark = dark;
    tools_.built = true;
}

void HistoryPlot::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    Paint(dc, GetClientSize());
}

void HistoryPlot::Paint(wxDC& dc, const wxSize& client) {
    const PlotRect rect = LayoutFor(client);
    const HistoryRecorder& recorder = panel_.Recorder();
    // The mapping exists only when there is room, a sample and a series, so code that receives one
    // may index the samples without checking for an empty record.
    const bool plotting = !rect.Empty() && !recorder.Empty() && !panel_.Series().Empty();
    std::optional<Mapping> mapping;
    if (plotting)
        mapping =
            Mapping{rect, EffectiveView(FullRange(recorder.Samples(), panel_.Game()), view_), valueRange_};

    // Holds the inputs that decide how the layer looks; changes without a field of their own are
    // counted by layerSerial_. Without a mapping the view counts as 0 to 0.
    const LayerKey key{client,
                       layerSerial_,
                       Theme::IsDark(),
                       panel_.GraphType(),
                       panel_.Game(),
                       mapping ? mapping->view.start : 0.0,
                       mapping ? mapping->view.end : 0.0};
    if (!layer_.IsOk() || !layerKey_ || *layerKey_ != key) {
        // The bitmap is allocated again only for a new size or DPI scale; otherwise the old one is
        // painted over.
        if (!layer_.IsOk() || layerSize_ != client || layerScale_ != GetDPIScaleFactor()) {
            layer_ = wxBitmap();
            layer_.CreateWithDIPSize(client, GetDPIScaleFactor());
            layerSize_ = client;
            layerScale_ = GetDPIScaleFactor();
        }
        // This DC goes out of scope before DrawBitmap below, which must not use a bitmap that is
        // still selected into a memory DC.
        wxMemoryDC layerDc(layer_);
        layerDc.SetFont(GetFont());
        PaintLayer(layerDc, client, rect, mapping);
        layerKey_ = key;
    }
    dc.DrawBitmap(layer_, 0, 0);
    // The hover is drawn outside the layer, so moving the mouse costs a bitmap copy rather than a
    // new drawing of every series. A hoverX of -1 means no hover.
    if (!mapping || view_.hoverX < 0)
        return;
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::CreateFromUnknownDC(dc));
    if (!gc)
        return;
    gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
    PaintHover(*gc, dc, *mapping);
}

// Title, grid and time axis are drawn even when there is nothing to plot, with a message in the
// middle instead of lines. A window too small for a plot gets just the background.
void HistoryPlot::PaintLayer(wxDC& dc, const wxSize& client, const PlotRect& rect,
                             const std::optional<Mapping>& mapping) {
    dc.SetBackground(wxBrush(Theme::CurrentColour(Theme::Role::WindowBackground)));
    dc.Clear();
    if (rect.Empty())
        return;
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::CreateFromUnknownDC(dc));
    if (!gc)
        return;
    EnsureTools();
    gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
    const wxColour axisText = AxisTextColour();
    gc->SetFont(GetFont(), axisText);
    gc->DrawText("Concentration", 0, 0);
    PaintGrid(*gc, rect, axisText);

    const DipScale dip = Dip();
    const int h = TextHeight();
    const wxString title = TimeAxisTitle(panel_.Game());
    gc->DrawText(title, rect.left + (rect.width - TextWidth(title)) / 2, client.GetHeight() - dip(2) - h);

    wxString message;
    if (panel_.Recorder().Empty())
        message = "Waiting for recorded samples";
    else if (panel_.Series().Empty())
        message = "Add a drive or chemical to plot its history.";
    if (!message.empty()) {
        gc->DrawText(message, rect.left + (rect.width - TextWidth(message)) / 2,
                     rect.top + (rect.height - h) / 2);
        return;
    }
    if (!mapping)
        return;
    PaintTicks(*gc, *mapping, axisText, client.GetWidth());
    // The clip reaches 3 scaled pixels past the top and bottom, so a line lying on the edge of the
    // value range is not cut to half its width.
    PaintSeries(*gc, *mapping, wxRect(rect.left, rect.top - dip(3), rect.width, rect.height + 2 * dip(3)));
}

void HistoryPlot::PaintGrid(wxGraphicsContext& gc, const PlotRect& rect, const wxColour& axisText) {
    const DipScale dip = Dip();
    const std::array<wxString, 5> labels = AxisLabels(valueRange_);
    const int h = TextHeight();
    gc.SetFont(GetFont(), axisText);
    for (int i = 0; i < 5; ++i) {
        // Multiplying before dividing keeps the rounding below one pixel. With a bottom of 220 and
        // a height of 200 the lines fall at 220, 170, 120, 70 and 20, so label 0 belongs to the
        // bottom line.
        const int y = rect.Bottom() - rect.height * i / 4;
        gc.SetPen(i == 0 ? tools_.grid : tools_.gridFaint);
        // Half a pixel down, so that a 1-pixel line covers one row of pixels instead of two halves.
        gc.StrokeLine(rect.left, y + 0.5, rect.left + rect.width, y + 0.5);
        const wxString& label = labels[static_cast<std::size_t>(i)];
        gc.DrawText(label, rect.left - dip(6) - TextWidth(label), y - h / 2);
    }
}

void HistoryPlot::PaintTicks(wxGraphicsContext& gc, const Mapping& mapping, const wxColour& axisText,
                             int windowWidth) {
    const DipScale dip = Dip();
    const PlotRect& rect = mapping.rect;
    const TimeTicks ticks = ComputeTimeTicks(mapping.view, rect.width, panel_.Game(), dip);
    gc.SetPen(tools_.grid);
    gc.SetFont(GetFont(), axisText);
    for (double t : ticks.times) {
        const double x = mapping.X(t);
        // Centres the 1-pixel tick on a pixel column: 100.7 becomes 100.5. The label is placed
        // from the unrounded position.
        const double pixel = std::floor(x) + 0.5;
        gc.StrokeLine(pixel, rect.Bottom(), pixel, rect.Bottom() + dip(3));
        const wxString label = FormatTickLabel(t, ticks.decimals);
        gc.DrawText(label, TickLabelLeft(x, TextWidth(label), windowWidth), rect.Bottom() + dip(5));
    }
}

// Traces hold values before they are mapped to pixels, so zooming, panning and resizing reuse
// them. They are rebuilt when marked stale or when the game or series list differs. Their order
// matches the series list, which PaintSeries relies on to pair them by index.
void HistoryPlot::EnsureTraces() {
    const std::vector<HistorySeries::SeriesEntry>& series = panel_.Series().Entries();
    if (!tracesStale_ && traceGame_ == panel_.Game() && traceSeries_ == series)
        return;
    traces_.clear();
    for (const HistorySeries::SeriesEntry& entry : series)
        traces_.push_back(BuildTrace(panel_.Recorder().Samples(), entry, panel_.Game()));
    traceSeries_ = series;
    traceGame_ = panel_.Game();
    tracesStale_ = false;
}

// Maps one run to pixels and leaves the result in shared buffers: mapped_ with the visible stretch
// from mappedFirst_ up to but not including mappedLast_, and drawn_ with the path. The next call
// overwrites them, so the caller must copy what it needs first. Returns false when no part of the
// run is in reach, and drawn_ then still holds an earlier path.
bool HistoryPlot::PrepareRun(const Trace& trace, std::size_t run, const Mapping& mapping) {
    MapRun(trace, run, mapping, mapped_);
    // Wide enough that a marker or a line end just outside the plot still reaches into it.
    const auto [first, last] = VisibleStretch(mapped_, mapping.rect, Dip().Real(5));
    mappedFirst_ = first;
    mappedLast_ = last;
    if (first == last)
        return false;
    // Only the step type holds a value until the next sample; an area follows its straight line.
    if (panel_.GraphType() == HistorySeries::GraphType::Step) {
        // Points are thinned before the steps are built, so the extra corners are made only for
        // points that remain.
        DecimateColumns(mapped_, first, last, columns_);
        StepPath(columns_, drawn_);
    } else {
        DecimateColumns(mapped_, first, last, drawn_);
    }
    return true;
}

// Zero becomes one thread. The raised serial makes the next paint rebuild the layer, though
// nothing it shows has changed; no repaint is requested here.
void HistoryPlot::SetDrawingThreads(std::size_t threads) {
    drawingThreads_ = std::max<std::size_t>(threads, 1);
    ++layerSerial_;
}

// Gathers the fill, line and dots of each visible run into prepared_, then has them drawn in one
// call. prepared_ stays alive between paints, so its vectors can reuse their memory.
void HistoryPlot::PaintSeries(wxGraphicsContext& gc, const Mapping& mapping, const wxRect& clip) {
    EnsureTraces();
    const HistoryRecorder& recorder = panel_.Recorder();
    const std::vector<HistorySeries::SeriesEntry>& series = panel_.Series().Entries();
    const GameKind game = panel_.Game();
    const HistorySeries::GraphType type = panel_.GraphType();
    const DipScale dip = Dip();
    const bool dark = Theme::IsDark();
    // A run ends where the next begins, or at the last sample. With starts 0 and 5 and 8 samples,
    // the lengths are 5 and 3.
    auto runLength = [](const Trace& trace, std::size_t run) {
        const std::size_t end =
            run + 1 < trace.runStarts.size() ? trace.runStarts[run + 1] : trace.times.size();
        return end - trace.runStarts[run];
    };

    const bool markers = MarkersShown(recorder.Samples(), game, mapping.view, mapping.rect.width, dip);
    const std::size_t count = std::min(series.size(), traces_.size());
    prepared_.resize(count);
    for (std::size_t s = 0; s < count; ++s) {
        HistoryPaint::Series& out = prepared_[s];
        const wxColour colour = HistorySeries::SeriesColour(series[s].colourSlot % kColourSlots, dark);
        out.colour = HistoryPaint::Rgba{colour.Red(), colour.Green(), colour.Blue(), 255};
        // Counts the runs filled in this paint. Runs out of view are skipped, so it can fall
        // behind the run index.
        std::size_t used = 0;
        for (std::size_t run = 0; run < RunCount(traces_[s]); ++run) {
            const std::size_t length = runLength(traces_[s], run);
            if (!PrepareRun(traces_[s], run, mapping))
                continue;
            // Grow the vector before taking the reference below, since growing could move its
            // elements.
            if (used == out.runs.size())
                out.runs.emplace_back();
            HistoryPaint::Run& prepared = out.runs[used++];
            prepared.fill.clear();
            prepared.line.clear();
            prepared.dots.clear();
            // This is the length of the whole run, not of its visible part, so a line between two
            // samples off either side can still be drawn.
            if (length >= 2) {
                if (type == HistorySeries::GraphType::Area)
                    prepared.fill.assign(drawn_.begin(), drawn_.end());
                SimplifyPath(drawn_, kSimplifyTolerance, prepared.line);
            }
            // A run of one sample has no line, so it gets a dot even when markers are off;
            // otherwise it would not be seen.
            if (length == 1 || markers)
                prepared.dots.assign(mapped_.begin() + static_cast<std::ptrdiff_t>(mappedFirst_),
                                     mapped_.begin() + static_cast<std::ptrdiff_t>(mappedLast_));
        }
        // Drops runs left from an earlier paint: if the last one filled five and this one three,
        // two old ones would be drawn again.
        out.runs.resize(used);
    }

    HistoryPaint::Style style;
    style.lineWidth = dip.Real(3) * 0.5;
    style.stepped = type == HistorySeries::GraphType::Step;
    style.fillAlpha = dark ? 60 : 50;
    style.dotRadius = dip.Real(5) / 2;
    // Areas are filled down to zero, or to the nearest end of the range when zero lies outside it:
    // for a range of 0.2 to 0.8 the baseline sits at 0.2.
    style.baseline = mapping.Y(std::clamp(0.0, mapping.range.min, mapping.range.max));
    HistoryPaint::PaintSeries(gc, prepared_, style, clip, drawingThreads_);
}

// Marks the sample nearest to the pointer and lists its values in a box. The tools come from
// EnsureTools in PaintLayer: the layer key includes the dark flag, so a theme switch repaints the
// layer, and renews the tools, before the hover is drawn.
void HistoryPlot::PaintHover(wxGraphicsContext& gc, wxDC& dc, const Mapping& mapping) {
    if (view_.hoverX < 0)
        return;
    const HistoryRecorder& recorder = panel_.Recorder();
    const GameKind game = panel_.Game();
    const PlotRect& rect = mapping.rect;
    const DipScale dip = Dip();
    // Turns the pixel back into a time. With a view starting at 1000 and spanning 400, a plot from
    // x 50 and 200 wide, x 100 gives 1000 + 50 / 200 * 400 = 1100.
    const double hovered =
        mapping.view.start + (view_.hoverX - rect.left) / static_cast<double>(rect.width) * mapping.view.span;
    const HistorySample& sample = recorder.Samples()[NearestSample(recorder.Samples(), game, hovered)];
    const double x = mapping.X(SampleTime(sample, game));
    // The nearest sample can lie outside a zoomed view, and then no readout is drawn. Written as a
    // negated test, it also returns when x is not a number.
    if (!(x >= rect.left - 0.5 && x <= rect.left + rect.width + 0.5))
        return;

    const Theme::Palette& palette = Theme::CurrentPalette();
    gc.SetPen(tools_.hoverLine);
    const double pixel = std::floor(x) + 0.5;
    gc.StrokeLine(pixel, rect.top, pixel, rect.Bottom());

    struct Row {
        std::size_t slot;
        wxString name;
        wxString value;
    };
    std::vector<Row> rows;
    dc.SetFont(GetFont());
    const int nameLimit = std::max(dip(80), rect.width / 2);
    const double ringDiameter = dip.Real(5) + 2;
    for (const HistorySeries::SeriesEntry& entry : panel_.Series().Entries()) {
        const std::size_t slot = entry.colourSlot % tools_.solid.size();
        const double level = SeriesLevel(sample, entry);
        // A series without a usable level at this sample gets no dot, but keeps its row in the
        // box.
        if (Usable(level)) {
            gc.SetPen(tools_.hoverRing);
            gc.SetBrush(tools_.solid[slot]);
            gc.DrawEllipse(x - ringDiameter / 2, mapping.Y(level) - ringDiameter / 2, ringDiameter,
                           ringDiameter);
        }
        const wxString name = wxControl::Ellipsize(panel_.SeriesName(entry.isChemical, entry.index), dc,
                                                   wxELLIPSIZE_END, nameLimit);
        rows.push_back(Row{slot, name, FormatReadoutValue(level)});
    }

    const wxString header = HoverHeader(sample, game);
    int widestName = 0;
    int widestValue = 0;
    for (const Row& row : rows) {
        widestName = std::max(widestName, TextWidth(row.name));
        widestValue = std::max(widestValue, TextWidth(row.value));
    }
    const int h = TextHeight();
    // The box depends on the widest name and value, so all rows are collected and measured before
    // anything in it is drawn.
    const BoxSize box = HoverBoxSize(TextWidth(header), widestName, widestValue, rows.size(), h, dip);
    const wxPoint at = HoverBoxPosition(x, box, rect, dip);
    gc.SetPen(tools_.boxOutline);
    gc.SetBrush(tools_.boxFill);
    gc.DrawRoundedRectangle(at.x, at.y, box.width, box.height, dip(4));

    const int margin = dip(6);
    const int swatch = dip(8);
    const int gap = dip(8);
    const int rowHeight = dip(2) + h;
    gc.SetFont(GetFont(), AxisTextColour());
    gc.DrawText(header, at.x + margin, at.y + margin);
    gc.SetFont(GetFont(), palette.Colour(Theme::Role::Text));
    // Without a pen the swatches are plain filled squares with no outline.
    gc.SetPen(wxNullGraphicsPen);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The added 1 leaves room for the header. With the box at y 100, a margin of 6 and rows of
        // 16, the header is at 106 and the first row at 122.
        const int rowY = at.y + margin + static_cast<int>(i + 1) * rowHeight;
        gc.SetBrush(tools_.solid[rows[i].slot]);
        gc.DrawRectangle(at.x + margin, rowY + (h - swatch) / 2, swatch, swatch);
        gc.DrawText(rows[i].name, at.x + margin + swatch + gap, rowY);
        // Values are aligned to the right edge of the box, names to the left.
        gc.DrawText(rows[i].value, at.x + box.width - margin - TextWidth(rows[i].value), rowY);
    }
}

// The client size is part of the layer key, so the repaint builds a new bitmap.
void HistoryPlot::OnSize(wxSizeEvent& event) {
    Refresh(false);
    event.Skip();
}

// Horizontal scrolling pans; vertical scrolling zooms around the time under the pointer. With no
// plot area or no samples the event is dropped.
void HistoryPlot::OnWheel(wxMouseEvent& event) {
    const PlotRect rect = ComputePlotLayout();
    if (rect.Empty() || panel_.Recorder().Empty())
        return;
    if (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL)
        Pan(WheelPanFraction(event.GetWheelRotation(), event.GetWheelDelta()));
    else
        ZoomAt(WheelZoomFactor(event.GetWheelRotation(), event.GetWheelDelta()),
               AnchorAt(event.GetX(), rect));
}

void HistoryPlot::OnMagnify(wxMouseEvent& event) {
    const PlotRect rect = ComputePlotLayout();
    if (rect.Empty() || panel_.Recorder().Empty())
        return;
    const double magnification = event.GetMagnification();
    // A pinch of 0.25 gives 1 / 1.25 = 0.8 and zooms in; -0.2 gives 1.25 and zooms out. The limit
    // avoids dividing by zero or a negative number and keeps a single event's factor below about
    // 20.
    if (1 + magnification > 0.05)
        ZoomAt(1 / (1 + magnification), AnchorAt(event.GetX(), rect));
}

void HistoryPlot::OnLeftDown(wxMouseEvent& event) {
    // Takes the focus before any early return, so a click turns on the keys even when no drag can
    // start.
    SetFocus();
    const PlotRect rect = ComputePlotLayout();
    // Dragging needs a zoomed view, as the full range leaves nothing to pan to.
    if (!view_.zoomed || rect.Empty() || !rect.Contains(event.GetX(), event.GetY()) ||
        panel_.Recorder().Empty())
        return;
    view_.dragging = true;
    // The pointer position and view end at the start give DragTo a fixed origin for the whole
    // drag.
    view_.dragStartX = event.GetX();
    view_.dragStartEnd = EffectiveView(FullRange(panel_.Recorder().Samples(), panel_.Game()), view_).end;
    // The capture keeps motion events coming when the pointer leaves the window. Capturing twice
    // from one window is an error in wxWidgets, hence the test.
    if (!HasCapture())
        CaptureMouse();
    SetCursor(wxCursor(wxCURSOR_HAND));
}

void HistoryPlot::OnLeftUp(wxMouseEvent&) {
    // A button release can arrive without a drag, for instance after a click on an unzoomed plot.
    if (!view_.dragging)
        return;
    view_.dragging = false;
    if (HasCapture())
        ReleaseMouse();
    SetCursor(wxNullCursor);
}

void HistoryPlot::OnLeftDoubleClick(wxMouseEvent&) {
    ResetView();
}

void HistoryPlot::OnMotion(wxMouseEvent& event) {
    const PlotRect rect = ComputePlotLayout();
    if (rect.Empty() || panel_.Recorder().Empty())
        return;
    // While dragging, the hover position stays as it was; only the view moves.
    if (view_.dragging) {
        const bool wasZoomed = view_.zoomed;
        const bool repaint =
            DragTo(view_, panel_.Recorder().Samples(), panel_.Game(), event.GetX(), rect.width);
        AfterViewChange(repaint, wasZoomed);
        return;
    }
    // Any x outside the plot area becomes -1, which turns the readout off. The readout depends on
    // x alone, so purely vertical movement inside the plot causes no repaint.
    const int hover = rect.Contains(event.GetX(), event.GetY()) ? event.GetX() : -1;
    if (hover != view_.hoverX) {
        view_.hoverX = hover;
        Refresh(false);
    }
}

void HistoryPlot::OnLeave(wxMouseEvent&) {
    // A captured drag may leave the window and go on, so leaving is ignored until it ends.
    if (!view_.dragging && view_.hoverX >= 0) {
        view_.hoverX = -1;
        Refresh(false);
    }
}

void HistoryPlot::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // The capture is already gone here, so ReleaseMouse must not be called; just the drag ends.
    view_.dragging = false;
}

void HistoryPlot::OnContextMenu(wxContextMenuEvent&) {
    wxMenu menu;
    menu.Append(kResetZoomItem, "Reset zoom");
    menu.Enable(kResetZoomItem, view_.zoomed);
    // Waits until the menu closes and returns the chosen item's id, so no separate menu handler is
    // bound.
    if (GetPopupMenuSelectionFromUser(menu) == kResetZoomItem)
        ResetView();
}

// Tries key codes first, then typed characters, because plus and minus on the main keyboard arrive
// as characters. Keys used here are not skipped; the rest are, so other handling still gets them.
void HistoryPlot::OnKeyDown(wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
    case WXK_HOME:
        ResetView();
        return;
    case WXK_LEFT:
        Pan(-0.1);
        return;
    case WXK_RIGHT:
        Pan(0.1);
        return;
    case WXK_ADD:
    case WXK_NUMPAD_ADD:
        // 0.8 and 1.25 are reciprocals: a span of 1000 shrinks to 800 and grows back to 1000,
        // unless a limit of the view steps in.
        ZoomAt(0.8, 0.5);
        return;
    case WXK_SUBTRACT:
    case WXK_NUMPAD_SUBTRACT:
        ZoomAt(1.25, 0.5);
        return;
    default:
        break;
    }
    switch (event.GetUnicodeKey()) {
    case '+':
    // On many keyboards plus is the shifted equals key, so both zoom in without the need for
    // Shift.
    case '=':
        ZoomAt(0.8, 0.5);
        return;
    case '-':
        ZoomAt(1.25, 0.5);
        return;
    default:
        event.Skip();
    }
}
