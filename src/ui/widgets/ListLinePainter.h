// Draws a report list's lines as the toolkit's generic list draws them, for lists whose rows change at
// every reading. The generic list measures every cell it paints, sets and drops a clipping region for
// it and copies the column's description to learn its alignment; here each text is measured once while
// the font stays and drawn once. The header stays the list's own.
#pragma once

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>
#include <unordered_map>

class wxDC;
class wxItemAttr;
class wxListCtrl;
class wxWindow;

namespace InspectorUi {

class ListLinePainter {
public:
    using CellText = std::function<wxString(long line, int column)>;
    // A line's own look (its text colour), or null for the list's plain one.
    using LineAttr = std::function<const wxItemAttr*(long line)>;

    // Paints the lines of `body`, the list's item window, that its update region meets: call it from
    // the body's paint handler.
    void Paint(wxListCtrl& list, wxWindow& body, const CellText& text, const LineAttr& attr = {});

private:
    const wxSize& Extent(wxDC& dc, const wxString& text);
    void DrawCell(wxDC& dc, const wxString& cell, bool alignRight, int x, int yMid, int width);

    std::unordered_map<wxString, wxSize> extents_;
    wxFont extentsFont_;
    double extentsScale_ = 0;
};

} // namespace InspectorUi
