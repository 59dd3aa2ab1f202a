// One drive of the Overview: its name, a bar filled to its level in the level's colour, the value
// text and a short line of the drive's recent history. It paints itself from its four fields and
// reads the palette at paint time, so it follows the theme without being told.
#pragma once

#include "ui/tabs/overview/DriveRowGeometry.h"
#include "ui/widgets/ToolkitLook.h"

#include <wx/control.h>

#include <vector>

class wxDC;
class wxPaintEvent;

namespace Overview {

class DriveRow : public wxControl {
public:
    explicit DriveRow(wxWindow* parent);

    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

    // Written together by SetContent, or by a test before Draw.
    wxString name;
    wxString valueText;
    float level = 0.0f;
    std::vector<float> history;
    // The text width of the widest name among the drives shown (pixels): the name column widens to
    // it, plus a gap, when the usual column is too narrow for it. 0 until the refresh sets it.
    int nameTextWidth = 0;

    // Takes what the row is to show and repaints it when that differs from what it shows: most drives
    // hold still between two readings. Returns whether it changed.
    bool SetContent(const wxString& newName, float newLevel, const wxString& newValueText,
                    const std::vector<float>& newHistory);
    // How many times SetContent found something new.
    int ContentChanges() const { return contentChanges_; }

    // A text's width in the row's font, remembered across rows and readings: the value texts come
    // back again and again, and measuring one lays it out anew.
    int TextWidth(const wxString& text) const;

    // The row's sizes, converted for this window.
    DriveRowMetrics Metrics() const;
    // Where the parts go at the row's current size.
    DriveRowGeometry Layout() const;

    // Draws the row at its current size; painting goes through here, and so can a test's bitmap.
    void Draw(wxDC& dc) const;
    // How many paints there were, and how many of them drew the name, for tests: a reading that moves
    // only the level leaves the name be.
    int Paints() const { return paints_; }
    int NamePaints() const { return namePaints_; }
    void OnPaint(wxPaintEvent& event);

    // The toolkit's default look, asked once until the look changes rather than at each paint.
    wxVisualAttributes GetDefaultAttributes() const override;

protected:
    wxSize DoGetBestSize() const override;

private:
    InspectorUi::RememberedLook look_;
    void DrawRow(wxDC& dc, bool withName) const;
    int CharHeight() const;
    const wxString& FontKey() const;

    int contentChanges_ = 0;
    int paints_ = 0;
    mutable int namePaints_ = 0;
    mutable wxFont keyFont_;
    mutable wxString fontKey_;
};

} // namespace Overview
