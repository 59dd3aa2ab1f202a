/*
 * Carries chemical levels both ways: ChemicalRows turns a snapshot's levels into filtered,
 * formatted rows, while ParseConcentration checks typed text and SetChemicalCommand wraps the
 * resulting number in a command. Creatures 3 counts from 0 to 1 and the earlier games in whole
 * bytes from 0 to 255, so most functions take the game. MaySend and the enabled state from
 * CommandRowOf rest on the same conditions and must be changed together.
 */
#include "ui/tabs/body/ChemicalRules.h"

#include "engine/model/EngineSnapshot.h"
#include "labels/GameLabels.h"
#include "labels/NumberFormat.h"
#include "ui/tabs/body/BodyRules.h"

#include <charconv>
#include <cmath>
#include <string>

namespace Body {

namespace {

// `captured` is the identity the command is addressed to, so a valid creature alone is not enough.
bool CanSendFor(const EngineSnapshot* snapshot) {
    return snapshot != nullptr && snapshot->creature.valid && snapshot->captured.has_value();
}

} // namespace

// ChemicalRows lower-cases the names but not the filter, so text must pass through here first or
// capitals would match no name.
wxString NormalisedFilter(const wxString& text) {
    wxString lower = text.Lower(); // character by character
    lower.Trim(true).Trim(false);
    return lower;
}

// Level 0.5 gives 127.5 and so 128. The caller makes sure the product is finite, since rounding
// NaN or infinity has no defined result.
long long RawLevel(float level) {
    const float product = 255.0f * level;
    return std::llround(static_cast<double>(product));
}

wxString ChemicalValueText(GameKind game, float level) {
    if (game == GameKind::Creatures3)
        return FormatNumber(level);
    // A level that is no number has no byte either.
    const float product = 255.0f * level;
    const wxString raw =
        std::isfinite(product) ? InspectorUi::FormatInteger(RawLevel(level)) : wxString("--");
    return raw + " / " + FormatNumber(level);
}

namespace {

// Needs a snapshot with a catalogue. The value is left to FillValue, so a row the filter drops is
// never formatted.
ChemicalRow RowOf(const EngineSnapshot& snapshot, std::size_t chemical) {
    const auto number = static_cast<std::int32_t>(chemical);
    ChemicalRow row;
    row.chemical = static_cast<unsigned>(chemical);
    row.name = snapshot.catalogue->ChemicalName(number);
    row.index = InspectorUi::FormatInteger(number);
    return row;
}

void FillValue(ChemicalRow& row, GameKind game, float level) {
    row.value = ChemicalValueText(game, level);
    if (game == GameKind::Creatures1) {
        if (const std::optional<std::string> description =
                C1ChemicalDescription(static_cast<std::int32_t>(row.chemical)))
            row.description = wxString::FromUTF8(description->data(), description->size());
    }
}

} // namespace

std::vector<ChemicalRow> ChemicalRows(const EngineSnapshot* snapshot, GameKind game, const wxString& filter,
                                      bool showZero, const std::vector<unsigned>* keep) {
    std::vector<ChemicalRow> rows;
    if (snapshot == nullptr || !snapshot->creature.valid)
        return rows;
    const auto& levels = snapshot->creature.chemicals;
    if (keep != nullptr) {
        for (const unsigned chemical : *keep) {
            // Kept numbers come from an earlier reading, so one beyond the present levels is
            // skipped.
            if (chemical >= levels.size())
                continue;
            ChemicalRow row = RowOf(*snapshot, chemical);
            FillValue(row, game, levels[chemical]);
            rows.push_back(std::move(row));
        }
        return rows;
    }
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const float level = levels[i];
        // Only an exact zero is hidden. A tiny level such as 0.001 stays listed, even though its
        // raw byte reads 0.
        if (!showZero && level == 0.0f)
            continue;
        ChemicalRow row = RowOf(*snapshot, i);
        // The filter may match within the name or the number, so "12" keeps chemicals 12, 112 and
        // 120.
        if (!filter.empty() && row.name.Lower().Find(filter) == wxNOT_FOUND &&
            row.index.Find(filter) == wxNOT_FOUND)
            continue;
        FillValue(row, game, level);
        rows.push_back(std::move(row));
    }
    return rows;
}

bool KeepsRowsInPlace(bool fromReading, bool pointerOverList, bool sameCreature) {
    return fromReading && pointerOverList && sameCreature;
}

