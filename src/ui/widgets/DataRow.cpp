/*
 * Compares rows field by field and reads their cells, with a shared empty text standing in for a
 * column the row lacks.
 */
#include "ui/widgets/DataRow.h"

namespace InspectorUi {

namespace {
const wxString emptyCell;

bool SameColour(const std::optional<wxColour>& a, const std::optional<wxColour>& b) {
    if (a.has_value() != b.has_value())
        return false;
    if (!a)
        return true;
    if (a->IsOk() != b->IsOk())
        return false;
    // Two invalid colours count as equal here, so their channels, which mean nothing, are never
    // read.
    if (!a->IsOk())
        return true;
    return a->Red() == b->Red() && a->Green() == b->Green() && a->Blue() == b->Blue() &&
           a->Alpha() == b->Alpha();
}
} // namespace

const wxString& DataRow::Cell(std::size_t column) const {
    return column < cells.size() ? cells[column] : emptyCell;
}

bool operator==(const DataRow& a, const DataRow& b) {
    return a.key == b.key && a.cells == b.cells && a.unids == b.unids && SameColour(a.colour, b.colour) &&
           a.filterValues == b.filterValues;
}

} // namespace InspectorUi
