#include "ui/tabs/overview/DriveRow.h"

#include "ui/theme/Palette.h"
#include "ui/widgets/PinnedFont.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>

#include <algorithm>

namespace Overview {
namespace {

constexpr int kMinimumWidth = 300;
constexpr int kExtraHeight = 8;

} // namespace

DriveRow::DriveRow(wxWindow* parent)
    : wxControl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, wxDefaultValidator,
                "control") {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    InspectorUi::PinDefaultFont(*this);
    SetMinSize(wxSize(FromDIP(kMinimumWidth), GetCharHeight() + FromDIP(kExtraHeight)));
    Bind(wxEVT_PAINT, &DriveRow::OnPaint, this);
}

bool DriveRow::SetContent(const wxString& newName, float newLevel, const wxString& newValueText,
                          const std::vector<float>& newHistory) {
    if (name == newName && level == newLevel && valueText == newValueText && history == newHistory)
        return false;
    name = newName;
    level = newLevel;
    valueText = newValueText;
    history = newHistory;
    ++contentChanges_;
    wxWindow::Refresh(false);
    return true;
}

wxSize DriveRow::DoGetBestSize() const {
    return GetMinSize();
}

DriveRowMetrics DriveRow::Metrics() const {
    const DriveRowMetrics plain;
    DriveRowMetrics m;
    m.valueWidth = FromDIP(plain.valueWidth);
    m.gap = FromDIP(plain.gap);
    m.nameWidth = std::max(FromDIP(plain.nameWidth), nameTextWidth > 0 ? nameTextWidth + m.gap : 0);
    m.barHeight = FromDIP(plain.barHeight);
    m.halfBarHeight = FromDIP(plain.halfBarHeight);
    m.minHistoryWidth = FromDIP(plain.minHistoryWidth);
    m.historyTop = FromDIP(plain.historyTop);
    m.historyMargin = FromDIP(plain.historyMargin);
    return m;
}

DriveRowGeometry DriveRow::Layout() const {
    const wxSize size = GetClientSize();
    const int valueWidth = valueText.empty() ? 0 : GetTextExtent(valueText).GetWidth();
    return LayoutDriveRow(size.GetWidth(), size.GetHeight(), GetCharHeight(), valueWidth, Metrics(), level,
                          history);
}

void DriveRow::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    Draw(dc);
}

void DriveRow::Draw(wxDC& dc) const {
    const Theme::Palette& palette = Theme::CurrentPalette();
    const wxColour background = palette.Colour(Theme::Role::WindowBackground);
    const wxColour border = palette.Colour(Theme::Role::Lines);
    // The toolkit's pen and brush lists make each colour's pen and brush once.
    dc.SetBackground(*wxTheBrushList->FindOrCreateBrush(background));
    dc.Clear();
    dc.SetFont(GetFont());
    dc.SetTextForeground(palette.Colour(Theme::Role::Text));

    const DriveRowGeometry g = Layout();
    dc.SetClippingRegion(g.nameClip);
    dc.DrawText(name, g.namePosition);
    dc.DestroyClippingRegion();

    dc.SetPen(*wxThePenList->FindOrCreatePen(border, 1));
    dc.SetBrush(*wxTheBrushList->FindOrCreateBrush(palette.Colour(Theme::Role::PanelBackground)));
    dc.DrawRectangle(g.track);
    const wxColour levelColour = DriveLevelColour(level);
    if (g.fill.width > 0) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxTheBrushList->FindOrCreateBrush(levelColour));
        dc.DrawRectangle(g.fill);
    }
    dc.DrawText(valueText, g.valuePosition);

    if (g.historyFrame) {
        dc.SetPen(*wxThePenList->FindOrCreatePen(border, 1));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(*g.historyFrame);
        dc.SetPen(*wxThePenList->FindOrCreatePen(levelColour, FromDIP(1)));
        dc.DrawLines(static_cast<int>(g.historyPoints.size()), g.historyPoints.data());
    }
}

} // namespace Overview