GameKind ScaleGame(const EngineSnapshot* snapshot, GameKind layoutGame) {
    if (snapshot != nullptr)
        return snapshot->game;
    return layoutGame == GameKind::None ? GameKind::Creatures3 : layoutGame;
}

wxString ScaleLabel(GameKind game) {
    return game == GameKind::Creatures3 ? "Set to (0-1)" : "Set to (0-255)";
}

wxString RejectionText(GameKind game) {
    return game == GameKind::Creatures3 ? "Enter a number from 0 to 1."
                                        : "Enter a whole number from 0 to 255.";
}

std::optional<double> ParseConcentration(const wxString& trimmed, GameKind game) {
    const std::string text = trimmed.utf8_string();
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars refuses a leading plus, so one is skipped, but not before a second sign: "+5" is
    // 5, while "+-5" and a lone "+" are refused.
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-' && first[1] != '+')
        ++first;
    double value = 0.0;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    // Parsing must use up the whole text, so "0,5" fails at the comma. from_chars also reads "inf"
    // and "nan", hence the finite test.
    if (text.empty() || result.ec != std::errc() || result.ptr != last || !std::isfinite(value))
        return std::nullopt;
    const bool c3 = game == GameKind::Creatures3;
    // Both ends are allowed. For Creatures 2, 255 passes while 12.5 and 256 do not.
    if (value < 0.0 || value > (c3 ? 1.0 : 255.0) || (!c3 && value != std::floor(value)))
        return std::nullopt;
    return value;
}

wxString LevelText(GameKind game, float level) {
    if (game == GameKind::Creatures3)
        return FormatNumber(level);
    // The result is a whole number, the form ParseConcentration accepts for these games: level 0.2
    // shows as 51.
    const double raw = static_cast<double>(level) * 255.0;
    if (!std::isfinite(raw))
        return FormatNumber(level);
    return InspectorUi::FormatInteger(std::llround(raw));
}

// The value stays in the scale it was typed in; 51 is sent as 51. Check MaySend first: without a
// captured identity the command's creature keeps its default.
EngineCommand SetChemicalCommand(const EngineSnapshot& snapshot, unsigned chemical, double value) {
    EngineCommand command;
    command.kind = CommandKind::SetChemical;
    if (snapshot.captured)
        command.creature = *snapshot.captured;
    command.chemical = static_cast<std::int32_t>(chemical);
    command.value = value;
    command.worldTick = snapshot.creature.worldTick;
    return command;
}

wxString SentText(const EngineSnapshot& snapshot, unsigned chemical, const wxString& typed,
                  std::uint64_t id) {
    if (id == 0)
        return "The game is busy. Try again in a moment.";
    return "Sent " + snapshot.catalogue->ChemicalName(static_cast<std::int32_t>(chemical)) + " = " + typed;
}

bool MaySend(const CommandInputs& in) {
    return in.hasSender && CanSendFor(in.snapshot) && in.selected && *in.selected != 0 && in.selectedListed;
}

CommandRow CommandRowOf(const CommandInputs& in) {
    CommandRow row;
    if (!in.hasSender) {
        row.note = "This window cannot send commands.";
    } else if (CanSendFor(in.snapshot) && in.selected) {
        // With no usable creature or no selection, the row stays disabled without a note.
        if (*in.selected == 0)
            row.note = "Chemical 0 cannot be changed.";
        else if (in.selectedListed)
            row.enabled = true;
        else
            row.note = "The selected chemical is hidden by the list filter.";
    }
    // A refused value outranks the last command's status, and that status appears only while its
    // own chemical is selected, so it is not taken for another's.
    if (row.enabled && !in.rejection.empty()) {
        row.note = in.rejection;
    } else if (row.enabled && !in.commandStatus.empty() && in.lastCommandChemical == in.selected) {
        row.note = in.commandStatus;
        if (in.lastCommandId != 0) {
            // The snapshot is not null here, because an enabled row has passed CanSendFor. Until a
            // result with this id arrives the status stands alone; a result with a message turns
            // "Sent ATP = 0.5" into "Sent ATP = 0.5. Failed: " and the message.
            for (const CommandResult& result : in.snapshot->commandResults) {
                if (result.id != in.lastCommandId)
                    continue;
                if (!result.message.empty())
                    row.note +=
                        ". Failed: " + wxString::FromUTF8(result.message.data(), result.message.size());
                break;
            }
        }
    }
    return row;
}

} // namespace Body
