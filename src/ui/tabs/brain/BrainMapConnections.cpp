// The brain map's connection lines in a paint pass: the lines near the repainted area in their draw
// order, ordinary lines under emphasised ones, each group over a halo in the background colour, self
// loops, arrowheads and labels, and the pieces of lines that end in a firing Creatures 1 or 2 neuron
// drawn again over its cell.
#include "ui/tabs/brain/BrainMap.h"

#include "engine/model/EngineSnapshot.h"
#include "ui/tabs/brain/BrainMapPaintPass.h"
#include "ui/tabs/brain/MapLines.h"
#include "ui/tabs/brain/MapPaintRules.h"
#include "ui/theme/Palette.h"

#include <wx/graphics.h>

#include <cmath>

namespace BrainView {

// Draws the map's connection lines by walking the pass's line indices once per layer: ordinary
// lines, then the halo and the strokes of highlighted ones, with a halo under the ordinary ones
// only in pass 1 outside emphasis mode. DrawLineGroup picks and routes each line, while SetLinePen
// and FlushBatch keep queued segments tied to the pen they were queued under. A neuron line goes
// to the canvas while that is open, otherwise into a batch or straight to the device context. Pass
// 0 draws whole lines and collects labels; pass 1 draws only the pieces over firing target cells.
// The caller must have set brain_ and filled lineIndices.
void BrainMap::DrawConnections(PaintPass& pass, int passNumber) {
    // geometry_ runs parallel to lines_ and shares its indices, so differing sizes mean it cannot
    // be indexed for these lines.
    if (lines_.empty() || geometry_.size() != lines_.size())
        return;
    pass.passNumber = passNumber;
    // Cell drawing between the passes changes the context's pen and brush, so the remembered pen
    // must not be reused.
    pass.penSet = false;
    pass.labels.clear();
    if (passNumber == 1)
        pass.placementByLobe = PlacementIndexByLobe(brain_->brain.lobes.size(), placements_);
    if (passNumber == 1 && !emphasisMode_) {
        DrawLineGroup(pass, false, true);
        FlushBatch(pass);
    }
    DrawLineGroup(pass, false, false);
    FlushBatch(pass);
    DrawLineGroup(pass, true, true);
    FlushBatch(pass);
    DrawLineGroup(pass, true, false);
    FlushBatch(pass);
    if (pass.labels.empty())
        return;
    // The canvas bitmap is opaque and would cover labels drawn before it. After this flush a
    // following pass 1 draws directly on the device context.
    FlushCanvas(pass);
    wxDC& dc = pass.dc;
    dc.SetFont(pass.smallFont);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(pass.background));
    dc.SetTextForeground(Theme::CurrentColour(Theme::Role::Text));
    for (const std::int32_t i : pass.labels) {
        const wxRect& box = geometry_[static_cast<std::size_t>(i)].labelRect;
        dc.DrawRectangle(box);
        dc.DrawText(lines_[static_cast<std::size_t>(i)].label, box.x + FromDIP(2), box.y);
    }
}

void BrainMap::FlushBatch(PaintPass& pass) {
    if (pass.batchStarts.empty())
        return;
    // All queued pairs are stroked with the pen now set, so this must run before any pen change.
    pass.graphics->StrokeLines(pass.batchStarts.size(), pass.batchStarts.data(), pass.batchEnds.data());
    pass.batchStarts.clear();
    pass.batchEnds.clear();
}

// Sets pen and brush only when the key differs from the last one. Halos use level -1 and ignore
// perceptionCopy, so dashed and solid lines of one width can share a halo pen.
void BrainMap::SetLinePen(PaintPass& pass, const BrainMapLine& line, const LineGeometry& entry,
                          bool highlighted, bool halo) {
    PaintPass::PenKey key;
    key.width = entry.width;
    key.negative = line.negative;
    key.perceptionCopy = halo ? false : line.perceptionCopy;
    key.level = halo ? -1 : LineDrawLevel(line, emphasisMode_);
    key.highlighted = highlighted;
    if (pass.penSet && key == pass.pen)
        return;
    FlushBatch(pass);
    pass.pen = key;
    pass.penSet = true;
    if (halo) {
        pass.penColour = pass.background;
        pass.penWidth = entry.width + FromDIP(3);
        pass.penDashed = false;
    } else {
        pass.penColour = LinePenColour(line, key.level, emphasisMode_, pass.background);
        pass.penWidth = entry.width;
        pass.penDashed = line.perceptionCopy;
    }
    pass.dc.SetPen(
        wxPen(pass.penColour, pass.penWidth, pass.penDashed ? wxPENSTYLE_SHORT_DASH : wxPENSTYLE_SOLID));
    // The brush matches the pen because it fills the arrowheads.
    pass.dc.SetBrush(wxBrush(pass.penColour));
}

