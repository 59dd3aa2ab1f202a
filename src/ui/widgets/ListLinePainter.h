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
class wxPaintEvent;
class wxWindow;

namespace InspectorUi {

class ListLinePainter {
public:
    // Its paint handler holds on to it: it stays where it was made.
    ListLinePainter() = default;
    ListLinePainter(const ListLinePainter&) = delete;
    ListLinePainter& operator=(const ListLinePainter&) = delete;

    using CellText = std::function<wxString(long line, int column)>;
    // A line's own look (its text colour), or null for the list's plain one.
    using LineAttr = std::function<const wxItemAttr*(long line)>;

    // Draws the lines of `list` (a report list of the toolkit's generic kind, whose item window sits
    // below its header) from now on, their texts from `text` and their looks from `attr`. The painter
    // lives as long as the list.
    void Attach(wxListCtrl& list, CellText text, LineAttr attr = {});

    // Whether the lines are drawn here (the default) or left to the toolkit's list, for tests that
    // compare the two; and how many paints of the lines were made here.
    void SetOwnPaint(bool own);
    int OwnPaints() const { return ownPaints_; }
    // The window the lines are drawn in (null before Attach, or for a list without one).
    wxWindow* ItemWindow() const { return body_; }

private:
    void OnPaint(wxPaintEvent& event);
    // Paints the lines of the item window that its update region meets.
    void Paint();
    const wxSize& Extent(wxDC& dc, const wxString& text);
    void DrawCell(wxDC& dc, const wxString& cell, bool alignRight, int x, int yMid, int width);

    wxListCtrl* list_ = nullptr;
    wxWindow* body_ = nullptr;
    CellText text_;
    LineAttr attr_;
    bool ownPaint_ = true;
    int ownPaints_ = 0;
    std::unordered_map<wxString, wxSize> extents_;
    wxFont extentsFont_;
    double extentsScale_ = 0;
};

} // namespace InspectorUi
