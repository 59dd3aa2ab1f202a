// The rows of the Behavior tab's two pages, built from a snapshot by plain functions that tests call
// without a display: the "Sleep" page (current state, rest script, rest-script runs, interruptions and
// the selected one) and the "Eating" page (hunger, eating signals, action changes and attention over
// the last 200 BioTicks, remembered food, hunger stimuli, the Eat neuron and its dendrites, and the
// instincts queued for Eat). BehaviorPanel hands them to its tables.
#pragma once

#include "ui/widgets/DataRow.h"

#include <wx/string.h>

#include <cstdint>
#include <optional>
#include <vector>

struct EngineSnapshot;

namespace Behavior {

using Rows = std::vector<InspectorUi::DataRow>;

// Appends a Field/Value row keyed by its position.
void AddFieldRow(Rows& rows, const wxString& field, const wxString& value,
                 std::vector<std::uint32_t> agentIds = {});

// "BioTick 120 (30 ticks ago)", or "Never observed this session" without a tick.
wxString TickAgoText(std::uint32_t now, std::optional<std::uint32_t> at);
// "3 observed (most recent 1 BioTick ago)", or "None observed this session" without a tick.
wxString ObservedCountText(std::uint64_t count, std::uint32_t now, std::optional<std::uint32_t> last);

struct SleepPage {
    Rows state;
    Rows restScript;
    Rows runs;
    Rows interruptions;
    Rows selectedInterruption;
};
// `selectedInterruption`: the sequence of the interruption the user chose, if any.
SleepPage SleepRows(const EngineSnapshot* snapshot, std::optional<std::uint32_t> selectedInterruption);

struct EatingPage {
    Rows hunger;
    Rows eatingSignals;
    Rows actionChanges;
    Rows attention;
    Rows attentionTargets;
    Rows rememberedFood;
    Rows hungerStimuli;
    Rows eatNeuron;
    Rows dendrites[2];
    Rows eatInstincts;
    // New caption texts; none: the captions keep what they show.
    std::optional<wxString> actionChangesCaption;
    std::optional<wxString> rememberedFoodCaption;
};
EatingPage EatingRows(const EngineSnapshot* snapshot);

// The window the action and attention figures count over, in BioTicks.
inline constexpr std::uint32_t kWindowTicks = 200;
// A dendrite row's key without a source neuron.
inline constexpr std::uint64_t kUnconnectedKey = ~std::uint64_t{0};

} // namespace Behavior
