// The brain map's paint pass: background, neuron cells, cell texts, lobe frames and titles, the winner,
// hover and selection marks, and the message box. Lines are BrainMapConnections.cpp.
#include "ui/tabs/brain/BrainMap.h"

#include "engine/model/EngineSnapshot.h"
#include "ui/tabs/brain/BrainMapPaintPass.h"
#include "ui/tabs/brain/LineBucketGrid.h"
#include "ui/tabs/brain/MapColours.h"
#include "ui/tabs/brain/MapFont.h"
#include "ui/tabs/brain/MapModel.h"
#include "ui/tabs/brain/MapPaintRules.h"
#include "ui/tabs/brain/MapTextCache.h"
#include "ui/theme/Palette.h"

#include <wx/dcbuffer.h>
#include <wx/graphics.h>
#include <wx/textwrapper.h>

#include <algorithm>

namespace BrainView {

namespace {

// Measures with the paint pass's device context, which holds the small font.
class DcMeasure : public MapMeasure {
public:
    // Window and context are borrowed and must outlive this object. Sizes follow whichever font
    // the context holds at the time of the call, so the small font has to be selected first.
    DcMeasure(const wxWindow* window, wxDC& dc) : window_(window), dc_(dc) {}
    int FromDIP(int value) const override { return window_->FromDIP(value); }
    wxSize SmallTextExtent(const wxString& text) const override { return dc_.GetTextExtent(text); }
    int SmallCharHeight() const override { return dc_.GetCharHeight(); }
    bool SmallPartialExtents(const wxString& text, std::vector<int>& widths) const override {
        wxArrayInt extents;
        // On failure widths is left as it was.
        if (!dc_.GetPartialTextExtents(text, extents))
            return false;
        widths.assign(extents.begin(), extents.end());
        return true;
    }

private:
    const wxWindow* window_;
    wxDC& dc_;
};

// The message wrapped to a width by the toolkit's wrapper, lines joined by line breaks.
wxString Wrapped(wxWindow* window, const wxString& text, int width) {
    class Lines : public wxTextWrapper {
    public:
        wxString text;

    protected:
        void OnOutputLine(const wxString& line) override {
            // The break goes before a line rather than after it, so the result has no trailing
            // break to add height to the message box.
            if (!text.empty())
                text += '\n';
            text += line;
        }
    };
    Lines lines;
    // The wrapper measures with the window's own font, which is why DrawMessage selects GetFont()
    // before it measures and draws the result.
    lines.Wrap(window, text, width);
    return lines.text;
}

wxColour ClampedLobeColour(const BrainLobe& lobe) {
    // Clamped before narrowing, because a plain cast would wrap: 300 becomes 255 here instead of
    // 44, and -5 becomes 0.
    auto channel = [](std::int32_t v) { return static_cast<unsigned char>(std::clamp(v, 0, 255)); };
    return wxColour(channel(lobe.red), channel(lobe.green), channel(lobe.blue));
}

} // namespace

void BrainMap::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    // Shifts the context's origin by the scroll position, so all drawing after it uses logical
    // coordinates.
    DoPrepareDC(dc);
    wxRect update = GetUpdateRegion().GetBox();
    // With an empty update box the whole client area is painted.
    if (update.width <= 0 || update.height <= 0)
        update = wxRect(wxPoint(0, 0), GetClientSize());
    // The update region is in window coordinates, but placements and line bounds are logical. With
    // the view scrolled down by 100 pixels, a box at y 20 becomes y 120.
    update.SetPosition(CalcUnscrolledPosition(update.GetPosition()));
    PaintArea(dc, update);
}

