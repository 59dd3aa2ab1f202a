/*
 * Builds a page as one vertical sizer that AddTable and AddNote extend downwards in call order.
 * Captions are plain static texts among the page's children, and FitCaptions finds them there
 * rather than in a list of its own. The page, as parent window, owns the controls, so the pointers
 * handed out must not be deleted by the caller.
 */
#include "ui/tabs/behavior/BehaviorPage.h"

#include "ui/widgets/DataTable.h"
#include "ui/widgets/WrappedText.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

namespace Behavior {

namespace {

constexpr int kCaptionBorder = 10;
constexpr int kTableBorder = 6;
constexpr int kNoteBorder = 8;
constexpr int kScrollRate = 16;

} // namespace

std::vector<InspectorUi::DataColumn> FieldValueColumns() {
    return {{"Field"}, {"Value"}};
}

Page::Page(wxWindow* parent)
    : wxScrolled<wxPanel>(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxHSCROLL,
                          "panel") {
    // A horizontal rate of 0 turns sideways scrolling off despite wxHSCROLL, so the contents are
    // laid out to the page's width; vertically one scroll step is 16 device-independent pixels.
    SetScrollRate(0, FromDIP(kScrollRate));
    // Must exist before the first AddTable or AddNote, which use GetSizer() unchecked.
    SetSizer(new wxBoxSizer(wxVERTICAL));
}

InspectorUi::DataTable* Page::AddTable(const wxString& caption, std::vector<InspectorUi::DataColumn> columns,
                                       int visibleRows, wxStaticText** captionOut) {
    auto* label =
        new wxStaticText(this, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, 0, "staticText");
    label->SetFont(label->GetFont().Bold());
    // Measured again in the bold font: the size taken at creation was the regular font's.
    label->SetLabel(caption);
    label->InvalidateBestSize();
    GetSizer()->Add(label, 0, wxLEFT | wxRIGHT | wxTOP, FromDIP(kCaptionBorder));
    if (captionOut != nullptr)
        *captionOut = label;

    InspectorUi::DataTableOptions options;
    options.filter = false;
    options.follow = false;
    options.emptyText = "None";
    options.showStatus = false;
    options.sortable = true;
    options.filterHint = "Filter";
    auto* table = new InspectorUi::DataTable(this, caption, std::move(columns), options);
    // With visibleRows 5, for example, the table grows from one row to five.
    table->SetRowLimits(1, visibleRows);
    GetSizer()->Add(table, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(kTableBorder));
    return table;
}

void Page::SetCaption(wxStaticText* caption, const wxString& text) {
    // Unchanged text costs neither a measurement nor a layout, so callers may set the caption on
    // every render.
    if (caption->GetLabel() == text)
        return;
    caption->SetLabel(text);
    // Does nothing while the page is hidden; the new text then gets its room at the next
    // FitCaptions call made on screen.
    FitCaptions();
}

void Page::FitCaptions() {
    // GTK measures a label of a page that was never shown without its bold font: once the page is on
    // screen each caption asks again for the room its text takes.
    if (!IsShownOnScreen())
        return;
    bool changed = false;
    for (wxWindow* child : GetChildren()) {
        if (auto* caption = dynamic_cast<wxStaticText*>(child)) {
            const wxSize needed = caption->GetTextExtent(caption->GetLabel());
            // Layout runs only if some caption's size differs, so a repeated call with the same
            // texts and fonts leaves the page alone.
            if (caption->GetMinSize() != needed) {
                caption->SetMinSize(needed);
                changed = true;
            }
        }
    }
    if (changed)
        Layout();
}

void Page::AddNote(const wxString& text) {
    GetSizer()->Add(new InspectorUi::WrappedText(this, text), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP,
                    FromDIP(kNoteBorder));
}

} // namespace Behavior
