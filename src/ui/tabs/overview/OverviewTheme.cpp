/*
 * Reads the window background and text colour from the current palette once, then writes both over
 * a window tree, each window before its children.
 */
#include "ui/tabs/overview/OverviewTheme.h"

#include "ui/theme/Palette.h"
#include "ui/widgets/DataTable.h"

namespace Overview {
namespace {

void Walk(wxWindow* window, const wxColour& background, const wxColour& text) {
    if (auto* table = dynamic_cast<InspectorUi::DataTable*>(window)) {
        table->ApplyTheme();
        return;
    }
    window->SetBackgroundColour(background);
    window->SetForegroundColour(text);
    for (wxWindow* child : window->GetChildren())
        Walk(child, background, text);
}

} // namespace

void ApplyThemeToTree(wxWindow* window) {
    // wxCHECK_RET leaves the function on a null window, so Walk can dereference its argument.
    wxCHECK_RET(window != nullptr, "ApplyThemeToTree needs a window");
    const Theme::Palette& palette = Theme::CurrentPalette();
    Walk(window, palette.Colour(Theme::Role::WindowBackground), palette.Colour(Theme::Role::Text));
}

} // namespace Overview
