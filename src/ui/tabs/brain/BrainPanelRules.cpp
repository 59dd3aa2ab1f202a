/*
 * Turns a snapshot and the panel's current state into decisions, using the arguments alone; the
 * only thing carried from call to call is the brain key that the caller owns and ApplySnapshotKey
 * updates. ShowsBrain gates BrainKeyOf, whose key tells ApplySnapshotKey whether a selection may
 * stay. The GameSetup from SetupFor feeds ConnectionsUsable, which in turn limits what
 * RequiredCaptureLevel asks for.
 */
#include "ui/tabs/brain/BrainPanelRules.h"

#include "engine/model/C1DataSnapshot.h"
#include "engine/model/CreatureTexts.h"
#include "labels/NumberFormat.h"

namespace BrainView {

bool ShowsBrain(const EngineSnapshot& snapshot) {
    return snapshot.status == SnapshotStatus::CreatureData && snapshot.brain.valid;
}

std::optional<BrainKey> BrainKeyOf(const EngineSnapshot& snapshot) {
    if (!ShowsBrain(snapshot))
        return std::nullopt;
    // The snapshot's generation fills sessionId, so the same creature in the same world counts as
    // another brain once the generation differs.
    return BrainKey{wxString::FromUTF8(snapshot.worldName), snapshot.creature.moniker, snapshot.generation};
}

bool SelectionValid(const EngineSnapshot* snapshot, const std::optional<Selection>& selection) {
    if (snapshot == nullptr || !selection)
        return false;
    const std::vector<BrainLobe>& lobes = snapshot->brain.lobes;
    // The lobe index must be proved in range before it is used below; the neuron index is then
    // checked against that lobe alone, since lobes differ in size.
    if (lobes.empty() || selection->lobe < 0 || static_cast<std::size_t>(selection->lobe) >= lobes.size())
        return false;
    const BrainLobe& lobe = lobes[static_cast<std::size_t>(selection->lobe)];
    return !lobe.neurons.empty() && selection->neuron >= 0 &&
           static_cast<std::size_t>(selection->neuron) < lobe.neurons.size();
}

GameSetup SetupFor(const EngineSnapshot& snapshot, const GameSetup& current) {
    const GameKind game = snapshot.game;
    const std::int32_t build = snapshot.engineBuild;
    // Without a build number the endpoint flag can't be derived, so it is kept, but only for the
    // same game. A change of game with build 0 falls through and gets endpoints false.
    if (build <= 0 && game == current.game)
        return current;
    const bool endpoints =
        (game == GameKind::Creatures1 && build >= 6) || (game == GameKind::Creatures2 && build >= 45);
    return GameSetup{game, endpoints};
}

bool ConnectionsUsable(const GameSetup& setup) {
    return setup.game == GameKind::Creatures3 || setup.dendriteEndpoints;
}

SnapshotOutcome ApplySnapshotKey(const EngineSnapshot* snapshot, std::optional<BrainKey>& key,
                                 const std::optional<Selection>& selection) {
    SnapshotOutcome outcome;
    if (snapshot == nullptr)
        return outcome;
    if (std::optional<BrainKey> next = BrainKeyOf(*snapshot)) {
        outcome.keyComputed = true;
        // Compare before the move below overwrites the old key. The first brain ever seen counts
        // as changed, because there is no key yet.
        outcome.brainChanged = !key || *key != *next;
        key = std::move(next);
    }
    // A snapshot without a key leaves the selection alone. With a new brain the selection goes
    // even if its indexes would fit, since they would name a neuron of another creature.
    if (outcome.keyComputed && selection)
        outcome.clearSelection = outcome.brainChanged || !SelectionValid(snapshot, selection);
    return outcome;
}

std::int32_t RequiredCaptureLevel(const CaptureInputs& in) {
    std::int32_t level = 0;
    // The level a menu or lobe request gets when no connections mode is in force.
    std::int32_t base = 1;
    const bool usable = ConnectionsUsable(in.setup);
    const auto mode = static_cast<std::int32_t>(in.mode);
    if (usable && mode >= 1 && mode <= 4) {
        // Mode 1 needs only the selected neuron's lobe; modes 2 to 4 need the whole brain.
        base = mode == 1 ? 1 : 2;
        level = base;
    }
    // This can't lower the level: a usable mode has already set it to base. With mode None, a
    // pending Creatures 3 menu raises it from 0 to 1.
    if ((in.menuPending && in.setup.game == GameKind::Creatures3) || in.lobeRequested)
        level = base;
    if (usable) {
        if (in.page == DetailsPage::Pathways) {
            level = 2;
        } else if (in.page == DetailsPage::Connections) {
            level = std::max<std::int32_t>(level, 1);
            // Outside Creatures 3, QueryConnections scans for outgoing dendrites only at level 2,
            // so level 1 would leave them unread.
            if (in.setup.game != GameKind::Creatures3 && in.includeOutgoing)
                level = 2;
        }
    }
    return level;
}

std::optional<std::int32_t> FindLobeByToken(const EngineSnapshot* snapshot, const std::string& token) {
    if (snapshot == nullptr)
        return std::nullopt;
    const std::vector<BrainLobe>& lobes = snapshot->brain.lobes;
    for (std::size_t i = 0; i < lobes.size(); ++i)
        if (lobes[i].token == token)
            return static_cast<std::int32_t>(i);
    return std::nullopt;
}

std::optional<std::int32_t> RequestedLobe(const LobeRequestInputs& in) {
    if (in.game != GameKind::Creatures3 || in.snapshot == nullptr || !in.shownOnScreen)
        return std::nullopt;
    if (in.updatesPaused)
        return FindLobeByToken(in.snapshot, "comb");
    const std::vector<BrainLobe>& lobes = in.snapshot->brain.lobes;
    // The hovered index is checked against this snapshot's lobes before it is used, so a stale or
    // negative one yields no request.
    if (in.hover && in.hover->lobe >= 0 && static_cast<std::size_t>(in.hover->lobe) < lobes.size() &&
        lobes[static_cast<std::size_t>(in.hover->lobe)].token == "comb")
        return in.hover->lobe;
    return std::nullopt;
}

std::vector<InspectorUi::Fact> BrainStatusFacts(const EngineSnapshot& snapshot, const GameSetup& setup) {
    std::vector<InspectorUi::Fact> facts;
    // Only Creatures 1 engines without dendrite endpoints put a brain together from several reads.
    if (snapshot.game != GameKind::Creatures1 || setup.dendriteEndpoints || !snapshot.c1Record)
        return facts;
    const C1Data::Snapshot& record = *snapshot.c1Record;
    // A single read is the plain case and adds no fact.
    if (record.brainReads >= 2)
        facts.push_back(
            {"Values from", InspectorUi::FormatInteger(record.brainReads) + " consecutive reads"});
    if (!record.hasDendriteSums)
        facts.push_back(
            {"Dendrite totals", record.cellsOverCommandLimit
                                    ? "Reading the totals in one tick would exceed the " +
                                          InspectorUi::FormatInteger(100000) + "-command limit per macro."
                                    : wxString("The totals may exceed the game's reply size limit.")});
    return facts;
}

wxString NoBrainStatus(const EngineSnapshot* snapshot) {
    // A null snapshot gets the waiting text too; any other status is described through the
    // creature's state.
    if (snapshot != nullptr && snapshot->status != SnapshotStatus::WaitingForEngine)
        return CreatureStateSummary(snapshot->creature);
    return kWaitingForBrain;
}

// Replays the row's wrapping, with x as the width used on the current line. With a row of 200 and
// checks of 30, widths 100 and 80 leave x at 180, and 210 doesn't fit: false. A further option of
// 50 wraps and leaves x at 50, so the checks fit beside it: true.
bool ChecksShareALine(const std::vector<int>& before, int checksWidth, int rowWidth) {
    int x = 0;
    for (const int width : before) {
        // The x > 0 test lets an option wider than the row stand at the start of a line instead of
        // wrapping again.
        if (x > 0 && x + width > rowWidth)
            x = 0;
        x += width;
    }
    // x is 0 when nothing of any width precedes the checks, so there is no option to share with.
    return x > 0 && x + checksWidth <= rowWidth;
}

} // namespace BrainView
