// Where a Creatures 3 / Docking Station creature is, and the raw levels of its room's cellular automata.
#include "ui/tabs/senses/SensesRows.h"

#include "labels/Catalogue.h"
#include "labels/GameLabels.h"
#include "labels/NumberFormat.h"

namespace Senses {

using InspectorUi::Fact;
using InspectorUi::FormatInteger;

namespace {

// Only the engines that read "room_types.txt" have named room types.
bool NamesRoomTypes(const std::string& gameName) {
    return gameName == "Creatures 3" || gameName == "Docking Station";
}

// A missing type gives "Unavailable", and games without named types get the bare number. Otherwise
// the number follows the name, so type 3 without a label reads "Unknown (3)" and can still be
// identified.
wxString RoomTypeText(const std::optional<std::int32_t>& roomType, const std::string& gameName) {
    if (!roomType)
        return "Unavailable";
    if (!NamesRoomTypes(gameName))
        return FormatInteger(*roomType);
    const std::optional<std::string> label = RoomTypeLabel(*roomType);
    const wxString name = label ? wxString::FromUTF8(label->data(), label->size()) : wxString("Unknown");
    return name + " (" + FormatInteger(*roomType) + ")";
}

} // namespace

// An absent room is a result of its own here, worded differently from the "Unavailable" used for a
// missing room type or metaroom.
wxString RoomNumberText(const std::optional<std::int32_t>& room) {
    return room ? FormatInteger(*room) : wxString("No room at this position");
}

std::vector<Fact> RoomContextFacts(const SensesInspection& reading, const std::string& gameName) {
    return {
        {"Position", InspectorUi::FormatFixedDecimals(reading.x, 3) + ", " +
                         InspectorUi::FormatFixedDecimals(reading.y, 3)},
        {"Room", RoomNumberText(reading.room)},
        {"Room type", RoomTypeText(reading.roomType, gameName)},
        {"Metaroom", reading.metaroom ? FormatInteger(*reading.metaroom) : wxString("Unavailable")},
    };
}

std::vector<ListRow> SignalRows(const SensesInspection* reading, const Catalogue& catalogue,
                                bool includeZero) {
    std::vector<ListRow> rows;
    if (reading == nullptr || !reading->roomProperties)
        return rows;
    const std::vector<float>& levels = *reading->roomProperties;
    // The position in the vector is the CA number. Levels of 0, 0.5 and 0 with zeros hidden give a
    // single row whose key and index are both 1, not 0.
    for (std::size_t number = 0; number < levels.size(); ++number) {
        const float level = levels[number];
        // A NaN level never compares equal to 0, so it is never hidden.
        if (!includeZero && level == 0.0f)
            continue;
        const auto ca = static_cast<std::int32_t>(number);
        ListRow row;
        // Keying by CA number keeps the selection on the same CA when rows above it appear or
        // vanish as levels reach or leave zero.
        row.key = ca;
        row.index = number;
        row.cells = {FormatInteger(ca), catalogue.CellularAutomataName(ca),
                     InspectorUi::FormatDecimal(level)};
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace Senses
