// A read-only, custom-drawn text that re-wraps at word boundaries to the control's width and whose
// height follows the wrapped text, so notes in the tabs fill the window's width and push the controls
// below them down as the window narrows.
#pragma once

#include "ui/widgets/ToolkitLook.h"
#include <wx/control.h>

class wxPaintEvent;
class wxSizeEvent;

namespace InspectorUi {

class WrappedText : public wxControl {
public:
    WrappedText(wxWindow* parent, const wxString& text);
    ~WrappedText() override;

    wxString GetLabel() const override;

    void SetText(const wxString& text);
    void Rewrap();

    const wxString& Text() const { return text_; }
    const wxString& WrappedLines() const { return wrapped_; }
    int RewrapCount() const { return rewraps_; }

    // The toolkit's default look, asked once until the look changes rather than at each paint.
    wxVisualAttributes GetDefaultAttributes() const override;

private:
    InspectorUi::RememberedLook look_;
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

    wxString text_;
    wxString wrapped_;
    bool rewrapping_ = false;
    bool rewrapPosted_ = false;
    int rewraps_ = 0;
};

} // namespace InspectorUi
