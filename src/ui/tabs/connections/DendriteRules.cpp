/*
 * Turns a typed neuron ID into a filter, picks the positions of matching dendrites, orders them by
 * a column and makes the texts for titles, cells and status. The functions keep no state: rows
 * travel between them as positions in the tract's dendrite list, so no dendrite is copied. The
 * expected path is parse, filter, sort, then format cell by cell. Filtering yields positions that
 * are in range, which the sort relies on, while the cell and endpoint functions check the range
 * themselves.
 */
#include "ui/tabs/connections/DendriteRules.h"

#include "engine/model/BrainDump.h"
#include "labels/NumberFormat.h"
#include "ui/tabs/connections/TractRules.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>
#include <unordered_set>

namespace Connections {

using InspectorUi::FormatInteger;

// Three results are possible: empty text gives an inactive, valid filter; a good number an active,
// valid one; anything else an active, invalid one. Signs and spaces count as invalid, while
// leading zeros are accepted, so "007" means 7.
EndpointFilter ParseEndpointFilter(const wxString& text) {
    EndpointFilter filter;
    if (text.empty())
        return filter;
    filter.active = true;
    // Stays false until the whole text has been read, so each early return below reports an
    // invalid filter.
    filter.valid = false;
    std::uint64_t value = 0;
    for (const wxUniChar c : text) {
        if (c < '0' || c > '9')
            return filter;
        value = value * 10 + static_cast<std::uint64_t>(c.GetValue() - '0');
        // Tested after each digit, so the value cannot overflow however long the text is: before
        // the next digit it is at most 65024, and after it at most 650249. "65024" passes and
        // "65025" fails at its last digit.
        if (value >= kFilterLimit)
            return filter;
    }
    filter.valid = true;
    filter.neuron = static_cast<std::int32_t>(value);
    return filter;
}

std::vector<std::uint32_t> FilterDendrites(const BrainDump::Tract& tract, const EndpointFilter& filter,
                                           EndpointChoice choice) {
    std::vector<std::uint32_t> rows;
    if (!filter.valid)
        return rows;
    rows.reserve(tract.dendrites.size());
    for (std::size_t p = 0; p < tract.dendrites.size(); ++p) {
        const BrainDump::Dendrite& d = tract.dendrites[p];
        // An inactive filter keeps every dendrite, and the choice of end is then not looked at.
        bool keep = !filter.active;
        if (!keep) {
            switch (choice) {
            case EndpointChoice::EitherEnd:
                // A dendrite whose two ends carry the same number is still added once, since each
                // position is visited once.
                keep = d.sourceNeuron == filter.neuron || d.destinationNeuron == filter.neuron;
                break;
            case EndpointChoice::Source:
                keep = d.sourceNeuron == filter.neuron;
                break;
            case EndpointChoice::Destination:
                keep = d.destinationNeuron == filter.neuron;
                break;
            }
        }
        if (keep)
            rows.push_back(static_cast<std::uint32_t>(p));
    }
    return rows;
}

namespace {

// Negative when a's key comes first in ascending order, NaN last; 0 for equal keys or two NaNs.
template <typename T> int CompareKeys(T a, T b) {
    // Without this branch a NaN would compare equal to every number, as both tests below are false
    // for it. Then 1 and 2 would each equal NaN but not each other, an order std::sort must not be
    // given. Integer keys skip the branch at compile time.
    if constexpr (std::is_floating_point_v<T>) {
        const bool aNan = std::isnan(a);
        const bool bNan = std::isnan(b);
        if (aNan || bNan)
            return aNan == bNan ? 0 : (aNan ? 1 : -1);
    }
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Shared by all columns; key picks the compared value from a dendrite. The positions index the
// dendrite list unchecked, so each one must be below its size.
template <typename Key>
void SortBy(std::vector<std::uint32_t>& rows, const BrainDump::Tract& tract, bool ascending, Key key) {
    const std::vector<BrainDump::Dendrite>& d = tract.dendrites;
    std::sort(rows.begin(), rows.end(), [&](std::uint32_t a, std::uint32_t b) {
        const auto ka = key(d[a]);
        const auto kb = key(d[b]);
        int c = CompareKeys(ka, kb);
        // NaN stays last whichever the direction: only comparisons between numbers are reversed.
        const bool nanInvolved = [&] {
            if constexpr (std::is_floating_point_v<decltype(ka)>)
                return std::isnan(ka) || std::isnan(kb);
            else
                return false;
        }();
        // For weights 0.2, NaN and 0.9 in descending order, 0.2 against 0.9 turns from -1 to 1,
        // while NaN keeps its 1 against both. The result is 0.9, 0.2, NaN.
        if (!ascending && !nanInvolved)
            c = -c;
        if (c != 0)
            return c < 0;
        // The tie-break is not reversed, so equal keys run by ascending ID in descending sorts
        // too. The position decides last, which keeps dendrites with the same ID in a fixed order
        // although std::sort is not stable.
        if (d[a].id != d[b].id)
            return d[a].id < d[b].id;
        return a < b;
    });
}

} // namespace

void SortDendriteRows(std::vector<std::uint32_t>& rows, const BrainDump::Tract& tract, int column,
                      bool ascending) {
    if (column == 1)
        SortBy(rows, tract, ascending, [](const BrainDump::Dendrite& d) { return d.sourceNeuron; });
    else if (column == 2)
        SortBy(rows, tract, ascending, [](const BrainDump::Dendrite& d) { return d.destinationNeuron; });
    else if (column >= 3 && column < kDendriteColumns) {
        // Columns 3 to 10 map to weights 0 to 7. Column 0 and any number out of range reach the
        // last branch and sort by ID.
        const auto weight = static_cast<std::size_t>(column - 3);
        SortBy(rows, tract, ascending, [weight](const BrainDump::Dendrite& d) { return d.weights[weight]; });
    } else
        SortBy(rows, tract, ascending, [](const BrainDump::Dendrite& d) { return d.id; });
}

wxString ColumnTitle(int column) {
    switch (column) {
    case 0:
        return "ID";
    case 1:
        return "Source neuron";
    case 2:
        return "Destination neuron";
    default:
        break;
    }
    if (column < 3 || column >= kDendriteColumns)
        return wxString();
    const int weight = column - 3;
    // Only the first two weights have a suffix: column 3 reads "Weight 0 (short-term)", column 4
    // "Weight 1 (long-term)" and column 5 just "Weight 2". A column out of range has returned an
    // empty title above.
    const char* suffix = weight == 0 ? " (short-term)" : (weight == 1 ? " (long-term)" : "");
    return "Weight " + FormatInteger(weight) + suffix;
}

// Formats a text only for the first dendrite that names a neuron. For neurons 5, 8, 5 it makes two
// texts, those of 5 and 8, which keeps the work low when many dendrites share an end.
std::vector<wxString> CollectEndpointNeurons(const EngineSnapshot& snapshot, const BrainDump::Tract& tract,
                                             const std::vector<std::uint32_t>& rows, bool destination) {
    std::vector<wxString> texts;
    const std::int32_t lobe = destination ? tract.destination.lobe : tract.source.lobe;
    // Neuron IDs of a lobe stay below the filter's limit; any other is remembered apart.
    std::vector<bool> seen(kFilterLimit, false);
    std::unordered_set<std::int32_t> seenOther;
    for (const std::uint32_t position : rows) {
        if (position >= tract.dendrites.size())
            continue;
        const BrainDump::Dendrite& d = tract.dendrites[position];
        const std::int32_t neuron = destination ? d.destinationNeuron : d.sourceNeuron;
        // Values outside the flag array, including negative ones, must not index it; they go
        // through the set, where a failed insert marks a repeat.
        if (neuron >= 0 && static_cast<std::uint32_t>(neuron) < kFilterLimit) {
            if (seen[static_cast<std::size_t>(neuron)])
                continue;
            seen[static_cast<std::size_t>(neuron)] = true;
        } else if (!seenOther.insert(neuron).second) {
            continue;
        }
        texts.push_back(NeuronText(snapshot, lobe, neuron));
    }
    return texts;
}

// A position or column out of range gives an empty text, so a caller may ask for any cell. Neuron
// texts need the lobe of their own end, which is why the two endpoint columns read different
// lobes.
wxString DendriteCell(const EngineSnapshot& snapshot, const BrainDump::Tract& tract, std::uint32_t position,
                      int column) {
    if (position >= tract.dendrites.size())
        return wxString();
    const BrainDump::Dendrite& d = tract.dendrites[position];
    switch (column) {
    case 0:
        return FormatInteger(d.id);
    case 1:
        return NeuronText(snapshot, tract.source.lobe, d.sourceNeuron);
    case 2:
        return NeuronText(snapshot, tract.destination.lobe, d.destinationNeuron);
    default:
        break;
    }
    if (column < 3 || column >= kDendriteColumns)
        return wxString();
    return InspectorUi::FormatDecimal(d.weights[static_cast<std::size_t>(column - 3)]);
}

std::vector<InspectorUi::Fact> FilterStatus(const EndpointFilter& filter, const BrainDump::Tract* tract,
                                            std::size_t shown, int sortColumn, bool ascending) {
    // Tested before the tract, so the message about a bad ID also appears while no tract is shown.
    if (!filter.valid)
        return {InspectorUi::Fact{wxString(), "Enter a neuron ID from 0 to 65024, or clear the filter."}};
    if (tract == nullptr)
        return {};
    // The second number is the tract's full dendrite count, so the line shows how many the filter
    // leaves out.
    return {
        InspectorUi::Fact{"Showing", FormatInteger(static_cast<std::int64_t>(shown)) + " of " +
                                         FormatInteger(static_cast<std::int64_t>(tract->dendrites.size())) +
                                         " dendrites"},
        InspectorUi::Fact{"Sorted by",
                          ColumnTitle(sortColumn) + (ascending ? ", ascending" : ", descending")}};
}

} // namespace Connections
