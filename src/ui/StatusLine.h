// The main window's status line: a status bar whose changed texts are drawn with the rest of the
// window, in the toolkit's next frame, rather than at once, and whose paint draws only the fields that
// changed.
//
// wxWidgets draws a status bar's new text at once, and with it everything of the window waiting to be
// drawn, synchronously with the X server. Right after the notebook's pages were rebuilt, that draws
// the new tabs before GTK has given them a size ("Drawing a gadget with negative dimensions"), and on
// every poll it costs a round trip to the display. Its paint draws every field, measuring each text to
// shorten it, even when only the data age in the last field moved on, ten times a second.
#pragma once

#include "ui/widgets/ToolkitLook.h"

#include <wx/region.h>
#include <wx/statusbr.h>
#include <wx/string.h>

#include <vector>

class StatusLine : public wxStatusBar {
public:
    StatusLine(wxWindow* parent, const wxString& name);

    // How many times its paints have drawn a field, for tests.
    int DrawnField(int field) const;
    // How many of those drew a text known to fit, without measuring it again.
    int DrawnKnown() const { return drawnKnown_; }

    // Tells the line how wide a field's text is in its font, as the caller measured it: while the
    // field shows that text and has room for it, its paint draws it without measuring it again to see
    // whether it must be shortened.
    void SetKnownWidth(int field, const wxString& text, int width);

    // Whether the line paints itself (the default) or leaves its paint to the toolkit's status bar, for
    // tests that compare the two.
    void SetOwnPaint(bool own) { ownPaint_ = own; }
    // How many paints the line made itself.
    int OwnPaints() const { return ownPaints_; }

    // The toolkit's default look of a status bar, asked once until the look changes.
    wxVisualAttributes GetDefaultAttributes() const override;

protected:
    void DoUpdateStatusText(int field) override;
    void DrawField(wxDC& dc, int field, int textHeight) override;
    void DrawFieldText(wxDC& dc, const wxRect& rect, int field, int textHeight) override;

private:
    void OnPaint(wxPaintEvent& event);
    // The line height of the line's font, measured once per font.
    int TextHeight(wxDC& dc);

    struct KnownWidth {
        wxString text;
        int width = -1;
    };

    wxRegion painting_; // the area the paint under way redraws
    std::vector<int> drawn_;
    std::vector<KnownWidth> known_;
    int drawnKnown_ = 0;
    bool ownPaint_ = true;
    int ownPaints_ = 0;
    wxFont heightFont_;
    int textHeight_ = -1;
    InspectorUi::RememberedLook look_;
};

// Whether a paint of this area must draw a field: an empty area stands for the whole window.
bool StatusFieldInPaint(const wxRegion& painting, const wxRect& field);
