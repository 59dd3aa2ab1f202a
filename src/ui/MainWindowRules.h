// The main window's rules as plain functions, apart from its controls: which tabs each game shows,
// what the visible tabs ask the reader to capture, and the texts of the status line, the title, the
// Creature choice and the Engine choice, and the state of the game buttons. Tests call them without a
// display.
#pragma once

#include "engine/model/EngineSnapshot.h"
#include "engine/model/InspectionRequest.h"
#include "engine/model/LocusQuery.h"
#include "engine/model/Vocabulary.h"
#include "ui/tabs/CaptureNeeds.h"

#include <wx/string.h>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace MainWindowRules {

// The tabs of the main window, in notebook order.
enum class TabId {
    Overview,
    Brain,
    Connections,
    Senses,
    Body,
    Learning,   // Creatures 1 and 2
    C3Learning, // Creatures 3 / Docking Station
    Events,     // Creatures 1 and 2
    C3Events,   // Creatures 3 / Docking Station
    Behavior,
    History,
    Diagnostics,
};

// Every applied snapshot, or the current snapshot adjusted to the last inspection request after every
// applied snapshot, creature change, inspection change and page change.
enum class Delivery { EverySnapshot, RequestDependent };

// Which set of pages the notebook shows, from the snapshot's game and engine build. The numbers are
// the bit positions of the page masks.
enum class PageMode : std::int32_t {
    NoGame = 0,          // a game kind that names no game
    Creatures1Early = 1, // Creatures 1 with engine build below 6
    Creatures2 = 2,      // Creatures 2 with engine build 45 or later
    Creatures3 = 3,      // Creatures 3 / Docking Station
    Creatures1 = 4,      // Creatures 1 with engine build 6 or later
    Creatures2Early = 5, // Creatures 2 with engine build below 45
};

// A set of page modes: bit n set, the page is present in page mode n.
using PageMask = std::uint32_t;
constexpr PageMask MaskOf(PageMode mode) {
    return PageMask{1} << static_cast<std::int32_t>(mode);
}
namespace PageMasks {
inline constexpr PageMask kEveryGame = MaskOf(PageMode::Creatures1Early) | MaskOf(PageMode::Creatures2) |
                                       MaskOf(PageMode::Creatures3) | MaskOf(PageMode::Creatures1) |
                                       MaskOf(PageMode::Creatures2Early);
// Every game whose brain is read: all but Creatures 1 before build 6.
inline constexpr PageMask kBrainGames = kEveryGame & ~MaskOf(PageMode::Creatures1Early);
// Creatures 3 / Docking Station and the Creatures 1 and 2 builds that capture the detail sections.
inline constexpr PageMask kDetailGames =
    MaskOf(PageMode::Creatures2) | MaskOf(PageMode::Creatures3) | MaskOf(PageMode::Creatures1);
// The Creatures 1 and 2 builds that capture the detail sections.
inline constexpr PageMask kClassicDetailGames = MaskOf(PageMode::Creatures2) | MaskOf(PageMode::Creatures1);
inline constexpr PageMask kCreatures2Detail = MaskOf(PageMode::Creatures2);
inline constexpr PageMask kCreatures3 = MaskOf(PageMode::Creatures3);
} // namespace PageMasks

struct TabSpec {
    TabId id;
    const char* label;
    PageMask mask;
    Delivery delivery;
    // What the tab asks to capture in its initial state; stands for a tab that is not registered.
    CaptureNeeds (*defaultNeeds)(GameKind target);
};

inline constexpr int kTabCount = 12;
extern const std::array<TabSpec, kTabCount> kTabTable;
const TabSpec& SpecOf(TabId id);

// The orders in which the frame hands its tabs their snapshots, which are not the notebook's: the tabs
// that take every snapshot, then (after every applied snapshot, creature change, inspection change and
// page change) the request-dependent ones.
inline constexpr std::array<TabId, 5> kEverySnapshotOrder = {TabId::Overview, TabId::Brain, TabId::History,
                                                             TabId::Diagnostics, TabId::C3Events};
inline constexpr std::array<TabId, 7> kRequestDependentOrder = {
    TabId::Connections, TabId::Senses, TabId::Body,    TabId::C3Learning,
    TabId::Learning,    TabId::Events, TabId::Behavior};
