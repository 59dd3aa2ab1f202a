// One page of the Behavior tab: a vertically scrolled column of captioned tables and notes.
#pragma once

#include "ui/widgets/DataRow.h"

#include <wx/scrolwin.h>

#include <vector>

class wxStaticText;

namespace InspectorUi {
class DataTable;
}

namespace Behavior {

// The Field and Value columns of every two-column table of the tab.
std::vector<InspectorUi::DataColumn> FieldValueColumns();

class Page : public wxScrolled<wxPanel> {
public:
    explicit Page(wxWindow* parent);

    // A bold caption and under it a sortable table without filter, showing "None" while empty, whose
    // height follows its rows from one up to `visibleRows`. The caption is stored in `captionOut`.
    InspectorUi::DataTable* AddTable(const wxString& caption, std::vector<InspectorUi::DataColumn> columns,
                                     int visibleRows, wxStaticText** captionOut = nullptr);
    void AddNote(const wxString& text);
    // Replaces a caption's text and makes room for it.
    void SetCaption(wxStaticText* caption, const wxString& text);
    // Gives every caption the room its text takes; only while the page is on screen.
    void FitCaptions();
};

} // namespace Behavior
