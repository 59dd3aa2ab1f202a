/*
 * Holds the main window's decisions as functions that touch no window: which tabs a game and build
 * get, what the engine reader is asked for, and which texts and button states follow from a
 * snapshot. The tab table feeds both the page list and the default needs. BuildInspectionRequest
 * merges the needs of the tabs and brain windows into one request, and AdjustToRequest later fits
 * a snapshot read for an earlier request to the latest one. Nothing is remembered here between
 * calls: the only state that carries over is the PageModeState that the caller passes to
 * NextPageMode.
 */
#include "ui/MainWindowRules.h"
#include "labels/NumberFormat.h"

#include "engine/model/C1DataSnapshot.h"
#include "engine/model/C2CaptureFields.h"
#include "ui/tabs/behavior/BehaviorCapture.h"
#include "ui/tabs/body/BodyCapture.h"
#include "ui/tabs/brain/BrainCapture.h"
#include "ui/tabs/c3events/C3EventsCapture.h"
#include "ui/tabs/c3learning/C3LearningCapture.h"
#include "ui/tabs/connections/ConnectionsCapture.h"
#include "ui/tabs/events/EventsCapture.h"
#include "ui/tabs/learning/LearningCapture.h"
#include "ui/tabs/overview/OverviewCapture.h"
#include "ui/tabs/senses/SensesCapture.h"

#include <algorithm>
#include <charconv>

