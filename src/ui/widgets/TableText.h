// Texts a data table derives from its rows: the tab-separated copy text, the row tooltip and the
// context menu's entries. Built here, apart from the window, so tests read them without popping
// anything up.
#pragma once

#include "ui/widgets/DataRow.h"
#include "ui/widgets/DataTableModel.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace InspectorUi {

// The header line of column titles, then one line per shown row (or only the selected item's row,
// when selectedOnly) with all its cells; TAB between fields, LF after every line, nothing escaped.
wxString FormatRows(const std::vector<DataColumn>& columns, const DataTableModel& model, bool selectedOnly,
                    long selectedItem);
// The same over any rows: `count` list items, `rowAt` giving the row an item shows (null for none).
wxString FormatRows(const std::vector<DataColumn>& columns, std::size_t count,
                    const std::function<const DataRow*(long)>& rowAt, bool selectedOnly, long selectedItem);

// "title: cell" for each shown column whose title and cell are not empty, one per line.
wxString RowTooltip(const std::vector<DataColumn>& columns, const DataRow& row);

struct ContextMenuEntry {
    enum class Kind { Action, Separator, CopyRow, CopyTable, ShowAgent };
    Kind kind = Kind::Separator;
    wxString label;
    std::uint32_t unid = 0; // for ShowAgent
    friend bool operator==(const ContextMenuEntry&, const ContextMenuEntry&) = default;
};

// The entries of a row's context menu, in order. hitRow: the item mapped to a row; activation: what
// activationForRow answered (an empty action means none); unids: the row's agents.
std::vector<ContextMenuEntry> BuildContextMenu(bool hitRow, const DataActivation& activation,
                                               const std::vector<std::uint32_t>& unids, bool canShowAgent,
                                               const std::function<wxString(std::uint32_t)>& agentLabel);

} // namespace InspectorUi
