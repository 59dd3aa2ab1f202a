// The "Learning signals" table: a data table whose rows stay with this class, compact, in a
// SignalLog, filtered and sorted by a SignalView; the list asks for the texts of the cells it paints.
// Across updates of the same log it keeps the selected row by its key, the rows in view, and, while
// "Follow new entries" is ticked, the newest row in view.
#pragma once

#include "ui/tabs/c3learning/SignalLog.h"
#include "ui/tabs/c3learning/SignalView.h"

#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class wxWindow;
namespace InspectorUi {
class DataTable;
}

namespace C3Learning {

class SignalTable {
public:
    explicit SignalTable(wxWindow* parent);
    SignalTable(const SignalTable&) = delete;
    SignalTable& operator=(const SignalTable&) = delete;

    InspectorUi::DataTable* Control() const { return table_; }
    const SignalLog& Log() const { return log_; }
    const SignalView& View() const { return view_; }

    // The signals of a capture: the new ones added, those that left the log dropped, or all afresh.
    void Show(const C3Monitor::Capture& capture, const std::shared_ptr<const Catalogue>& catalogue);
    // No rows and no log; the selection goes.
    void Clear();

    // The text of a cell of a list item; empty outside the rows and columns.
    wxString Cell(std::size_t item, int column) const;

private:
    std::optional<std::uint64_t> SelectedKey() const;
    std::vector<std::uint64_t> VisibleKeys() const;
    void Apply(std::optional<std::uint64_t> keepKey, const std::vector<std::uint64_t>& anchors, bool toTop);
    // Fits the columns to the rows from position `from` on; only a new content may narrow them.
    void FitColumns(std::size_t from, bool newContent);
    void OnFilterChanged(const wxString& text);
    void OnColumnClicked(int column);

    InspectorUi::DataTable* table_ = nullptr;
    SignalLog log_;
    SignalView view_;
    std::uint64_t content_ = 0;
};

} // namespace C3Learning
