// What the Overview tab shows of one snapshot: the title, the identity facts, the two cards, the
// seventeen fact rows, the target the "Show in game" button moves the camera to and the instinct
// queue. Plain values built by plain functions, so each game's and build's choice of fields is tested
// without a display; the panel only copies them into its controls.
#pragma once

#include "ui/widgets/DataRow.h"
#include "ui/widgets/FactLayout.h"

#include <wx/string.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

struct EngineSnapshot;

namespace Overview {

// The fact rows in display order.
enum class FactRowId : std::size_t {
    BrainAttention,
    MotorAttention,
    Target,
    CanReachTarget,
    RunningScript,
    Carrying,
    CarriedBy,
    Expression,
    Facing,
    InvoluntaryAction,
    Instincts,
    LearningSignals,
    LifeForce,
    Health,
    Pregnancy,
    Position,
    WorldTime,
};
inline constexpr std::size_t kFactRowCount = 17;

// The row's label, which is also how the row's panel ("<label> field") and value ("<label> value")
// are named.
const char* FactRowLabel(FactRowId row);
std::optional<FactRowId> FactRowForLabel(const wxString& label);

struct CardFacts {
    bool shown = false;
    // Absent: this snapshot gives the card no new text, and it keeps what it showed.
    std::optional<wxString> caption;
    std::optional<wxString> value;

    void Set(const wxString& newCaption, const wxString& newValue) {
        caption = newCaption;
        value = newValue;
    }
};

struct InstinctQueueFacts {
    bool shown = false;
    wxString heading;
    std::vector<InspectorUi::DataRow> rows;
};

struct OverviewFacts {
    wxString title = "Creature overview";
    // Either one text in place of the facts (no creature), or the facts.
    bool identityAsText = true;
    wxString identityText;
    std::vector<InspectorUi::Fact> identityFacts;
    std::array<CardFacts, 2> cards;
    // Only the rows set here are shown; a row left unset keeps its old text, hidden.
    std::array<std::optional<wxString>, kFactRowCount> rows;
    std::int32_t showTargetAgent = 0; // 0: nothing to show in the game
    bool showTargetVisible = false;
    InstinctQueueFacts instinctQueue;

    // A row set with visible false stays unset.
    void SetRow(FactRowId row, const wxString& text, bool visible = true);
    const std::optional<wxString>& Row(FactRowId row) const;
};

OverviewFacts BuildOverviewFacts(const EngineSnapshot* snapshot);

// "%d:%02d" of the whole hours and the minutes left over; 125 gives "2:05".
wxString MinutesClockText(std::int32_t minutes);

// The brain attends to something else than the motor system acts on: a Creatures 3 / Docking Station
// creature whose first lobe tagged "attn" has a winning neuron that differs from its motor attention.
bool AttentionWarningWanted(const EngineSnapshot* snapshot);

} // namespace Overview