void BrainMap::DrawLineGroup(PaintPass& pass, bool highlighted, bool halo) {
    wxDC& dc = pass.dc;
    const auto& lobes = brain_->brain.lobes;
    for (const std::int32_t i : pass.lineIndices) {
        const BrainMapLine& line = lines_[static_cast<std::size_t>(i)];
        const LineGeometry& entry = geometry_[static_cast<std::size_t>(i)];
        if (line.highlighted != highlighted || !entry.valid)
            continue;
        wxPoint2DDouble start(entry.start.x, entry.start.y);
        if (pass.passNumber == 1) {
            // Only the piece inside a firing target's cell, drawn again over that cell.
            if (line.lobeLevel || entry.selfLoop || line.targetLobe < 0 ||
                static_cast<std::size_t>(line.targetLobe) >= lobes.size() ||
                pass.placementByLobe[static_cast<std::size_t>(line.targetLobe)] < 0)
                continue;
            const BrainLobe& target = lobes[static_cast<std::size_t>(line.targetLobe)];
            if (line.targetNeuron < 0 || static_cast<std::size_t>(line.targetNeuron) >= target.neurons.size())
                continue;
            const BrainNeuron& neuron = target.neurons[static_cast<std::size_t>(line.targetNeuron)];
            // A missing or zero output means the cell was not repainted in pass 1. Lines of no
            // length are skipped too, so FiringPieceStart gets two distinct points.
            if (!neuron.output || *neuron.output == 0 || entry.start == entry.end)
                continue;
            const LobePlacement& placement = placements_[static_cast<std::size_t>(
                pass.placementByLobe[static_cast<std::size_t>(line.targetLobe)])];
            start = FiringPieceStart(entry.start, entry.end, placement.cell / 2.0);
        } else if (!halo && !entry.labelRect.IsEmpty() && (highlighted || !emphasisMode_) &&
                   entry.labelRect.Intersects(pass.update)) {
            // Queued before the bounds test, so a label that reaches the area is drawn even when
            // its line does not. The halo walk is left out, which keeps a label from being queued
            // twice.
            pass.labels.push_back(i);
        }
        if (!entry.bounds.Intersects(pass.update))
            continue;
        SetLinePen(pass, line, entry, highlighted, halo);
        if (entry.selfLoop) {
            // Loops go straight to the device context, so everything queued earlier must land
            // first to stay beneath them.
            FlushCanvas(pass);
            FlushBatch(pass);
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawEllipse(entry.loopRect);
            // The transparent brush replaced the one SetLinePen set; without this reset the next
            // line with an equal key would fill its arrowhead with nothing.
            pass.penSet = false;
            continue;
        }
        if (pass.canvasOpen && !line.lobeLevel) {
            canvas_.DrawLine(start.m_x, start.m_y, entry.end.x, entry.end.y, pass.penWidth, pass.penColour,
                             pass.penDashed);
            continue;
        }
        // The first line the canvas cannot take closes it for the rest of the pass, which keeps
        // the draw order intact.
        FlushCanvas(pass);
        if (drawing_ == LineDrawing::Batched && pass.graphics != nullptr && !line.lobeLevel) {
            pass.batchStarts.push_back(start);
            pass.batchEnds.emplace_back(entry.end.x, entry.end.y);
            continue;
        }
        // Segments queued under the same pen come earlier in the order and must be stroked before
        // this one.
        FlushBatch(pass);
        dc.DrawLine(static_cast<int>(std::lround(start.m_x)), static_cast<int>(std::lround(start.m_y)),
                    entry.end.x, entry.end.y);
        if (!halo && entry.hasArrow) {
            const wxPoint arrow[] = {entry.arrowTip, entry.arrowLeft, entry.arrowRight};
            dc.DrawPolygon(3, arrow, 0, 0, wxODDEVEN_RULE);
        }
    }
}

} // namespace BrainView
