#include "ui/widgets/FactText.h"

#include "ui/theme/Palette.h"
#include "ui/widgets/PinnedFont.h"
#include "ui/widgets/WindowTextMeasure.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>

namespace InspectorUi {

FactText::FactText(wxWindow* parent, std::vector<Fact> facts)
    : wxControl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE), facts_(std::move(facts)) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    InspectorUi::PinDefaultFont(*this);
    SetMinSize(wxSize(0, GetCharHeight()));
    Bind(wxEVT_PAINT, &FactText::OnPaint, this);
    Bind(wxEVT_SIZE, &FactText::OnSize, this);
    Relayout();
}

FactText::~FactText() = default;

wxString FactText::GetLabel() const {
    return FactsLabel(facts_);
}

void FactText::SetFacts(std::vector<Fact> facts) {
    if (facts == facts_)
        return;
    facts_ = std::move(facts);
    laidOut_ = {};
    Relayout();
}

void FactText::SetText(const wxString& text) {
    std::vector<Fact> facts;
    if (!text.empty())
        facts.push_back({wxString(), text});
    SetFacts(std::move(facts));
}

void FactText::Relayout() {
    ++relayouts_;
    SetToolTip(FactsTooltip(facts_));
    UpdateHeight();
    Refresh();
}

int FactText::LayoutFacts(wxDC* dc, int width) {
    if (laidOut_.width != width) {
        WindowTextMeasure measure(this);
        FactMetrics metrics;
        metrics.lineHeight = GetCharHeight();
        metrics.gap = FromDIP(18);
        metrics.spaceWidth = GetTextExtent(" ").GetWidth();
        metrics.minValueWidth = FromDIP(40);
        metrics.bottomMargin = FromDIP(2);
        laidOut_.pieces.clear();
        laidOut_.height = InspectorUi::LayoutFacts(facts_, width, metrics, measure, &laidOut_.pieces);
        laidOut_.width = width;
    }
    if (dc == nullptr)
        return laidOut_.height;
    dc->SetFont(GetFont());
    const wxColour labelColour = Theme::CurrentColour(Theme::Role::MutedText);
    const wxColour valueColour = GetForegroundColour();
    for (const FactPiece& piece : laidOut_.pieces) {
        dc->SetTextForeground(piece.isLabel ? labelColour : valueColour);
        dc->DrawText(piece.text, piece.x, piece.y);
    }
    return laidOut_.height;
}

bool FactText::SetFont(const wxFont& font) {
    laidOut_ = {};
    return wxControl::SetFont(font);
}

int FactText::NeededHeight(int width) {
    return LayoutFacts(nullptr, width);
}

void FactText::UpdateHeight() {
    const int height = NeededHeight(GetClientSize().GetWidth());
    if (height != GetMinSize().GetHeight()) {
        SetMinSize(wxSize(0, height));
        if (wxWindow* parent = GetParent(); parent != nullptr && parent->GetSizer() != nullptr)
            parent->Layout();
    }
}

bool FactText::InformFirstDirection(int direction, int size, int availableOtherDir) {
    const auto* box = dynamic_cast<const wxBoxSizer*>(GetContainingSizer());
    if (direction == wxHORIZONTAL && size > 0 && box != nullptr && box->GetOrientation() == wxVERTICAL) {
        SetMinSize(wxSize(0, NeededHeight(size)));
        return true;
    }
    return wxControl::InformFirstDirection(direction, size, availableOtherDir);
}

void FactText::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    LayoutFacts(&dc, GetClientSize().GetWidth());
}

void FactText::OnSize(wxSizeEvent& event) {
    UpdateHeight();
    Refresh();
    event.Skip();
}

} // namespace InspectorUi
