/*
 * Keeps the rules for which series are graphed, converts them and the graph type to and from
 * settings text, and gives each series its name and colour. ParseSeriesList fills its list through
 * Add, so stored text meets the same limits as any other addition: no repeats, eight at most, a
 * free slot each. Add takes any index as it comes; the range is checked beforehand, by
 * ParseSeriesList for stored text and by PickFromChoiceItem for a choice item. Apart from the list
 * objects themselves, nothing here holds changing state.
 */
#include "ui/tabs/history/HistorySeries.h"

#include "labels/Catalogue.h"
#include "labels/NumberFormat.h"

#include <wx/tokenzr.h>

#include <array>
#include <charconv>

namespace HistorySeries {

namespace {

constexpr std::int32_t kChemicalCount = 256;

struct SlotColours {
    unsigned long light;
    unsigned long dark;
};

// Colour-blind-safe hues, darker in the light theme so that thin lines stand out against white.
constexpr std::array<SlotColours, 8> kSlotColours{{
    {0x0072B2, 0x56B4E9},
    {0xC25200, 0xE69F00},
    {0x00805E, 0x4FD1A0},
    {0xB0488A, 0xE58ABF},
    {0x8A7000, 0xF0E442},
    {0x6C4DB8, 0xA99BF0},
    {0x1F7F94, 0x5FD0D6},
    {0x555E66, 0xB3BCC4},
}};

// Takes 0xRRGGBB. Each cast keeps only the low eight bits of its shift, so 0xC25200 gives 194, 82
// and 0.
wxColour FromRgb(unsigned long rgb) {
    return wxColour(static_cast<unsigned char>(rgb >> 16), static_cast<unsigned char>(rgb >> 8),
                    static_cast<unsigned char>(rgb));
}

// A whole decimal number and nothing else; no sign, no blanks.
std::optional<std::int64_t> ParseNumber(const std::string& text) {
    std::int64_t value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // Empty text, or a number too large for 64 bits, sets the error; with "12x" the parse succeeds
    // but `end` stops at the x, short of `last`.
    if (error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

} // namespace

bool SeriesList::Contains(bool isChemical, std::int32_t index) const {
    for (const SeriesEntry& entry : entries_)
        if (entry.isChemical == isChemical && entry.index == index)
            return true;
    return false;
}

// The loop ends because n entries can occupy at most n slots, so some slot from 0 to n is free.
// Add calls this only while fewer than eight entries exist, which keeps the result within 0 to 7.
// With slots 0, 1 and 2 in use, removing the middle entry makes 1 the next slot given out.
std::size_t SeriesList::LowestFreeSlot() const {
    for (std::size_t slot = 0;; ++slot) {
        bool used = false;
        for (const SeriesEntry& entry : entries_)
            used = used || entry.colourSlot == slot;
        if (!used)
            return slot;
    }
}

bool SeriesList::Add(bool isChemical, std::int32_t index) {
    if (Full() || Contains(isChemical, index))
        return false;
    entries_.push_back(SeriesEntry{isChemical, index, LowestFreeSlot()});
    return true;
}

bool SeriesList::Remove(std::size_t position) {
    if (position >= entries_.size())
        return false;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
    return true;
}

GraphType ParseGraphType(const wxString& text) {
    if (text == "step")
        return GraphType::Step;
    if (text == "area")
        return GraphType::Area;
    // "line" itself has no test of its own and arrives here with the unknown texts.
    return GraphType::Line;
}

// These words must stay the ones ParseGraphType tests for, or a stored type would read back as the
// line graph.
wxString GraphTypeText(GraphType type) {
    switch (type) {
    case GraphType::Step:
        return "step";
    case GraphType::Area:
        return "area";
    default:
        return "line";
    }
}

GraphType GraphTypeFromSelection(int selection) {
    switch (selection) {
    case 1:
        return GraphType::Step;
    case 2:
        return GraphType::Area;
    default:
        return GraphType::Line;
    }
}

// The enumerator's number becomes part of the key, so renumbering GameKind would detach the lists
// already stored.
wxString SeriesConfigKey(GameKind game) {
    return "History/Series/C" + InspectorUi::FormatInteger(static_cast<std::int32_t>(game));
}

SeriesList ParseSeriesList(const wxString& text, std::int32_t driveCount) {
    SeriesList list;
    wxStringTokenizer tokens(text, ",", wxTOKEN_RET_EMPTY_ALL);
    while (tokens.HasMoreTokens() && !list.Full()) {
        wxString token = tokens.GetNextToken();
        token.Trim(true).Trim(false);
        // The length test comes first: it drops empty tokens before token[0] is read, and a lone
        // "d" or "c" with them.
        if (token.length() < 2 || (token[0] != 'd' && token[0] != 'c'))
            continue;
        const bool isChemical = token[0] == 'c';
        const std::optional<std::int64_t> number = ParseNumber(token.Mid(1).utf8_string());
        // The range is tested on the 64-bit value, before the narrowing below; otherwise
        // 4294967297 could pass as 1. With 17 drives, "d16" is kept and "d17" skipped, while "c17"
        // is a valid chemical.
        if (!number || *number < 0 || *number >= (isChemical ? kChemicalCount : driveCount))
            continue;
        list.Add(isChemical, static_cast<std::int32_t>(*number));
    }
    return list;
}

// Colour slots are not written. A list left with slots 1 and 2 after a removal therefore reads
// back with slots 0 and 1.
wxString FormatSeriesList(const SeriesList& list) {
    wxString text;
    for (const SeriesEntry& entry : list.Entries()) {
        if (!text.empty())
            text += ",";
        text += entry.isChemical ? "c" : "d";
        text += InspectorUi::FormatInteger(entry.index);
    }
    return text;
}

std::int32_t DriveCountFor(GameKind game) {
    switch (game) {
    case GameKind::Creatures1:
        return 13;
    case GameKind::Creatures2:
        return 17;
    default:
        return 20;
    }
}

wxString SeriesName(const Catalogue* catalogue, bool isChemical, std::int32_t index) {
    const wxString numbered =
        wxString(isChemical ? "Chemical " : "Drive ") + InspectorUi::FormatInteger(index);
    static const Catalogue empty;
    const Catalogue& names = catalogue != nullptr ? *catalogue : empty;
    const wxString answer = isChemical ? ChemicalName(names, index) : DriveName(names, index);
    // A catalogue answer that is just the numbered form is not appended, which avoids "Drive 5:
    // Drive 5".
    if (answer.empty() || answer == numbered)
        return numbered;
    return numbered + ": " + answer;
}

std::optional<SeriesPick> PickFromChoiceItem(int item, std::int32_t driveCount) {
    if (item < 1)
        return std::nullopt;
    if (item <= driveCount)
        return SeriesPick{false, item - 1};
    // With 17 drives, item 17 is drive 16, item 18 is chemical 0 and item 273 is chemical 255;
    // item 274 gives nothing.
    const std::int64_t chemical = static_cast<std::int64_t>(item) - driveCount - 1;
    if (chemical >= kChemicalCount)
        return std::nullopt;
    return SeriesPick{true, static_cast<std::int32_t>(chemical)};
}

wxColour SeriesColour(std::size_t slot, bool dark) {
    const SlotColours& colours = kSlotColours[slot % kSlotColours.size()];
    return FromRgb(dark ? colours.dark : colours.light);
}

} // namespace HistorySeries
