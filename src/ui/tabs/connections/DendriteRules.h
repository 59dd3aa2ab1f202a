// The rules of the dendrite table as plain functions: the endpoint filter and its validation, which
// dendrites pass, their order for a column, their cell texts and the status line under the filter.
#pragma once

#include "ui/widgets/FactLayout.h"

#include <wx/string.h>

#include <cstdint>
#include <vector>

struct EngineSnapshot;
namespace BrainDump {
struct Tract;
}

namespace Connections {

inline constexpr int kDendriteColumns = 11; // ID, source, destination, eight weights
// Neuron IDs of a lobe stay below this.
inline constexpr std::uint32_t kFilterLimit = 65025;

enum class EndpointChoice { EitherEnd = 0, Source = 1, Destination = 2 };

struct EndpointFilter {
    bool active = false; // a text was entered, valid or not
    bool valid = true;
    std::int32_t neuron = 0;
};

// Only decimal digits, as one unsigned number below 65025; an empty text filters nothing.
EndpointFilter ParseEndpointFilter(const wxString& text);

// Positions in the tract's dendrite list that pass the filter, in stored order. An invalid filter
// passes none.
std::vector<std::uint32_t> FilterDendrites(const BrainDump::Tract& tract, const EndpointFilter& filter,
                                           EndpointChoice choice);

// Orders positions by the column's key (ID, source, destination, weight 0 to 7). A NaN weight sorts
// after every number in either direction; equal keys, and NaN against NaN, fall back to ascending ID
// and then to the position, so the order is strict and the result does not depend on the input order.
void SortDendriteRows(std::vector<std::uint32_t>& rows, const BrainDump::Tract& tract, int column,
                      bool ascending);

wxString ColumnTitle(int column);
// The neuron texts of one end (the source, or the destination) of the rows' dendrites, each neuron
// once, in row order: the candidates for the widest text of that column.
std::vector<wxString> CollectEndpointNeurons(const EngineSnapshot& snapshot, const BrainDump::Tract& tract,
                                             const std::vector<std::uint32_t>& rows, bool destination);
wxString DendriteCell(const EngineSnapshot& snapshot, const BrainDump::Tract& tract, std::uint32_t position,
                      int column);

// "Showing" and "Sorted by" for a valid filter with a tract, nothing without a tract, the filter
// message for an invalid filter.
std::vector<InspectorUi::Fact> FilterStatus(const EndpointFilter& filter, const BrainDump::Tract* tract,
                                            std::size_t shown, int sortColumn, bool ascending);

} // namespace Connections