// Paints from back to front: cells, lines, then for classic brains the firing cells and their line
// pieces again, followed by texts, frames, hover, selection and message. Cells and neuron lines
// may go through the canvas, which has to reach the context before anything is drawn there
// directly.
void BrainMap::PaintArea(wxDC& dc, const wxRect& update) {
    // A paint event's context is clipped to the update region already; any other caller's is clipped
    // here, so that only the area asked for changes.
    wxDCClipper clip(dc, update);
    PaintPass pass(dc);
    pass.update = update;
    pass.background = Theme::CurrentColour(Theme::Role::WindowBackground);
    // This is null for a context without a graphics backend; line batching and cell texts then
    // fall back to the device context.
    pass.graphics = dc.GetGraphicsContext();
    dc.SetBackground(wxBrush(pass.background));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.Clear();
    dc.SetTextForeground(Theme::CurrentColour(Theme::Role::Text));
    if (brain_ == nullptr || brain_->brain.lobes.empty()) {
        dc.DrawText("No brain data", FromDIP(10), FromDIP(10));
        DrawMessage(dc);
        return;
    }
    pass.classic = ClassicValues(*brain_);
    pass.smallFont = SmallFont(this);
    dc.SetFont(pass.smallFont);
    // When the sizes differ, lineIndices stays empty and DrawConnections returns early as well.
    if (!lines_.empty() && geometry_.size() == lines_.size()) {
        pass.lineIndices = LinesNear(buckets_, lines_.size(), update);
        if (drawing_ == LineDrawing::Canvas) {
            // The canvas opens only if a line it can take touches the area. Self loops and
            // lobe-level lines do not count, since they are drawn on the device context in any
            // case.
            pass.canvasOpen =
                std::any_of(pass.lineIndices.begin(), pass.lineIndices.end(), [&](std::int32_t i) {
                    const LineGeometry& entry = geometry_[static_cast<std::size_t>(i)];
                    return entry.valid && !entry.selfLoop && !lines_[static_cast<std::size_t>(i)].lobeLevel &&
                           entry.bounds.Intersects(update);
                });
        }
    }
    // Outside the cells and lines there is only background, which Clear has drawn.
    const wxRect canvasArea = update.Intersect(contentBounds_);
    if (canvasArea.IsEmpty())
        pass.canvasOpen = false;
    // Must come before DrawCells, which fills its squares into the canvas while it is open.
    if (pass.canvasOpen)
        canvas_.Reset(canvasArea, pass.background);

    DrawCells(pass, 0);
    DrawConnections(pass, 0);
    // Lines of pass 0 run over the cells. Pass 1 repaints the firing cells on top of them, then
    // draws again the end pieces of the lines that lead into those cells.
    if (pass.classic && !lines_.empty()) {
        DrawCells(pass, 1);
        DrawConnections(pass, 1);
    }
    // Does nothing if a label, self loop or lobe-level line has already closed the canvas.
    FlushCanvas(pass);
    DrawCellTexts(pass);
    DrawLobeFrames(pass);

    // The hovered neuron is checked against the current brain before its cell is looked up, and a
    // lobe without a placement gets no mark.
    if (hover_ && SelectionFits(brain_.get(), *hover_)) {
        if (const LobePlacement* placement = PlacementOf(hover_->lobe)) {
            const int w = FromDIP(1);
            dc.SetPen(wxPen(Theme::CurrentColour(Theme::Role::Text), w, wxPENSTYLE_SOLID));
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            // At 100% scale w is 1, so the rectangle grows by 1 pixel and runs just outside the
            // cell.
            dc.DrawRectangle(placement->CellRect(hover_->neuron).Inflate(w / 2 + 1));
        }
    }
    if (selection_ && SelectionFits(brain_.get(), *selection_)) {
        if (const LobePlacement* placement = PlacementOf(selection_->lobe)) {
            // The thicker mark shows keyboard focus, which is why OnFocus repaints.
            const int t = HasFocus() ? FromDIP(3) : FromDIP(2);
            // At 100% scale both thicknesses inflate the cell by 2 pixels: 3 / 2 + 1 and 2 / 2 + 1
            // in whole numbers.
            DrawCellMark(dc, placement->CellRect(selection_->neuron).Inflate(t / 2 + 1),
                         Theme::CurrentColour(Theme::Role::Accent), t);
        }
    }
    DrawMessage(dc);
}

// Puts the canvas on the device context once and switches the rest of the pass to direct drawing.
// Later calls return at once, so callers may call it before any direct drawing without checking.
void BrainMap::FlushCanvas(PaintPass& pass) {
    if (!pass.canvasOpen)
        return;
    pass.canvasOpen = false;
    // Two bitmaps, so that full repaints and small hover repaints in turn each keep theirs.
    const wxSize size = canvas_.Area().GetSize();
    // A bitmap of exactly the canvas size is reused; if both match, the second is taken.
    int slot = -1;
    for (int i = 0; i < 2; ++i) {
        if (canvasBitmaps_[i].IsOk() && canvasBitmaps_[i].GetSize() == size)
            slot = i;
    }
    if (slot < 0) {
        // With no match the slots are replaced in turn: after slot 0 is overwritten, the next miss
        // takes slot 1.
        slot = nextCanvasBitmap_;
        nextCanvasBitmap_ = 1 - slot;
    }
    wxBitmap& bitmap = canvasBitmaps_[static_cast<std::size_t>(slot)];
    canvas_.CopyTo(bitmap);
    // Drawn without a mask, so it covers its whole area, including anything put on the context
    // earlier.
    pass.dc.DrawBitmap(bitmap, canvas_.Area().GetTopLeft(), false);
}

