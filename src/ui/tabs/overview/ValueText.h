// A one-line, read-only text that draws itself, cut at its end with an ellipsis when its width runs
// out, in place of a static text whose value changes at every reading: a toolkit label given a new
// text asks for a new layout of the whole window, which then draws the whole page again, while this
// one only draws itself again. Its size is that of the text it was made with, as a static text that
// does not resize itself keeps; the sizer gives it the rest.
#pragma once

#include "ui/widgets/ToolkitLook.h"

#include <wx/control.h>

class wxPaintEvent;

namespace Overview {

class ValueText : public wxControl {
public:
    ValueText(wxWindow* parent, const wxString& text, const wxString& name);
    ~ValueText() override;

    // The label keeps mnemonics as a static text's does (GetLabelText shows them literally).
    void SetLabel(const wxString& label) override;
    wxString GetLabel() const override;
    bool SetFont(const wxFont& font) override;

    // Paint events, and the label changes that asked for one, for tests.
    int PaintCount() const { return paints_; }
    int LabelChanges() const { return labelChanges_; }
    // The text as drawn at the current width (ellipsized when it does not fit).
    wxString ShownText() const;

    // The toolkit's default look, asked once until the look changes rather than at each paint.
    wxVisualAttributes GetDefaultAttributes() const override;

protected:
    wxSize DoGetBestClientSize() const override;

private:
    void OnPaint(wxPaintEvent& event);
    void MeasureBestSize();

    InspectorUi::RememberedLook look_;
    wxString label_;
    // What the text it was made with measures in the current font.
    wxString sizedFor_;
    wxSize bestSize_;
    int paints_ = 0;
    int labelChanges_ = 0;
};

} // namespace Overview
