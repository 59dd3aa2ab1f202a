/*
 * Looks up two colours of the current palette once, then paints a window tree with them from the
 * parent down.
 */
#include "ui/theme/PanelTheme.h"

#include "ui/theme/Palette.h"
#include "ui/widgets/DataTable.h"

#include <wx/window.h>

namespace {

void Paint(wxWindow* window, const wxColour& background, const wxColour& text) {
    // Tested before any colour is set, because returning here also ends the descent into the
    // table's children.
    if (auto* table = dynamic_cast<InspectorUi::DataTable*>(window)) {
        table->ApplyTheme();
        return;
    }
    window->SetBackgroundColour(background);
    window->SetForegroundColour(text);
    for (wxWindow* child : window->GetChildren())
        Paint(child, background, text);
}

} // namespace

void ApplyPanelTheme(wxWindow* window) {
    wxCHECK_RET(window != nullptr, "ApplyPanelTheme needs a window");
    const Theme::Palette& palette = Theme::CurrentPalette();
    Paint(window, palette.Colour(Theme::Role::WindowBackground), palette.Colour(Theme::Role::Text));
}