// Fills the visible neuron squares, all of them in pass 0 and only the firing ones in pass 1.
// Drawing goes to the canvas while it is open, otherwise to the device context.
void BrainMap::DrawCells(PaintPass& pass, int passNumber) {
    wxDC& dc = pass.dc;
    dc.SetPen(*wxTRANSPARENT_PEN);
    wxColour previous;
    bool brushSet = false;
    const auto& lobes = brain_->brain.lobes;
    for (const LobePlacement& placement : placements_) {
        // A placement whose lobe is not in the current brain is skipped, as its index would run
        // past the list.
        if (placement.lobe < 0 || static_cast<std::size_t>(placement.lobe) >= lobes.size())
            continue;
        const BrainLobe& lobe = lobes[static_cast<std::size_t>(placement.lobe)];
        const CellRange range = VisibleCells(placement, pass.update);
        if (!range.any)
            continue;
        // Classic values are coloured against a fixed 255, others against their lobe's maximum.
        // That maximum comes from lobeMaxima_ and is worked out on the spot only when the list is
        // too short for this lobe.
        const float scale = pass.classic ? 255.0f
                            : static_cast<std::size_t>(placement.lobe) < lobeMaxima_.size()
                                ? lobeMaxima_[static_cast<std::size_t>(placement.lobe)]
                                : LobeMaximum(lobe, metric);
        const int side = DrawnCellSide(placement.cell, *measure_);
        ForEachVisibleCell(placement, range, lobe.neurons.size(), [&](std::int32_t n) {
            const BrainNeuron& neuron = lobe.neurons[static_cast<std::size_t>(n)];
            // The same firing test as in DrawLineGroup. The two must agree, or a repainted cell
            // would hide the ends of its lines, or pieces would be drawn over cells that were not
            // repainted.
            if (passNumber == 1 && !(neuron.output && *neuron.output != 0))
                return;
            const wxColour colour = NeuronValueColour(MetricValue(neuron, metric), scale, pass.classic);
            const wxRect square = placement.CellRect(n);
            if (pass.canvasOpen) {
                canvas_.FillRect(wxRect(square.x, square.y, side, side), colour);
                return;
            }
            // Neighbouring cells often share a colour, so the brush is replaced only on a change.
            // brushSet covers the first cell, when previous holds no colour yet.
            if (!brushSet || colour != previous) {
                dc.SetBrush(wxBrush(colour));
                previous = colour;
                brushSet = true;
            }
            dc.DrawRectangle(square.x, square.y, side, side);
        });
    }
}