// The order of the theme change: each tab's ApplyTheme, followed for some by a full refresh.
struct ThemeStep {
    TabId id;
    bool fullRefresh;
};
inline constexpr std::array<ThemeStep, kTabCount> kThemeOrder = {{
    {TabId::Overview, false},
    {TabId::Brain, true},
    {TabId::History, false},
    {TabId::Diagnostics, false},
    {TabId::Connections, false},
    {TabId::Senses, true},
    {TabId::Body, true},
    {TabId::Learning, true},
    {TabId::Events, false},
    {TabId::Behavior, true},
    {TabId::C3Learning, true},
    {TabId::C3Events, false},
}};

struct PageModeState {
    GameKind lastGame = GameKind::None;
    bool buildCapable = false;
};
// The page mode of a snapshot's game kind and engine build. The build test is taken afresh when the
// game changes or a build is reported; a snapshot of the same game without a build keeps the last
// result. A game kind that names no game gives NoGame.
PageMode NextPageMode(PageModeState& state, GameKind game, std::int32_t build);
// The tabs of a page mode, in notebook order; none for a value that is no bit of a mask.
std::vector<TabId> TabsOfMode(PageMode mode);
bool ModeHasPage(PageMask mask, PageMode mode);

// What the frame gathers from its tabs and Brain Scan windows.
struct InspectionInputs {
    GameKind targetKind = GameKind::Creatures3; // the game of the session's target
    bool updatesPaused = false;
    bool buildCapable = false;
    std::optional<TabId> visible; // the selected page, none when no page is selected
    // The needs of every tab, in notebook order (a tab that is not registered by its defaultNeeds).
    std::vector<std::pair<TabId, CaptureNeeds>> tabs;
    std::vector<BrainNeeds> brainScans; // the Brain tabs of the Brain Scan windows, in child order
    std::int32_t showAgent = 0;
    std::uint64_t showSerial = 0;
};

// Every tab's needs in the initial state of the tabs, for a target game.
std::vector<std::pair<TabId, CaptureNeeds>> DefaultTabNeeds(GameKind target);

// The one request the tabs' needs add up to. A tab's page, tract and locus count while it is the
// visible page; its other needs while it is visible or updates are paused; its "Record events" box
// always. The Creatures 1 and 2 sections are asked only of the builds that capture them.
InspectionRequest BuildInspectionRequest(const InspectionInputs& in);

// The snapshot handed to the request-dependent tabs: the snapshot itself when it was read for the same
// detail, tract and locus as the last request; otherwise a copy without the results it cannot answer,
// carrying the last request and the frame's pause state (the tabs then ask for a manual reading).
std::shared_ptr<const EngineSnapshot> AdjustToRequest(const std::shared_ptr<const EngineSnapshot>& snapshot,
                                                      const InspectionRequest& last, bool updatesPaused);

// The Creature choice's text of a roster entry, by the target's game.
wxString CreatureLabel(const CreatureEntry& entry, TargetGame targetGame);
// The Engine choice's line of an offered engine.
wxString EngineChoiceLine(const EngineChoice& choice);
// The Engine choice's first, prompting item.
wxString EngineListPrompt(GameKind gameKind);

struct StatusInputs {
    const EngineSnapshot* snapshot = nullptr;
    bool stale = false;
    bool updatesPaused = false;
    bool busy = false;
    std::int64_t now = 0; // steady clock, nanoseconds
    // Creatures 2: the serial of the last show-in-game request, whose outcome the reader reports.
    std::uint64_t showSerial = 0;
};
struct StatusTexts {
    wxString message;               // field 0, before a transient message
    std::optional<wxString> field1; // empty: leave the field as it is
    wxString field2;
};
StatusTexts ComputeStatusTexts(const StatusInputs& in);

// The game buttons of the toolbar, from the current snapshot, the session's target game and the frame's
// state.
struct ControlInputs {
    const EngineSnapshot* snapshot = nullptr;
    TargetGame targetGame = TargetGame::Creatures3;
    bool stale = false;
    bool busy = false;
    bool updatesPaused = false;
    bool buildCapable = false;
};
struct ControlStates {
    wxString pauseLabel; // "Pause game" or "Resume game"
    wxString pauseTip;
    bool pauseEnabled = false;
    bool stepEnabled = false;
    bool refreshEnabled = false;
    bool showInGameShown = false;
    bool showInGameEnabled = false;
};
ControlStates ComputeControlStates(const ControlInputs& in);

// "Quorlin - " and the game's name: the snapshot's when it is of the target's game, else the target's.
wxString WindowTitle(const EngineSnapshot* snapshot, TargetGame targetGame);

} // namespace MainWindowRules
