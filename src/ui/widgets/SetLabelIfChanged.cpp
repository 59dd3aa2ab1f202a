#include "ui/widgets/SetLabelIfChanged.h"

#include <wx/control.h>
#include <wx/window.h>

bool SetLabelIfChanged(wxWindow* window, const wxString& text) {
    wxCHECK_MSG(window != nullptr, false, "SetLabelIfChanged needs a window");
    if (auto* control = dynamic_cast<wxControl*>(window)) {
        // Controls read and write their labels without mnemonics, so "&" stays an ampersand.
        if (control->GetLabelText() == text)
            return false;
        control->SetLabelText(text);
    } else {
        if (window->GetLabel() == text)
            return false;
        window->SetLabel(text);
    }
    window->SetToolTip(text);
    return true;
}