// Writes each visible cell's name and value straight on the device or graphics context, so the
// canvas must have been flushed. Texts are first collected in two groups by colour and then drawn
// group by group.
void BrainMap::DrawCellTexts(PaintPass& pass) {
    wxDC& dc = pass.dc;
    dc.SetFont(pass.smallFont);
    // The sample has a capital and a descender, so the height suits both; it also sets the
    // distance from the name to the value below.
    const int lineHeight = dc.GetTextExtent("Xg").y;
    if (!CellTextsShown(cellSize_, lineHeight, *measure_))
        return;
    const DcMeasure dcMeasure(this, dc);
    // dcMeasure lives only until this method returns, so each paint has to call Use again before
    // sizes are asked of the cache.
    cellTexts_->Use(dcMeasure, pass.smallFont.GetNativeFontInfoDesc());
    const MapMeasure& measure = *cellTexts_;
    const int pad = FromDIP(2);
    // A cell's text takes the theme's text colour or its background colour, whichever reads better
    // on the cell; drawn colour by colour, the context changes its text colour twice, not per cell.
    const wxColour textColour = Theme::CurrentColour(Theme::Role::Text);
    struct Placed {
        wxPoint at;
        wxString text;
    };
    std::vector<Placed> onText;
    std::vector<Placed> onBackground;
    const auto& lobes = brain_->brain.lobes;
    for (const LobePlacement& placement : placements_) {
        if (placement.lobe < 0 || static_cast<std::size_t>(placement.lobe) >= lobes.size())
            continue;
        const BrainLobe& lobe = lobes[static_cast<std::size_t>(placement.lobe)];
        const CellRange range = VisibleCells(placement, pass.update);
        // Must match the scale in DrawCells, because the text colour is chosen from the colour the
        // cell was filled with.
        const float scale = pass.classic ? 255.0f
                            : static_cast<std::size_t>(placement.lobe) < lobeMaxima_.size()
                                ? lobeMaxima_[static_cast<std::size_t>(placement.lobe)]
                                : LobeMaximum(lobe, metric);
        // Padding is taken off both sides: a drawn side of 40 with a pad of 2 leaves 36 pixels for
        // text.
        const int available = DrawnCellSide(placement.cell, *measure_) - 2 * pad;
        ForEachVisibleCell(placement, range, lobe.neurons.size(), [&](std::int32_t n) {
            const BrainNeuron& neuron = lobe.neurons[static_cast<std::size_t>(n)];
            const float value = MetricValue(neuron, metric);
            const wxColour colour = NeuronValueColour(value, scale, pass.classic);
            std::vector<Placed>& group = CellTextColour(colour) == textColour ? onText : onBackground;
            const wxRect square = placement.CellRect(n);
            wxString label = CellLabelText(NeuronEntryName(lobe, n), available, measure);
            // A label that comes back empty is not queued, but the value keeps its place on the
            // second line.
            if (!label.empty())
                group.push_back({wxPoint(square.x + pad, square.y + pad), std::move(label)});
            wxString valueText = CellValueText(value, pass.classic, available, measure);
            // With a pad of 2 and a line height of 12 the value starts 14 pixels below the top of
            // the cell.
            if (!valueText.empty())
                group.push_back({wxPoint(square.x + pad, square.y + pad + lineHeight), std::move(valueText)});
        });
    }
    // Through the graphics context where there is one: the device context would measure every text
    // once more only to extend its bounding box, which nothing here reads.
    wxGraphicsContext* graphics = pass.graphics;
    for (const auto& [group, colour] :
         {std::pair{&onText, textColour},
          std::pair{&onBackground, Theme::CurrentColour(Theme::Role::WindowBackground)}}) {
        if (group->empty())
            continue;
        if (graphics != nullptr) {
            graphics->SetFont(pass.smallFont, colour);
            for (const Placed& placed : *group)
                graphics->DrawText(placed.text, placed.at.x, placed.at.y);
        } else {
            dc.SetTextForeground(colour);
            for (const Placed& placed : *group)
                dc.DrawText(placed.text, placed.at);
        }
    }
    // The device context's own font and colour again, for what it draws next.
    dc.SetFont(pass.smallFont);
}

// Draws each lobe's frame, title and winner mark directly on the device context. The title goes
// into its own rectangle where there is one, otherwise into a corner of the grid, and the order of
// title and mark differs between the two cases.
void BrainMap::DrawLobeFrames(PaintPass& pass) {
    wxDC& dc = pass.dc;
    const auto& lobes = brain_->brain.lobes;
    const wxBrush backgroundBrush(pass.background);
    const wxColour text = Theme::CurrentColour(Theme::Role::Text);
    for (const LobePlacement& placement : placements_) {
        if (placement.lobe < 0 || static_cast<std::size_t>(placement.lobe) >= lobes.size())
            continue;
        const wxRect& grid = placement.grid;
        // The grid is widened for this test because the frame and a winner mark on an edge cell
        // reach past it; a repaint just outside the grid must restore them.
        if (!wxRect(grid).Inflate(FromDIP(6)).Intersects(pass.update) &&
            !placement.title.Intersects(pass.update))
            continue;
        const BrainLobe& lobe = lobes[static_cast<std::size_t>(placement.lobe)];
        const wxColour frame = lobe.hasColour ? ReadableColour(ClampedLobeColour(lobe))
                                              : Theme::CurrentColour(Theme::Role::Lines);
        dc.SetPen(wxPen(frame, FromDIP(1), wxPENSTYLE_SOLID));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        // One pixel larger than the grid, so the frame does not cover the outer cells.
        dc.DrawRectangle(wxRect(grid).Inflate(1));
        const wxString title = BrainView::LobeTitle(*brain_, placement.lobe);
        dc.SetFont(pass.smallFont);
        // A negative winner, or one past the neuron list, gets no mark.
        const bool hasWinner =
            lobe.winner >= 0 && static_cast<std::size_t>(lobe.winner) < lobe.neurons.size();
        const int markWidth = FromDIP(2);
        // Without nativePlacement_ this branch is taken even for an empty title rectangle, so the
        // title is never moved into the grid there.
        if ((placement.title.width > 0 && placement.title.height > 0) || !nativePlacement_) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(backgroundBrush);
            dc.DrawRectangle(placement.title);
            dc.SetTextForeground(text);
            dc.DrawText(title, placement.title.x + FromDIP(2), placement.title.y);
            if (hasWinner)
                DrawCellMark(dc, placement.CellRect(lobe.winner), Theme::CurrentColour(Theme::Role::Warning),
                             markWidth);
            continue;
        }
        // No free spot beside the grid: the title sits inside a top corner of it, cut at its width, on
        // the side the winner's mark leaves free, and is drawn after the mark so that it stays legible.
        if (hasWinner)
            DrawCellMark(dc, placement.CellRect(lobe.winner), Theme::CurrentColour(Theme::Role::Warning),
                         markWidth);
        // The bounds of the mark, not just of the cell, are passed on so that the title box can
        // avoid the whole mark.
        const std::optional<wxRect> winnerMark =
            hasWinner ? std::optional<wxRect>(
                            BrainView::CellMarkBounds(placement.CellRect(lobe.winner), markWidth, *measure_))
                      : std::nullopt;
        const wxSize extent = dc.GetTextExtent(title);
        const wxRect box = BrainView::InGridTitleBox(grid, extent, winnerMark, *measure_);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(backgroundBrush);
        dc.DrawRectangle(box);
        // Cuts a title wider than its box. The clip ends with this loop step, so it does not
        // affect the next lobe.
        wxDCClipper clip(dc, box);
        dc.SetTextForeground(text);
        dc.DrawText(title, BrainView::InGridTitleTextX(box, extent.x, *measure_), box.y);
    }
}