namespace MainWindowRules {

// The masks as the page table of the main window has always stored them.
static_assert(PageMasks::kEveryGame == 62 && PageMasks::kBrainGames == 60 && PageMasks::kDetailGames == 28 &&
              PageMasks::kClassicDetailGames == 20 && PageMasks::kCreatures3 == 8 &&
              PageMasks::kCreatures2Detail == 4);

namespace {
// The tabs' needs in their initial state.
CaptureNeeds NoNeeds(GameKind) {
    return {};
}
// The table stores one function type that takes the game kind. This wrapper and those below adapt
// capture functions with other parameters to it; the Learning and Behavior functions go into the
// table directly.
CaptureNeeds OverviewNeeds(GameKind) {
    return Overview::CaptureNeedsOf();
}
CaptureNeeds BrainNeedsOf(GameKind) {
    return Brain::CaptureNeedsOf(BrainNeeds{});
}
CaptureNeeds ConnectionsNeeds(GameKind) {
    return Connections::CaptureNeedsOf(std::nullopt);
}
CaptureNeeds SensesNeeds(GameKind) {
    return Senses::CaptureNeedsOf();
}
CaptureNeeds BodyNeeds(GameKind) {
    return Body::CaptureNeedsOf(std::nullopt, std::nullopt);
}
CaptureNeeds C3LearningNeeds(GameKind) {
    return C3Learning::CaptureNeedsOf(true);
}
CaptureNeeds EventsNeeds(GameKind) {
    return Events::CaptureNeedsOf();
}
CaptureNeeds C3EventsNeeds(GameKind) {
    return C3Events::CaptureNeedsOf();
}
} // namespace

// SpecOf uses the TabId as the row number, so the rows must stay in the order of the enum.
// TabsOfMode also returns tabs in this order. Two rows are captioned "Learning" and two "Events";
// their masks, 20 and 8, share no bit, so no mode shows both of a pair.
const std::array<TabSpec, kTabCount> kTabTable = {{
    {TabId::Overview, "Overview", PageMasks::kEveryGame, Delivery::EverySnapshot, OverviewNeeds},
    {TabId::Brain, "Brain", PageMasks::kBrainGames, Delivery::EverySnapshot, BrainNeedsOf},
    {TabId::Connections, "Connections", PageMasks::kCreatures3, Delivery::RequestDependent, ConnectionsNeeds},
    {TabId::Senses, "Senses", PageMasks::kDetailGames, Delivery::RequestDependent, SensesNeeds},
    {TabId::Body, "Body", PageMasks::kEveryGame, Delivery::RequestDependent, BodyNeeds},
    {TabId::Learning, "Learning", PageMasks::kClassicDetailGames, Delivery::RequestDependent,
     Learning::CaptureNeedsOf},
    {TabId::C3Learning, "Learning", PageMasks::kCreatures3, Delivery::RequestDependent, C3LearningNeeds},
    {TabId::Events, "Events", PageMasks::kClassicDetailGames, Delivery::RequestDependent, EventsNeeds},
    {TabId::C3Events, "Events", PageMasks::kCreatures3, Delivery::EverySnapshot, C3EventsNeeds},
    {TabId::Behavior, "Behavior", PageMasks::kCreatures2Detail, Delivery::RequestDependent,
     Behavior::CaptureNeedsOf},
    {TabId::History, "History", PageMasks::kEveryGame, Delivery::EverySnapshot, NoNeeds},
    {TabId::Diagnostics, "Diagnostics", PageMasks::kEveryGame, Delivery::EverySnapshot, NoNeeds},
}};

// Returns an entry for every row of the table, including tabs that the target game does not show;
// callers that need only the shown ones have to filter with TabsOfMode.
std::vector<std::pair<TabId, CaptureNeeds>> DefaultTabNeeds(GameKind target) {
    std::vector<std::pair<TabId, CaptureNeeds>> needs;
    for (const TabSpec& spec : kTabTable)
        needs.emplace_back(spec.id, spec.defaultNeeds(target));
    return needs;
}

// The id is used as an index without a range check, so it must be the id of a table row.
const TabSpec& SpecOf(TabId id) {
    return kTabTable[static_cast<std::size_t>(id)];
}

// Picks the page mode and remembers in state whether the build is capable. A build of 0 or less
// counts as unknown and keeps the earlier verdict as long as the game is the same. For example,
// Creatures2 with build 45 gives the full mode, a following build 0 keeps it, and a change to
// Creatures1 with build 0 gives Creatures1Early.
PageMode NextPageMode(PageModeState& state, GameKind game, std::int32_t build) {
    // A change of game decides afresh even without a known build, so one game's verdict never
    // carries over to another. The full pages start at build 6 for Creatures1 and at build 45 for
    // Creatures2.
    if (build > 0 || game != state.lastGame)
        state.buildCapable =
            (game == GameKind::Creatures1 && build > 5) || (game == GameKind::Creatures2 && build > 44);
    // Stored only after the comparison above has used the previous game.
    state.lastGame = game;
    switch (game) {
    case GameKind::Creatures1:
        return state.buildCapable ? PageMode::Creatures1 : PageMode::Creatures1Early;
    case GameKind::Creatures2:
        return state.buildCapable ? PageMode::Creatures2 : PageMode::Creatures2Early;
    case GameKind::Creatures3:
        return PageMode::Creatures3;
    default:
        return PageMode::NoGame;
    }
}

// The mode's numeric value is the bit to look up: mask 20 is 16 + 4, so it covers modes 4 and 2.
// The range check comes first because a shift by a negative count or by 32 and more is undefined.
bool ModeHasPage(PageMask mask, PageMode mode) {
    const auto bit = static_cast<std::int32_t>(mode);
    return bit >= 0 && bit < 32 && ((mask >> bit) & 1u) != 0;
}

std::vector<TabId> TabsOfMode(PageMode mode) {
    std::vector<TabId> tabs;
    for (const TabSpec& spec : kTabTable)
        if (ModeHasPage(spec.mask, mode))
            tabs.push_back(spec.id);
    return tabs;
}

// Builds the one request that serves the visible tab and all brain windows: first the page detail,
// then the event monitoring, then the brain needs, and last the sections for the older games.
// Fields that do not apply to the target game keep their defaults or are cleared.
InspectionRequest BuildInspectionRequest(const InspectionInputs& in) {
    InspectionRequest request;
    const GameKind t = in.targetKind;
    const bool c3 = t == GameKind::Creatures3;
    const bool p = in.updatesPaused;
    const auto visible = [&](TabId id) { return in.visible && *in.visible == id; };
    // While updates are paused the needs of all tabs count, not just those of the visible one,
    // since no regular reading follows when the user changes tabs.
    const auto applies = [&](TabId id) { return p || visible(id); };

    // The detail of the visible page.
    for (const auto& [id, needs] : in.tabs) {
        // The request has room for a single page, so the page detail comes from the visible tab
        // even while updates are paused.
        if (!visible(id))
            continue;
        switch (needs.page) {
        case InspectionPage::SensoryDetail:
        case InspectionPage::BodyDetail:
            request.page = needs.page;
            if (c3)
                request.locus = needs.locus;
            break;
        case InspectionPage::Tract:
        case InspectionPage::Learning:
            // For the other games these two pages are not requested and request.page keeps its
            // default.
            if (c3) {
                request.page = needs.page;
                request.tract = needs.tract;
            }
            break;
        default:
            break;
        }
    }
    if (c3) {
        for (const auto& [id, needs] : in.tabs) {
            // Read before the applies test, so a hidden tab's setting counts too. If several tabs
            // set it, the last one in the list wins.
            if (needs.monitorEvents)
                request.monitor.recordEvents = *needs.monitorEvents;
            if (!applies(id))
                continue;
            // There is one ledger chemical, so the last applicable tab that names one wins, while
            // the two flags below are on if any applicable tab wants them.
            if (needs.ledgerChemical)
                request.monitor.ledgerChemical = needs.ledgerChemical;
            request.monitor.instinctQueue = request.monitor.instinctQueue || needs.instinctQueue;
            request.monitor.dreamKnowledge = request.monitor.dreamKnowledge || needs.dreamKnowledge;
        }
    }

    std::vector<std::pair<std::int32_t, std::int32_t>> neurons;
    std::int32_t level = 0;
    bool brainWanted = false;
    // Adds the needs of one brain panel to the shared lists and raises the common level to the
    // highest one asked for. A negative level counts as 0: panels with -1 and 2 give 2.
    const auto take = [&](const BrainNeeds& needs) {
        if (needs.pendingMenuNeuron)
            neurons.push_back(*needs.pendingMenuNeuron);
        if (needs.requestedLobe)
            request.lobes.push_back(*needs.requestedLobe);
        // A tab that lists its selected neuron's dendrites needs that neuron's lobe read.
        if (needs.selectedNeuron && needs.requiredLevel >= 1)
            request.lobes.push_back(needs.selectedNeuron->first);
        level = std::max(level, std::max(needs.requiredLevel, 0));
        brainWanted = true;
    };
    for (const auto& [id, needs] : in.tabs)
        if (needs.brain && applies(id))
            take(*needs.brain);
    // Brain windows count whichever tab is visible, as they are windows of their own.
    for (const BrainNeeds& scan : in.brainScans)
        take(scan);
    // The Creatures 1 and 2 readers read a neuron's variables and dendrites only when it is asked for:
    // the neuron that each Brain panel shows.
    if (!c3) {
        // These come after all menu neurons that take has collected, which matters for the
        // Creatures1 choice of the first neuron below.
        for (const auto& [id, needs] : in.tabs)
            if (needs.brain && needs.brain->selectedNeuron && applies(id))
                neurons.push_back(*needs.brain->selectedNeuron);
        for (const BrainNeeds& scan : in.brainScans)
            if (scan.selectedNeuron)
                neurons.push_back(*scan.selectedNeuron);
    }
    if (c3) {
        // The level is cast straight to the enum, so the values of requiredLevel must match those
        // of ConnectionsScope.
        request.connections = static_cast<ConnectionsScope>(level);
        // Only this scope uses the lobe list. A neuron asked for from a menu needs its lobe read
        // as well, so those lobes are added here.
        if (request.connections == ConnectionsScope::LobeTracts) {
            for (const auto& pair : neurons)
                request.lobes.push_back(pair.first);
            // std::unique removes only neighbouring duplicates, so the list is sorted first: 3, 1,
            // 3 becomes 1, 3.
            std::sort(request.lobes.begin(), request.lobes.end());
            request.lobes.erase(std::unique(request.lobes.begin(), request.lobes.end()), request.lobes.end());
        } else {
            request.lobes.clear();
        }
    } else {
        // For a build that is not capable the scope keeps its default, whatever level the panels
        // asked for.
        if (in.buildCapable)
            request.connections = static_cast<ConnectionsScope>(level);
        request.lobes.clear();
    }

    // The serial goes along with the agent so that ShowTargetWasGone can tell which request an
    // answer belongs to.
    if (t == GameKind::Creatures2) {
        request.classic.focusAgent = in.showAgent;
        request.classic.focusSerial = in.showSerial;
    }

    if (in.buildCapable) {
        ClassicSections& c = request.classic;
        c.lobeDetails = request.connections == ConnectionsScope::AllTracts || brainWanted;
        // Creatures1 has a field for one neuron, and it gets the first collected. With a menu
        // neuron (2, 5) and a selected neuron (2, 7) that is (2, 5). The full list still goes into
        // the classic sections.
        if (t == GameKind::Creatures1 && !neurons.empty())
            request.classicNeuron = neurons.front();
        c.neurons = neurons;
        for (const auto& [id, needs] : in.tabs) {
            // Like monitorEvents above, this is taken from hidden tabs too, and the last tab that
            // sets it wins.
            if (needs.recordEvents)
                c.recordEvents = *needs.recordEvents;
            if (!applies(id))
                continue;
            c.memory = c.memory || needs.classic.memory;
            c.goals = c.goals || needs.classic.goals;
            c.organs = c.organs || needs.classic.organs;
            c.instincts = c.instincts || needs.classic.instincts;
            // The tabs' own neurons are appended to those of the brain panels. Neither this list
            // nor the chemicals is sorted or freed of duplicates.
            c.neurons.insert(c.neurons.end(), needs.classic.neurons.begin(), needs.classic.neurons.end());
            c.chemicals.insert(c.chemicals.end(), needs.classic.chemicals.begin(),
                               needs.classic.chemicals.end());
        }
    }
    return request;
}

// Fits a snapshot to the latest request, so that a tab is not given detail read for another page,
// tract or locus. When these three match, the same pointer comes back and nothing is copied.
std::shared_ptr<const EngineSnapshot> AdjustToRequest(const std::shared_ptr<const EngineSnapshot>& snapshot,
                                                      const InspectionRequest& last, bool updatesPaused) {
    if (!snapshot)
        return snapshot;
    const InspectionRequest& readFor = snapshot->inspection.request;
    const bool sameDetail = readFor.page == last.page && readFor.tract == last.tract;
    if (sameDetail && readFor.locus == last.locus)
        return snapshot;
    // The snapshot is shared and const, so the changes go into a copy and other holders keep
    // seeing the original.
    auto copy = std::make_shared<EngineSnapshot>(*snapshot);
    // Same page and tract but another locus: the rest of the body detail still holds, and only the
    // value, tick and error of the old locus are cleared.
    if (sameDetail) {
        if (copy->inspection.body) {
            copy->inspection.body->locusValue.reset();
            copy->inspection.body->locusTick.reset();
            copy->inspection.body->locusError.clear();
        }
    } else {
        // The detail belongs to another page or tract, so none of it is kept.
        copy->inspection = InspectionResult{};
    }
    copy->inspection.request = last;
    // With updates running the next reading fills the gap; while they are paused the result is
    // marked as needing a refresh.
    copy->inspection.needsRefresh = updatesPaused;
    return copy;
}

namespace {
wxString GenusText(std::int32_t genus) {
    switch (genus) {
    case 1:
        return "Norn";
    case 2:
        return "Grendel";
    case 3:
        return "Ettin";
    case 4:
        return "Shee";
    default:
        return "Creature";
    }
}

wxString Number(long long value) {
    return InspectorUi::FormatInteger(value);
}

// A show-in-game request of Creatures 2 that the reader served and that found no such object.
bool ShowTargetWasGone(const EngineSnapshot& s, std::uint64_t showSerial) {
    // A serial of 0 means that no show-in-game request was made.
    if (s.game != GameKind::Creatures2 || !s.classicDetails || showSerial == 0)
        return false;
    const C2Details::FocusRecord focus = C2Details::FocusOf(*s.classicDetails);
    // The serials must be equal, or the answer to an earlier request would be taken for this one.
    // A found without a value is no answer yet and does not count as gone.
    return focus.serial == showSerial && focus.found == std::optional<bool>(false);
}

wxString OneDecimal(double value) {
    return InspectorUi::FormatFixedDecimals(value, 1);
}

wxString GameShortName(const EngineSnapshot& s) {
    // Only Creatures3 uses the name reported by the engine; without one, "C3/DS" is shown, as it
    // is for a game kind that has no name here.
    if (s.game == GameKind::Creatures3 && !s.gameName.empty())
        return wxString::FromUTF8(s.gameName);
    return s.game == GameKind::Creatures1 ? "C1" : s.game == GameKind::Creatures2 ? "C2" : "C3/DS";
}
} // namespace

// Builds a creature's label from its name and what identifies it in the target game. An unnamed
// creature of genus 1 with id 12 reads "Unnamed creature (Norn, #12)" for Creatures2 and "Unnamed
// creature (#12)" for Creatures3.
wxString CreatureLabel(const CreatureEntry& entry, TargetGame targetGame) {
    const wxString name = entry.name.empty() ? wxString("Unnamed creature") : entry.name;
    switch (GameKindFromTargetGame(targetGame)) {
    case GameKind::Creatures2:
        return name + " (" + GenusText(entry.genus) + ", #" + Number(entry.identity.uniqueId) + ")";
    case GameKind::Creatures1:
        return name + " (" + GenusText(entry.genus) + ", " + wxString::FromUTF8(entry.identity.moniker) + ")";
    default:
        return name + " (#" + Number(entry.identity.uniqueId) + ")";
    }
}

// Joins the known parts with commas and skips the empty ones, so there is never a leading or
// doubled comma. With port 0, no game name, world "Eden" and path "/games" the line is "Eden,
// /games".
wxString EngineChoiceLine(const EngineChoice& choice) {
    wxString line;
    if (choice.port >= 1)
        line = "Port " + Number(choice.port);
    const auto add = [&](const wxString& text) {
        if (text.empty())
            return;
        if (!line.empty())
            line += ", ";
        line += text;
    };
    add(choice.gameName);
    add(choice.world);
    add(choice.path);
    return line;
}

wxString EngineListPrompt(GameKind gameKind) {
    return gameKind == GameKind::Creatures3 ? "Select an engine..." : "Select a socket port...";
}

namespace {

// The game clock of a Creatures 1 reading, in minutes since midnight.
std::optional<std::int32_t> WorldClockMinutes(const EngineSnapshot& snapshot) {
    if (snapshot.game == GameKind::Creatures1 && snapshot.c1Record)
        return snapshot.c1Record->worldTimeMinutes;
    return std::nullopt;
}

} // namespace

// Works out the message and the two status fields from one snapshot. Later steps override or
// extend earlier ones, so their order sets what the user sees when several things are true at
// once.
StatusTexts ComputeStatusTexts(const StatusInputs& in) {
    StatusTexts texts;
    const EngineSnapshot* s = in.snapshot;
    // A stale snapshot is not read at all, just like a missing one. field1 stays empty in this
    // case, and the paused note is not added.
    if (in.stale || s == nullptr) {
        texts.message = "Changing creature...";
        texts.field2 = "Waiting for creature data...";
    } else {
        const wxString g = GameShortName(*s);
        // A search hides the connection text in field1 whatever the status is; field2 still
        // follows the status.
        if (s->searching) {
            texts.field1 = wxString("Looking for a running game...");
        } else {
            switch (s->status) {
            case SnapshotStatus::WaitingForEngine:
                texts.field1 = wxString("Connecting...");
                break;
            case SnapshotStatus::CreatureData:
                texts.field1 = g + " connected";
                break;
            case SnapshotStatus::NoCreature:
                texts.field1 = "Connected to " + g + ". Creature unavailable.";
                break;
            case SnapshotStatus::ChooseEngine:
                texts.field1 = "More than one " + (s->game == GameKind::Creatures3 ? wxString("C2E") : g) +
                               " instance is running. Choose one from the Engine list.";
                break;
            default:
                texts.field1 = wxString("Refresh failed");
                break;
            }
        }
        switch (s->status) {
        case SnapshotStatus::CreatureData: {
            const std::optional<std::int32_t> clock = WorldClockMinutes(*s);
            // Splits the minutes since midnight into hours and minutes: 125 gives "World 2:05".
            // Readings without that clock show the tick count.
            texts.field2 = clock ? wxString::Format("World %d:%02d", static_cast<int>(*clock / 60),
                                                    static_cast<int>(*clock % 60))
                                 : "Tick " + Number(s->creature.worldTick);
            // While updates are paused no reading arrives and the age only counts up: in whole seconds it
            // changes once a second rather than on every poll, so a paused window seldom redraws.
            const std::int64_t ageNs = std::max<std::int64_t>(0, in.now - s->capturedAt);
            // Integer division drops the fraction, so an age of 2.7 seconds reads "2 s ago" while
            // paused and "2.7 s ago" otherwise. A capture time later than now was already raised
            // to an age of 0.
            if (in.updatesPaused)
                texts.field2 += ", " + Number(ageNs / 1'000'000'000) + " s ago";
            else
                texts.field2 += ", " + OneDecimal(static_cast<double>(ageNs) / 1e9) + " s ago";
            break;
        }
        case SnapshotStatus::NoCreature:
            texts.field2 = wxString::FromUTF8(s->worldName);
            break;
        case SnapshotStatus::ChooseEngine:
            // field2 stays empty here, which is why the paused note below has a form without a
            // comma.
            break;
        default:
            texts.field2 = "No current creature data";
            break;
        }
        if (s->creature.valid) {
            const wxString name = s->creature.name.empty() ? wxString("Unnamed creature") : s->creature.name;
            texts.message = name + " in " + wxString::FromUTF8(s->worldName);
        } else {
            texts.message = s->creature.error.empty() ? wxString("No creature selected")
                                                      : wxString::FromUTF8(s->creature.error);
        }
        // One of these at most replaces the creature text, in this order: a control error hides
        // the busy notice, which in turn hides the notice about a missing object.
        if (!s->controlError.empty())
            texts.message = wxString::FromUTF8(s->controlError);
        else if (in.busy)
            texts.message = "Waiting for the game to respond...";
        else if (ShowTargetWasGone(*s, in.showSerial))
            texts.message = "That object no longer exists in the game";
        if (in.updatesPaused) {
            if (texts.field2.empty())
                texts.field2 = "Updates paused";
            else
                texts.field2 += ", updates paused";
        }
    }
    return texts;
}

// Derives labels and enabled states for the toolbar from the snapshot and the window's state. A
// missing snapshot is allowed and leaves pause, step and show-in-game disabled.
ControlStates ComputeControlStates(const ControlInputs& in) {
    const EngineSnapshot* s = in.snapshot;
    const bool c1 = in.targetGame == TargetGame::Creatures1;
    // The paused state is optional in a snapshot. While it is unknown the button reads "Pause
    // game" but is disabled, as there is no telling which way it would switch.
    const bool known = s != nullptr && s->paused.has_value();
    const bool paused = known && *s->paused;
    ControlStates out;
    out.pauseLabel = paused ? "Resume game" : "Pause game";
    out.pauseTip = c1 ? "Creatures 1 can't be paused." : "Pause or resume the game's simulation";
    out.pauseEnabled = known && !in.busy && !c1 && !in.stale;
    // Stepping needs a game known to be paused, with no command pending and no creature change
    // under way.
    const bool ready = paused && !in.busy && !in.stale;
    switch (in.targetGame) {
    case TargetGame::Creatures3:
        out.stepEnabled = ready;
        break;
    case TargetGame::Creatures2:
        // Creatures2 can be stepped only with a capable build, the same condition that gives it
        // the full pages.
        out.stepEnabled = ready && in.buildCapable;
        break;
    default:
        out.stepEnabled = false;
        break;
    }
    // A manual refresh is offered only while the automatic updates are paused.
    out.refreshEnabled = in.updatesPaused;
    out.showInGameShown = !c1;
    // The creature must have been read and have an id above 0, since a valid entry without such an
    // id gives the game nothing to show.
    out.showInGameEnabled = !c1 && !in.stale && s != nullptr && s->status == SnapshotStatus::CreatureData &&
                            s->creature.valid && s->creature.uniqueId > 0;
    return out;
}

// The engine's own name is used only when the snapshot is of the target game. Right after a change
// of target the last snapshot can still be of the previous game, and the title then falls back to
// the fixed name of the new one.
wxString WindowTitle(const EngineSnapshot* snapshot, TargetGame targetGame) {
    const GameKind kind = GameKindFromTargetGame(targetGame);
    wxString name;
    if (snapshot != nullptr && snapshot->game == kind && kind == GameKind::Creatures3 &&
        !snapshot->gameName.empty())
        name = wxString::FromUTF8(snapshot->gameName);
    else
        name = kind == GameKind::Creatures1   ? "Creatures 1"
               : kind == GameKind::Creatures2 ? "Creatures 2"
                                              : "Creatures 3 / Docking Station";
    return "Quorlin - " + name;
}

} // namespace MainWindowRules
