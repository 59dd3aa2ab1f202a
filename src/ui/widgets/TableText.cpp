/*
 * Builds plain text and menu data from rows, columns and callbacks, keeping no state between
 * calls. Both FormatRows overloads end in the callback one; the model overload only adapts the
 * model's item lookup to it. The menu builder decides just which entries exist and in what order.
 */
#include "ui/widgets/TableText.h"

#include "labels/NumberFormat.h"

#include <algorithm>

namespace InspectorUi {

namespace {
void AppendLine(wxString& out, const std::vector<wxString>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += '\t';
        out += fields[i];
    }
    out += '\n';
}
} // namespace

wxString FormatRows(const std::vector<DataColumn>& columns, const DataTableModel& model, bool selectedOnly,
                    long selectedItem) {
    // The lambda borrows the model by reference, which holds because the callback is used only
    // until this call returns.
    return FormatRows(
        columns, model.ViewSize(), [&model](long item) { return model.RowAtItem(item); }, selectedOnly,
        selectedItem);
}

wxString FormatRows(const std::vector<DataColumn>& columns, std::size_t count,
                    const std::function<const DataRow*(long)>& rowAt, bool selectedOnly, long selectedItem) {
    wxString out;
    std::vector<wxString> titles;
    titles.reserve(columns.size());
    for (const DataColumn& column : columns)
        titles.push_back(column.title);
    AppendLine(out, titles);
    if (selectedOnly) {
        // A negative item, or one at or past count, leaves the header line alone as the result.
        if (selectedItem >= 0 && static_cast<std::size_t>(selectedItem) < count) {
            if (const DataRow* row = rowAt(selectedItem))
                AppendLine(out, row->cells);
        }
        return out;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (const DataRow* row = rowAt(static_cast<long>(i)))
            AppendLine(out, row->cells);
    }
    return out;
}

wxString RowTooltip(const std::vector<DataColumn>& columns, const DataRow& row) {
    wxString out;
    // A row may have fewer or more cells than there are columns: 3 columns and 2 cells give at
    // most 2 lines.
    const std::size_t count = std::min(columns.size(), row.cells.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (columns[i].title.empty() || row.cells[i].empty())
            continue;
        if (!out.empty())
            out += '\n';
        out += columns[i].title + ": " + row.cells[i];
    }
    return out;
}

std::vector<ContextMenuEntry> BuildContextMenu(bool hitRow, const DataActivation& activation,
                                               const std::vector<std::uint32_t>& unids, bool canShowAgent,
                                               const std::function<wxString(std::uint32_t)>& agentLabel) {
    using Kind = ContextMenuEntry::Kind;
    std::vector<ContextMenuEntry> entries;
    if (activation.action) {
        entries.push_back({Kind::Action, activation.label, 0});
        entries.push_back({Kind::Separator, wxString(), 0});
    }
    if (hitRow)
        entries.push_back({Kind::CopyRow, "Copy row", 0});
    entries.push_back({Kind::CopyTable, "Copy table", 0});
    if (canShowAgent) {
        std::vector<std::uint32_t> offered;
        for (std::uint32_t unid : unids) {
            // Zeros and repeats are dropped and the first appearance sets the order: {0, 7, 7, 9}
            // offers 7, then 9.
            if (unid == 0 || std::find(offered.begin(), offered.end(), unid) != offered.end())
                continue;
            // The separator waits for the first accepted unid, so a list of zeros adds nothing
            // after "Copy table".
            if (offered.empty())
                entries.push_back({Kind::Separator, wxString(), 0});
            offered.push_back(unid);
            // Calling an empty std::function would throw, so without a labeller the number itself
            // becomes the name.
            const wxString name = agentLabel ? agentLabel(unid) : "UNID " + FormatInteger(unid);
            entries.push_back({Kind::ShowAgent, "Show " + name + " in game", unid});
        }
    }
    return entries;
}

} // namespace InspectorUi
