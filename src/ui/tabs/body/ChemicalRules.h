// The Body tab's chemical list and set-chemical row as plain functions: which chemicals a filter and
// the zero toggle keep and how each reads, the game's scale, the check of a typed concentration, the
// command it becomes, and the state and note of the set row.
#pragma once

#include "engine/model/EngineCommand.h"
#include "engine/model/Vocabulary.h"

#include <wx/string.h>

#include <cstdint>
#include <optional>
#include <vector>

struct EngineSnapshot;

namespace Body {

// The filter as the list compares it: lower-cased character by character, then trimmed.
wxString NormalisedFilter(const wxString& text);

// A chemical level in the list: "%.6g" on Creatures 3 / Docking Station, else the raw byte and the
// scaled level ("128 / 0.501961").
wxString ChemicalValueText(GameKind game, float level);
// The raw byte of a Creatures 1 or 2 level: 255 × level in single precision, rounded half away from 0.
long long RawLevel(float level);

struct ChemicalRow {
    unsigned chemical = 0;
    wxString index;
    wxString name;
    wxString value;
    wxString description; // Creatures 1 only

    friend bool operator==(const ChemicalRow&, const ChemicalRow&) = default;
};
// The chemicals 0 to 255 the list shows, in order; none without a creature. `game` is the list's game.
// With `keep`, the rows are those chemicals in that order with their levels now, whatever the filter
// and the zero toggle would list: the list keeps the rows under the user's pointer where they are, so
// that a click lands on the chemical it was aimed at (see KeepsRowsInPlace).
std::vector<ChemicalRow> ChemicalRows(const EngineSnapshot* snapshot, GameKind game, const wxString& filter,
                                      bool showZero, const std::vector<unsigned>* keep = nullptr);
// Whether a new reading keeps the listed rows as they are rather than adding and removing chemicals:
// while the pointer is over the list, and only for the creature whose rows are listed. What the user
// changes (the filter, the zero toggle) always lists afresh.
bool KeepsRowsInPlace(bool fromReading, bool pointerOverList, bool sameCreature);

// The game the set row and the list count in: the snapshot's, else the last laid-out one, else 3.
GameKind ScaleGame(const EngineSnapshot* snapshot, GameKind layoutGame);
// "Set to (0-1)" or "Set to (0-255)".
wxString ScaleLabel(GameKind game);
// The note for a value the game does not take.
wxString RejectionText(GameKind game);
// The typed text (trimmed by the caller) as a level in the game's scale, or none when it is no number
// in the C locale, not finite, out of 0 to the maximum, or (Creatures 1 and 2) not whole.
std::optional<double> ParseConcentration(const wxString& trimmed, GameKind game);
// What the concentration box shows when a chemical is chosen.
wxString LevelText(GameKind game, float level);

// The command for a level the user typed, for the snapshot's creature.
EngineCommand SetChemicalCommand(const EngineSnapshot& snapshot, unsigned chemical, double value);
// "Sent ATP = 0.5", or the busy text for a refused command (id 0).
wxString SentText(const EngineSnapshot& snapshot, unsigned chemical, const wxString& typed, std::uint64_t id);

// The state of the set row.
struct CommandInputs {
    bool hasSender = false;
    const EngineSnapshot* snapshot = nullptr;
    std::optional<unsigned> selected;
    bool selectedListed = false; // the chemical list has a row for it
    std::optional<unsigned> lastCommandChemical;
    wxString commandStatus;
    std::uint64_t lastCommandId = 0;
    // Why the value typed for the selected chemical was not sent; empty when it was not refused. It
    // outlives later readings until the user types again, sends, or picks another chemical.
    wxString rejection;
};
struct CommandRow {
    bool enabled = false;
    wxString note;
};
CommandRow CommandRowOf(const CommandInputs& in);
// The set row may send: a sender, a creature with its identity and a listed chemical other than 0.
bool MaySend(const CommandInputs& in);

} // namespace Body
