#include "describe/TractTexts.h"

#include "labels/NumberFormat.h"

#include <algorithm>

namespace Describe {

using InspectorUi::FormatInteger;

wxString NeuronRangeText(const TractLobeRef& end, std::int32_t lobeNeurons) {
    // In 64 bits: a lobe of 0 neurons or a range of the dump's extreme values must not wrap.
    const std::int64_t last = std::min<std::int64_t>(end.lastNeuron, std::int64_t{lobeNeurons} - 1);
    const std::int64_t count = std::max<std::int64_t>(0, last - end.firstNeuron + 1);
    const wxString counted = FormatInteger(count) + (last == end.firstNeuron ? " neuron" : " neurons");
    const wxString range = FormatInteger(end.firstNeuron) + " to " + FormatInteger(end.lastNeuron) + " (";
    if (end.lastNeuron < lobeNeurons)
        return range + counted + ")";
    return range + counted + ", clipped to the lobe's " + FormatInteger(lobeNeurons) + " neurons)";
}

wxString DumpCountNote(const BrainDump::Tract& tract, bool destination, std::int32_t sourceRangeNeurons,
                       std::int32_t destinationRangeNeurons) {
    const TractLobeRef& chosen = destination ? tract.destination : tract.source;
    const TractLobeRef& other = destination ? tract.source : tract.destination;
    const std::int32_t limit = destination ? sourceRangeNeurons : destinationRangeNeurons;
    // The first connection flag is the dump's "random connections and migration".
    const bool randomConnections = tract.connectionFlags[0] != 0;
    // The dump keeps one byte; it is shown as unsigned.
    const std::uint32_t count = static_cast<std::uint32_t>(chosen.countLowByte);
    wxString text = FormatInteger(static_cast<std::int64_t>(count));
    if (count != 0) {
        if (randomConnections && limit >= 256)
            text += " (the dump keeps one byte of the count)";
    } else if (!randomConnections) {
        text += " (low byte only. The full count is a multiple of 256.)";
    } else if (other.countLowByte != 0) {
        text += " (unconstrained)";
    } else {
        text += " (unconstrained, or a multiple of 256 kept in one byte)";
    }
    return text;
}

} // namespace Describe
