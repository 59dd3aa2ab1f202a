#include "ui/widgets/ListLinePainter.h"

#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/listctrl.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>
#include <vector>

namespace InspectorUi {

namespace {
// Where the toolkit's list puts a line's texts: its first column's text starts this far into the line,
// and each column's text keeps this much of the column's width free.
constexpr int kLineTextStart = 2;
constexpr int kColumnTextMargin = 8;
// Extents kept before the paint forgets them all (a log's texts change for good as it grows).
constexpr std::size_t kMaxExtents = 8192;
// The toolkit's list names its header window so.
constexpr const char* kHeaderName = "wxlistctrlcolumntitles";
} // namespace

void ListLinePainter::Attach(wxListCtrl& list, CellText text, LineAttr attr) {
    list_ = &list;
    text_ = std::move(text);
    attr_ = std::move(attr);
    for (wxWindow* child : list.GetChildren())
        if (child->GetName() != kHeaderName)
            body_ = child;
    if (body_ != nullptr)
        body_->Bind(wxEVT_PAINT, &ListLinePainter::OnPaint, this);
}

void ListLinePainter::SetOwnPaint(bool own) {
    ownPaint_ = own;
    if (body_ != nullptr)
        body_->Refresh(false);
}

void ListLinePainter::OnPaint(wxPaintEvent& event) {
    if (!ownPaint_) {
        event.Skip();
        return;
    }
    ++ownPaints_;
    Paint();
}

const wxSize& ListLinePainter::Extent(wxDC& dc, const wxString& text) {
    const auto [found, added] = extents_.try_emplace(text);
    if (added)
        found->second = dc.GetTextExtent(text);
    return found->second;
}

void ListLinePainter::Paint() {
    wxListCtrl& list = *list_;
    wxWindow& body = *body_;
    wxPaintDC dc(&body);
    const long count = list.GetItemCount();
    if (count <= 0)
        return;
    wxRect first;
    if (!list.GetItemRect(0, first) || first.GetHeight() <= 0)
        return;
    const int lineHeight = first.GetHeight();
    list.PrepareDC(dc);

    const wxFont font = list.GetFont();
    const double scale = body.GetContentScaleFactor();
    if (!(extentsFont_ == font) || extentsScale_ != scale || extents_.size() > kMaxExtents) {
        extents_.clear();
        extentsFont_ = font;
        extentsScale_ = scale;
    }
    dc.SetFont(font);

    const int columns = list.GetColumnCount();
    std::vector<int> widths(static_cast<std::size_t>(std::max(columns, 0)));
    std::vector<bool> right(widths.size());
    int lineWidth = 0;
    for (int c = 0; c < columns; ++c) {
        wxListItem column;
        column.SetMask(wxLIST_MASK_FORMAT | wxLIST_MASK_WIDTH);
        list.GetColumn(c, column);
        widths[static_cast<std::size_t>(c)] = column.GetWidth();
        right[static_cast<std::size_t>(c)] = column.GetAlign() == wxLIST_FORMAT_RIGHT;
        lineWidth += column.GetWidth();
    }

    // The lines the paint's area meets, in the list's unscrolled coordinates.
    const wxRect area = body.GetUpdateRegion().GetBox();
    const long from = std::max(0L, static_cast<long>(dc.DeviceToLogicalY(area.GetTop()) / lineHeight));
    const long to =
        std::min(count - 1, static_cast<long>(dc.DeviceToLogicalY(area.GetBottom()) / lineHeight));

    const bool focused = list.HasFocus();
    // The toolkit's list draws plain lines in its default text colour unless one was set for it, even
    // where the colour it answers is one it inherited when it was made.
    const wxColour plainText =
        list.UseForegroundColour() ? list.GetForegroundColour() : list.GetDefaultAttributes().colFg;
    wxColour textColour;
    long current = -1;
    bool currentSelected = false;
    for (long line = from; line <= to; ++line) {
        const wxRect rect(0, static_cast<int>(line * lineHeight), lineWidth, lineHeight);
        const int state = list.GetItemState(line, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        const bool selected = (state & wxLIST_STATE_SELECTED) != 0;
        if ((state & wxLIST_STATE_FOCUSED) != 0) {
            current = line;
            currentSelected = selected;
        }
        if (!body.IsExposed(dc.LogicalToDeviceX(rect.x), dc.LogicalToDeviceY(rect.y), rect.width,
                            rect.height))
            continue;

        wxColour colour;
        if (selected) {
            colour = wxSystemSettings::GetColour(focused ? wxSYS_COLOUR_HIGHLIGHTTEXT
                                                         : wxSYS_COLOUR_LISTBOXHIGHLIGHTTEXT);
            int flags = wxCONTROL_SELECTED;
            if (focused)
                flags |= wxCONTROL_FOCUSED;
            if ((state & wxLIST_STATE_FOCUSED) != 0)
                flags |= wxCONTROL_CURRENT;
            wxRendererNative::Get().DrawItemSelectionRect(&body, dc, rect, flags);
        } else if (const wxItemAttr* own = attr_ ? attr_(line) : nullptr;
                   own != nullptr && own->HasTextColour()) {
            colour = own->GetTextColour();
        } else {
            colour = plainText;
        }
        if (!textColour.IsOk() || colour != textColour) {
            dc.SetTextForeground(colour);
            textColour = colour;
        }

        const int yMid = rect.y + rect.height / 2;
        const int deviceY = dc.LogicalToDeviceY(rect.y);
        int x = rect.x + kLineTextStart;
        for (int c = 0; c < columns; ++c) {
            const int width = widths[static_cast<std::size_t>(c)];
            const int start = x;
            x += width;
            // Only the changed cells of a line may have been asked for.
            if (!body.IsExposed(dc.LogicalToDeviceX(start), deviceY, width - kColumnTextMargin, rect.height))
                continue;
            const wxString cell = text_(line, c);
            if (!cell.empty()) {
                DrawCell(dc, cell, right[static_cast<std::size_t>(c)], start, yMid,
                         width - kColumnTextMargin);
                ++cellsDrawn_;
            }
        }
    }

    if (current >= 0) {
        const wxRect rect(0, static_cast<int>(current * lineHeight), lineWidth, lineHeight);
        wxRendererNative::Get().DrawFocusRect(&body, dc, rect, currentSelected ? int{wxCONTROL_SELECTED} : 0);
    }
}

int ListLinePainter::RefreshChanged(long top, long last, const std::function<bool(long line)>& mayDiffer) {
    wxListCtrl& list = *list_;
    const int columns = list.GetColumnCount();
    std::vector<int> starts(static_cast<std::size_t>(std::max(columns, 0)) + 1, 0);
    for (int c = 0; c < columns; ++c)
        starts[static_cast<std::size_t>(c) + 1] =
            starts[static_cast<std::size_t>(c)] + list.GetColumnWidth(c);

    std::vector<ShownLine> now;
    now.reserve(static_cast<std::size_t>(std::max(0L, last - top + 1)));
    int changed = 0;
    for (long line = top; line <= last; ++line) {
        ShownLine* before = line >= shownTop_ && line - shownTop_ < static_cast<long>(shown_.size())
                                ? &shown_[static_cast<std::size_t>(line - shownTop_)]
                                : nullptr;
        if (mayDiffer && !mayDiffer(line)) {
            // It shows what it showed: its texts are neither made nor compared.
            now.push_back(before != nullptr ? std::move(*before) : LineOf(line, columns));
            continue;
        }
        const ShownLine& shown = now.emplace_back(LineOf(line, columns));
        wxRect rect;
        if (before == nullptr || before->cells.size() != shown.cells.size() ||
            before->colour != shown.colour || body_ == nullptr || !list.GetItemRect(line, rect)) {
            list.RefreshItem(line);
            ++changed;
            continue;
        }
        int first = -1;
        int end = -1;
        for (int c = 0; c < columns; ++c) {
            if (shown.cells[static_cast<std::size_t>(c)] != before->cells[static_cast<std::size_t>(c)]) {
                if (first < 0)
                    first = c;
                end = c;
            }
        }
        if (first < 0)
            continue;
        ++changed;
        // The current line's focus mark is dashed, and the toolkit starts its dashes where the drawing
        // starts: that line is drawn whole.
        if (list.GetItemState(line, wxLIST_STATE_FOCUSED) != 0) {
            list.RefreshItem(line);
            continue;
        }
        // Where Paint draws the cells. A column's text starts a little into it and may reach as far
        // into the next one.
        int left = 0;
        int y = 0;
        list.CalcScrolledPosition(starts[static_cast<std::size_t>(first)],
                                  static_cast<int>(line * rect.height), &left, &y);
        const int width = starts[static_cast<std::size_t>(end) + 1] + kLineTextStart -
                          starts[static_cast<std::size_t>(first)];
        body_->RefreshRect(wxRect(left, y, width, rect.height), false);
    }
    shown_ = std::move(now);
    shownTop_ = top;
    return changed;
}

void ListLinePainter::RememberShown(long top, long last) {
    const int columns = list_->GetColumnCount();
    shown_.clear();
    for (long line = top; line <= last; ++line)
        shown_.push_back(LineOf(line, columns));
    shownTop_ = top;
}

ListLinePainter::ShownLine ListLinePainter::LineOf(long line, int columns) const {
    ShownLine shown;
    shown.cells.reserve(static_cast<std::size_t>(std::max(columns, 0)));
    for (int c = 0; c < columns; ++c)
        shown.cells.push_back(text_(line, c));
    if (const wxItemAttr* own = attr_ ? attr_(line) : nullptr; own != nullptr && own->HasTextColour())
        shown.colour = own->GetTextColour();
    return shown;
}

void ListLinePainter::ForgetShown() {
    shown_.clear();
    shownTop_ = -1;
}

void ListLinePainter::DrawCell(wxDC& dc, const wxString& cell, bool alignRight, int x, int yMid, int width) {
    // One line only, as the toolkit's list shows it.
    wxString text = cell;
    if (text.find('\n') != wxString::npos)
        text.Replace("\n", " ");
    const wxSize extent = Extent(dc, text);
    int w = extent.GetWidth();
    const int h = extent.GetHeight();
    const int y = yMid - (h + 1) / 2;

    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (gc != nullptr) {
        gc->PushState();
        gc->Clip(x, y, width, h);
    }
    // The drawing context's own text drawing measures the text once more, for a bounding box nobody
    // reads; its graphics context holds the same font and colour and draws the same pixels.
    const bool direct = gc != nullptr && dc.GetBackgroundMode() == wxBRUSHSTYLE_TRANSPARENT;
    const auto draw = [&](const wxString& shown, int left) {
        if (direct)
            gc->DrawText(shown, left, y);
        else
            dc.DrawText(shown, left, y);
    };
    if (w <= width) {
        draw(text, alignRight ? x + width - w : x);
    } else {
        // Too wide: the toolkit drops characters from the end, one at a time, until the rest and an
        // ellipsis fit, and then the ellipsis's dots while even they do not.
        wxString ellipsis("...");
        int ellipsisWidth = Extent(dc, ellipsis).GetWidth();
        wxString drawn = text;
        std::size_t length = text.length();
        while (length > 1) {
            w -= Extent(dc, wxString(drawn.Last())).GetWidth();
            drawn.RemoveLast();
            --length;
            if (w + ellipsisWidth <= width)
                break;
        }
        while (!ellipsis.empty() && w + ellipsisWidth > width) {
            ellipsis.RemoveLast();
            ellipsisWidth = Extent(dc, ellipsis).GetWidth();
        }
        draw(drawn, x);
        if (!ellipsis.empty())
            draw(ellipsis, x + w);
    }
    if (gc != nullptr)
        gc->PopState();
}

} // namespace InspectorUi
