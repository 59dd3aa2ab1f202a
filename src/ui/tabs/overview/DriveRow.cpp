#include "ui/tabs/overview/DriveRow.h"

#include "ui/theme/Palette.h"
#include "ui/widgets/PinnedFont.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/graphics.h>

#include <algorithm>
#include <unordered_map>

namespace Overview {
namespace {

constexpr int kMinimumWidth = 300;
constexpr int kExtraHeight = 8;

// Text widths and the line height in the font the rows were last measured in; a row in another font
// starts the memory afresh. The value texts are a few hundred at most ("0.0%" to "100.0%", or 0 to
// 255), the names a few dozen.
struct TextMemory {
    wxString font; // the font's description
    int charHeight = -1;
    std::unordered_map<std::wstring, int> widths;

    void Follow(const wxString& current) {
        if (font == current)
            return;
        font = current;
        charHeight = -1;
        widths.clear();
    }
};

TextMemory& Memory() {
    static TextMemory memory;
    return memory;
}

// Draws a line of text as the device context would, less its measuring of the text to extend the area
// it reports drawn to, which nothing here asks for: the context's graphics context has its font and
// colour.
void DrawTextLine(wxDC& dc, const wxString& text, const wxPoint& at) {
    if (wxGraphicsContext* gc = dc.GetGraphicsContext();
        gc != nullptr && !text.empty() && text.find('\n') == wxString::npos)
        gc->DrawText(text, at.x, at.y);
    else
        dc.DrawText(text, at);
}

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
    const bool sameName = name == newName;
    name = newName;
    level = newLevel;
    valueText = newValueText;
    history = newHistory;
    ++contentChanges_;
    if (sameName) {
        // The name keeps its place and its pixels; only what stands right of its column is drawn again.
        const wxSize size = GetClientSize();
        const int right = Metrics().nameWidth;
        wxWindow::RefreshRect(wxRect(right, 0, std::max(0, size.GetWidth() - right), size.GetHeight()),
                              false);
    } else {
        wxWindow::Refresh(false);
    }
    return true;
}

const wxString& DriveRow::FontKey() const {
    // Each row holds a font object of its own, alike in all but identity, and comparing two fonts
    // measures both: the description is taken once per font object.
    const wxFont font = GetFont();
    if (!font.IsSameAs(keyFont_)) {
        keyFont_ = font;
        fontKey_ = font.GetNativeFontInfoDesc();
    }
    return fontKey_;
}

int DriveRow::TextWidth(const wxString& text) const {
    TextMemory& memory = Memory();
    memory.Follow(FontKey());
    const std::wstring key = text.ToStdWstring();
    if (const auto known = memory.widths.find(key); known != memory.widths.end())
        return known->second;
    if (memory.widths.size() > 4096)
        memory.widths.clear();
    const int width = GetTextExtent(text).GetWidth();
    memory.widths.emplace(key, width);
    return width;
}

int DriveRow::CharHeight() const {
    TextMemory& memory = Memory();
    memory.Follow(FontKey());
    if (memory.charHeight < 0)
        memory.charHeight = GetCharHeight();
    return memory.charHeight;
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
    const int valueWidth = valueText.empty() ? 0 : TextWidth(valueText);
    return LayoutDriveRow(size.GetWidth(), size.GetHeight(), CharHeight(), valueWidth, Metrics(), level,
                          history);
}

void DriveRow::OnPaint(wxPaintEvent&) {
    ++paints_;
    wxAutoBufferedPaintDC dc(this);
    const wxRect nameColumn(0, 0, Metrics().nameWidth, GetClientSize().GetHeight());
    DrawRow(dc, GetUpdateRegion().IsEmpty() || GetUpdateRegion().Contains(nameColumn) != wxOutRegion);
}

void DriveRow::Draw(wxDC& dc) const {
    DrawRow(dc, true);
}

void DriveRow::DrawRow(wxDC& dc, bool withName) const {
    const Theme::Palette& palette = Theme::CurrentPalette();
    const wxColour background = palette.Colour(Theme::Role::WindowBackground);
    const wxColour border = palette.Colour(Theme::Role::Lines);
    // The toolkit's pen and brush lists make each colour's pen and brush once.
    dc.SetBackground(*wxTheBrushList->FindOrCreateBrush(background));
    dc.Clear();
    dc.SetFont(GetFont());
    dc.SetTextForeground(palette.Colour(Theme::Role::Text));

    const DriveRowGeometry g = Layout();
    if (withName) {
        ++namePaints_;
        dc.SetClippingRegion(g.nameClip);
        DrawTextLine(dc, name, g.namePosition);
        dc.DestroyClippingRegion();
    }

    dc.SetPen(*wxThePenList->FindOrCreatePen(border, 1));
    dc.SetBrush(*wxTheBrushList->FindOrCreateBrush(palette.Colour(Theme::Role::PanelBackground)));
    dc.DrawRectangle(g.track);
    const wxColour levelColour = DriveLevelColour(level);
    if (g.fill.width > 0) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxTheBrushList->FindOrCreateBrush(levelColour));
        dc.DrawRectangle(g.fill);
    }
    DrawTextLine(dc, valueText, g.valuePosition);

    if (g.historyFrame) {
        dc.SetPen(*wxThePenList->FindOrCreatePen(border, 1));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(*g.historyFrame);
        dc.SetPen(*wxThePenList->FindOrCreatePen(levelColour, FromDIP(1)));
        dc.DrawLines(static_cast<int>(g.historyPoints.size()), g.historyPoints.data());
    }
}

wxVisualAttributes DriveRow::GetDefaultAttributes() const {
    return look_.Get([this] { return wxControl::GetDefaultAttributes(); });
}

} // namespace Overview