// Draws a rectangle outline over a wider one in the background colour, so the mark stands out from
// cells of any colour. With halo and width both 2, the outer rectangle is 2 pixels larger on each
// side and has a pen of 3.
void BrainMap::DrawCellMark(wxDC& dc, const wxRect& rect, const wxColour& colour, int width) {
    const int halo = FromDIP(2);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(Theme::CurrentColour(Theme::Role::WindowBackground), halo + 1, wxPENSTYLE_SOLID));
    dc.DrawRectangle(wxRect(rect).Inflate((halo + width) / 2));
    dc.SetPen(wxPen(ReadableColour(colour), width, wxPENSTYLE_SOLID));
    dc.DrawRectangle(rect);
}

// Draws the message box at the lower left of the visible window, whatever the scroll position. It
// takes only the context because it is also used when there is no brain to paint.
void BrainMap::DrawMessage(wxDC& dc) {
    if (message_.empty())
        return;
    const int margin = FromDIP(6);
    const int hpad = FromDIP(8);
    const int vpad = FromDIP(4);
    const wxSize client = GetClientSize();
    dc.SetFont(GetFont());
    // At 100% scale a client width of 300 leaves 272 for text: 16 go to padding and 12 to margins.
    // The lower limit keeps the width positive in a very narrow window.
    const int wrapWidth = std::max(FromDIP(40), client.x - 2 * hpad - 2 * margin);
    const wxString wrapped = Wrapped(this, message_, wrapWidth);
    const wxSize text = dc.GetMultiLineTextExtent(wrapped);
    // Built upwards from the bottom edge: with a client height of 200 and text 15 high, the box
    // starts at 171, is 23 high and ends 6 pixels above the edge.
    wxRect box(margin, client.y - margin - 2 * vpad - text.y, 2 * hpad + text.x, text.y + 2 * vpad);
    // The context is shifted by the scroll position, so the window position must be made logical
    // or the box would scroll away with the map.
    box.SetPosition(CalcUnscrolledPosition(box.GetPosition()));
    dc.SetPen(wxPen(Theme::CurrentColour(Theme::Role::Lines), FromDIP(1), wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(Theme::CurrentColour(Theme::Role::WindowBackground)));
    dc.DrawRectangle(box);
    dc.SetTextForeground(Theme::CurrentColour(Theme::Role::Text));
    // Deflating by the same padding gives back exactly the measured text size; -1 means that no
    // character is underlined as an accelerator.
    dc.DrawLabel(wrapped, wxNullBitmap, wxRect(box).Deflate(hpad, vpad), wxALIGN_LEFT | wxALIGN_TOP, -1);
}

} // namespace BrainView
