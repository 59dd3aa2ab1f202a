/*
 * Draws a legend and keeps the control's minimum height in step with its width and content. The
 * setters and the size handler go through Relayout, which asks Measure for the height, and OnPaint
 * asks Measure again for the pieces to draw. No layout is stored, so each paint uses the font and
 * theme colours of that moment.
 */
#include "ui/tabs/brain/Legend.h"

#include "ui/tabs/brain/MapColours.h"
#include "ui/theme/Palette.h"
#include "ui/widgets/WindowTextMeasure.h"

#include <wx/dcbuffer.h>
#include <wx/sizer.h>

namespace BrainView {

Legend::Legend(wxWindow* parent, LegendPart part)
    : wxControl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, wxDefaultValidator,
                part == LegendPart::Keys ? "Brain legend keys" : "Brain legend"),
      part_(part) {
    // wxAutoBufferedPaintDC needs this style; with it the system no longer erases the background,
    // so OnPaint has to fill the whole area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize(wxSize(0, 0));
    Bind(wxEVT_PAINT, &Legend::OnPaint, this);
    Bind(wxEVT_SIZE, &Legend::OnSize, this);
}

void Legend::SetState(bool shown, bool classic, const wxString& hint) {
    if (shown == state_.shown && classic == state_.classic && hint == state_.hint)
        return;
    state_.shown = shown;
    state_.classic = classic;
    state_.hint = hint;
    Relayout();
    Refresh();
}

void Legend::SetLineLabels(const wxString& first, const wxString& second, const wxString& third) {
    const std::array<wxString, 3> labels{first, second, third};
    if (labels == state_.lineLabels)
        return;
    state_.lineLabels = labels;
    Relayout();
    Refresh();
}

LegendLayout Legend::Measure(int width) const {
    LegendMetrics metrics;
    metrics.charHeight = GetCharHeight();
    metrics.dip2 = FromDIP(2);
    metrics.dip4 = FromDIP(4);
    metrics.dip5 = FromDIP(5);
    metrics.dip6 = FromDIP(6);
    metrics.dip16 = FromDIP(16);
    metrics.dip60 = FromDIP(60);
    metrics.dip180 = FromDIP(180);
    // Measure is const but the text measure wants a non-const window, hence the cast.
    const InspectorUi::WindowTextMeasure measure(const_cast<Legend*>(this));
    return LayOutLegend(part_, state_, width, metrics, measure);
}

void Legend::Relayout() {
    ++relayouts_;
    const int height = Measure(GetClientSize().GetWidth()).height;
    // Laying out the parent may resize this control and lead back here through OnSize. Acting only
    // on a changed height ends that loop. The minimum width stays 0 so that the legend never holds
    // the parent wide.
    if (height != GetMinSize().GetHeight()) {
        SetMinSize(wxSize(0, height));
        if (wxWindow* parent = GetParent(); parent != nullptr && parent->GetSizer() != nullptr)
            parent->Layout();
    }
}

bool Legend::InformFirstDirection(int direction, int size, int availableOtherDir) {
    // wxWidgets 3.2 asks the window itself for the height at a width through this call (3.3 has
    // GetMinSizeFromKnownDirection instead).
    const auto* box = dynamic_cast<const wxBoxSizer*>(GetContainingSizer());
    // The offered size is a width only when the direction is horizontal. A size of 0 is left to
    // the base class, since LayOutLegend would read it as unlimited and give the height of
    // unwrapped text.
    if (direction == wxHORIZONTAL && size > 0 && box != nullptr && box->GetOrientation() == wxVERTICAL) {
        SetMinSize(wxSize(0, Measure(size).height));
        return true;
    }
    return wxControl::InformFirstDirection(direction, size, availableOtherDir);
}

void Legend::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(Theme::CurrentColour(Theme::Role::WindowBackground)));
    dc.Clear();
    const LegendLayout layout = Measure(GetClientSize().GetWidth());
    // Only a hidden legend has height 0. The background is already cleared by now, so earlier
    // content disappears.
    if (layout.height == 0)
        return;
    dc.SetFont(GetFont());
    dc.SetTextForeground(Theme::CurrentColour(Theme::Role::Text));
    for (const LegendBarPiece& piece : layout.bar) {
        if (piece.solid) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(piece.from));
            dc.DrawRectangle(piece.rect);
        } else {
            dc.GradientFillLinear(piece.rect, piece.from, piece.to, wxRIGHT);
        }
    }
    const wxColour neutral = NeutralFill();
    for (const LegendSwatch& swatch : layout.swatches) {
        dc.SetPen(wxPen(swatch.outline, FromDIP(2), wxPENSTYLE_SOLID));
        dc.SetBrush(wxBrush(neutral));
        dc.DrawRectangle(swatch.square);
    }
    for (const LegendLineSample& sample : layout.samples) {
        dc.SetPen(wxPen(sample.colour, FromDIP(2), sample.dashed ? wxPENSTYLE_SHORT_DASH : wxPENSTYLE_SOLID));
        dc.DrawLine(sample.from, sample.to);
    }
    for (const LegendText& text : layout.texts)
        dc.DrawText(text.text, text.at);
}

// A new width can move or wrap items, so the whole control is repainted and not just the newly
// exposed strip. Skip lets the default size handling run as well.
void Legend::OnSize(wxSizeEvent& event) {
    Relayout();
    Refresh();
    event.Skip();
}

wxVisualAttributes Legend::GetDefaultAttributes() const {
    return look_.Get([this] { return wxControl::GetDefaultAttributes(); });
}

} // namespace BrainView
