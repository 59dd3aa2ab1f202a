// Draws a report list's lines as the toolkit's generic list draws them, for lists whose rows change at
// every reading. The generic list measures every cell it paints, sets and drops a clipping region for
// it and copies the column's description to learn its alignment; here each text is measured once while
// the font stays and drawn once. The header stays the list's own.
#pragma once

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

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
    // Cells drawn here so far, for tests that count what a change draws again.
    long CellsDrawn() const { return cellsDrawn_; }

    // Asks for the lines from `top` to `last` to be drawn again where their texts or colour differ
    // from what the last call saw of them: a line in another colour whole, else the cells from the
    // first to the last changed one. A reading that moves a few numbers of every line draws those
    // numbers, not the names beside them. A line the last call did not see is drawn whole. A line
    // `mayDiffer` rules out shows what it showed: it is neither compared nor drawn again. Returns how
    // many lines were drawn again.
    int RefreshChanged(long top, long last, const std::function<bool(long line)>& mayDiffer = {});
    // What the lines from `top` to `last` show when the whole list is drawn again, for the next
    // RefreshChanged to compare with.
    void RememberShown(long top, long last);
    // Forgets what the lines showed; the next RefreshChanged draws every line it is given.
    void ForgetShown();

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
    long cellsDrawn_ = 0;
    struct ShownLine {
        std::vector<wxString> cells;
        std::optional<wxColour> colour;
    };
    ShownLine LineOf(long line, int columns) const;
    // The lines RefreshChanged saw, from shownTop_ on.
    std::vector<ShownLine> shown_;
    long shownTop_ = -1;
    std::unordered_map<wxString, wxSize> extents_;
    wxFont extentsFont_;
    double extentsScale_ = 0;
};

} // namespace InspectorUi
