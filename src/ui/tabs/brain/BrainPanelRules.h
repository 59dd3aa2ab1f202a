// The Brain panel's decisions over a snapshot, apart from its controls: which brain a snapshot shows,
// whether a selection still fits it, which game the controls are set up for, what the panel asks the
// reader to capture, and the facts of its status line. The panel calls them; tests call them without
// a display.
#pragma once

#include "engine/model/EngineSnapshot.h"
#include "engine/model/Vocabulary.h"
#include "ui/tabs/brain/BrainMapTypes.h"
#include "ui/widgets/FactLayout.h"

#include <wx/string.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace BrainView {

// The pages of the details notebook, in notebook order; None when the notebook shows no page.
enum class DetailsPage { Neuron, Connections, Pathways, Lobe, AllLobes, None };

// The connections mode choice, by item position.
enum class ConnectionsMode : std::int32_t {
    None = 0,
    SelectedNeuron = 1,
    SelectedLobe = 2,
    WholeBrain = 3,
    Trace = 4,
};

// Which brain a snapshot shows: the session that read it, the creature and the world.
struct BrainKey {
    wxString worldName;
    wxString moniker;
    std::uint64_t sessionId = 0;

    friend bool operator==(const BrainKey&, const BrainKey&) = default;
};

// A snapshot with creature data and a captured brain; only these carry a key, so a failed refresh
// between two readings of one brain keeps the user's place.
bool ShowsBrain(const EngineSnapshot& snapshot);
std::optional<BrainKey> BrainKeyOf(const EngineSnapshot& snapshot);

// A lobe and neuron inside the snapshot's brain (a lobe without neurons holds none).
bool SelectionValid(const EngineSnapshot* snapshot, const std::optional<Selection>& selection);

// What the controls are configured for.
struct GameSetup {
    GameKind game = GameKind::None;
    bool dendriteEndpoints = false;

    friend bool operator==(const GameSetup&, const GameSetup&) = default;
};
// The setup a snapshot asks for, given the current one. Creatures 1 from build 6 and Creatures 2 from
// build 45 report dendrite endpoints; Creatures 3 / Docking Station never. A snapshot that reports no
// build (a placeholder after a failed refresh or a change of target) of the game already configured
// keeps the stored endpoint flag, so that the user's metric, measure and connection mode survive it.
GameSetup SetupFor(const EngineSnapshot& snapshot, const GameSetup& current);
// Whether the connections choice can be used in a setup: Creatures 3 / Docking Station, or a game that
// reports dendrite endpoints.
bool ConnectionsUsable(const GameSetup& setup);

// What ApplySnapshot does with the selection.
struct SnapshotOutcome {
    bool keyComputed = false;
    bool brainChanged = false;
    bool clearSelection = false; // a selection existed and no longer belongs to the brain shown
};
// `key` is updated in place when the snapshot carries one (it is never cleared).
SnapshotOutcome ApplySnapshotKey(const EngineSnapshot* snapshot, std::optional<BrainKey>& key,
                                 const std::optional<Selection>& selection);

struct CaptureInputs {
    GameSetup setup;
    ConnectionsMode mode = ConnectionsMode::None;
    bool menuPending = false;
    bool lobeRequested = false;
    DetailsPage page = DetailsPage::Neuron;
    bool includeOutgoing = false;
};
// 0 no dendrites, 1 the lobes of the selected neurons, 2 the whole brain.
std::int32_t RequiredCaptureLevel(const CaptureInputs& in);

struct LobeRequestInputs {
    GameKind game = GameKind::None;
    const EngineSnapshot* snapshot = nullptr;
    bool shownOnScreen = false;
    bool updatesPaused = false;
    std::optional<Selection> hover;
};
// The Combination lobe of a Creatures 3 / Docking Station brain, while it is hovered, or whatever the
// pointer does while updates are paused (then no reading follows the pointer).
std::optional<std::int32_t> RequestedLobe(const LobeRequestInputs& in);

// The first lobe with exactly this token; none without a brain.
std::optional<std::int32_t> FindLobeByToken(const EngineSnapshot* snapshot, const std::string& token);

// The status line's facts of a brain snapshot: how many consecutive reads the Creatures 1 values come
// from, and why the dendrite totals are missing.
std::vector<InspectorUi::Fact> BrainStatusFacts(const EngineSnapshot& snapshot, const GameSetup& setup);
// The status line's text without a brain.
wxString NoBrainStatus(const EngineSnapshot* snapshot);

// Whether the option check boxes, `checksWidth` wide, share a line of the wrapping option row with
// another option when the options before them are `before` wide each (borders included) and the row
// `rowWidth`: the row fills a line until the next option would reach past its end.
bool ChecksShareALine(const std::vector<int>& before, int checksWidth, int rowWidth);

inline constexpr const char* kWaitingForBrain = "Waiting for brain data...";
// Missing capture data that a later reading brings.
inline constexpr const char* kWaitingForCapture = "Waiting for the next capture";
inline constexpr const char* kMapHint =
    "Arrow keys move between neurons. Page Up/Down switch lobes. Scroll or use +/- to zoom. Drag to pan.";

} // namespace BrainView
