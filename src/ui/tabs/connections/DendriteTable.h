// The dendrites of the shown tract in a data table whose rows stay with this class: the rows are
// positions in the tract's dendrite list, in the order the tab's rules chose, and the list formats
// only the cells it paints. The selected row is found again by its dendrite ID. The table holds the
// snapshot, so the tract record its rows point into stays alive while it is shown (also while its
// context menu is open).
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct EngineSnapshot;
class wxWindow;
namespace BrainDump {
struct Tract;
struct Dendrite;
} // namespace BrainDump
namespace InspectorUi {
class DataTable;
}

namespace Connections {

class DendriteTable {
public:
    explicit DendriteTable(wxWindow* parent);

    InspectorUi::DataTable* Control() const { return table_; }

    // Shows the rows (positions in the tract's dendrite list) of a tract of the snapshot, or nothing
    // without a tract, and selects the first row of that dendrite ID (none for -1 or no such row).
    void Show(std::shared_ptr<const EngineSnapshot> snapshot, const BrainDump::Tract* tract,
              std::vector<std::uint32_t> rows, std::int32_t selectedId);

    const BrainDump::Tract* Tract() const { return tract_; }
    const std::shared_ptr<const EngineSnapshot>& Snapshot() const { return snapshot_; }
    std::size_t RowCount() const { return rows_.size(); }
    // The dendrite a list item shows; null outside the rows or without a tract.
    const BrainDump::Dendrite* DendriteAt(long item) const;
    // The text of a cell; empty outside the rows and columns or without a tract.
    wxString Cell(std::size_t item, int column) const;

private:
    void FitColumns();

    InspectorUi::DataTable* table_ = nullptr;
    std::shared_ptr<const EngineSnapshot> snapshot_;
    const BrainDump::Tract* tract_ = nullptr;
    std::vector<std::uint32_t> rows_;
    // The tract and the row count the widest candidates were last gathered for.
    std::optional<std::uint64_t> contentKey_;
};

} // namespace Connections
