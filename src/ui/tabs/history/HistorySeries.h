// What the History tab graphs: up to eight drives and chemicals, each with a colour slot of its own,
// the graph type, and the texts these are stored as in the settings. Plain values and functions, so
// that the rules are tested without a window.
#pragma once

#include "engine/model/Vocabulary.h"

#include <wx/colour.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class Catalogue;

namespace HistorySeries {

struct SeriesEntry {
    bool isChemical = false;
    std::int32_t index = 0;     // chemical 0 to 255, or drive 0 to the game's drive count - 1
    std::size_t colourSlot = 0; // 0 to 7

    friend bool operator==(const SeriesEntry&, const SeriesEntry&) = default;
};

// In the order the entries were added. No two entries name the same drive or chemical, and no two share
// a colour slot: a new entry takes the lowest slot no entry uses, so the others keep their colours.
class SeriesList {
public:
    static constexpr std::size_t kMaxSeries = 8;

    // False, changing nothing, when the list is full or already holds that series.
    bool Add(bool isChemical, std::int32_t index);
    // False when there is no entry at that position; later entries move up and keep their slots.
    bool Remove(std::size_t position);
    void Clear() { entries_.clear(); }

    bool Contains(bool isChemical, std::int32_t index) const;
    bool Full() const { return entries_.size() >= kMaxSeries; }
    bool Empty() const { return entries_.empty(); }
    std::size_t Size() const { return entries_.size(); }
    const std::vector<SeriesEntry>& Entries() const { return entries_; }
    const SeriesEntry& operator[](std::size_t position) const { return entries_[position]; }

private:
    std::size_t LowestFreeSlot() const;

    std::vector<SeriesEntry> entries_;
};

enum class GraphType : std::int32_t {
    Line = 0,
    Step = 1, // each value holds until the next sample of its segment
    Area = 2,
};

// "step" and "area" (case-sensitive); anything else is the line graph.
GraphType ParseGraphType(const wxString& text);
wxString GraphTypeText(GraphType type);
// The graph type choice's items are in the enumeration's order; any other selection is the line graph.
GraphType GraphTypeFromSelection(int selection);

inline constexpr const char* kGraphTypeKey = "History/GraphType";
inline constexpr const char* kDefaultSeries = "d1,d2,d3";
// "History/Series/C" and the game's number: each game keeps its own list.
wxString SeriesConfigKey(GameKind game);

// The stored list: comma-separated "d" or "c" and a number. Tokens that are malformed, out of range for
// the game's drive count or 256 chemicals, repeated, or beyond the eighth are skipped.
SeriesList ParseSeriesList(const wxString& text, std::int32_t driveCount);
wxString FormatSeriesList(const SeriesList& list);

// 13, 17 and 20 drives for Creatures 1, 2 and 3; 20 for a number that names no game.
std::int32_t DriveCountFor(GameKind game);

// "Drive %d" or "Chemical %d", followed by ": " and the catalogue's name when it has one of its own.
// Without a catalogue an empty one is asked, which knows no names.
wxString SeriesName(const Catalogue* catalogue, bool isChemical, std::int32_t index);

// The item of the add-series choice: 0 is the prompt, then the drives, then the 256 chemicals.
struct SeriesPick {
    bool isChemical = false;
    std::int32_t index = 0;
};
std::optional<SeriesPick> PickFromChoiceItem(int item, std::int32_t driveCount);

// The colour of a slot (taken modulo 8) in the light or the dark theme.
wxColour SeriesColour(std::size_t slot, bool dark);

} // namespace HistorySeries
