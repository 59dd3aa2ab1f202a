/*
 * Follows how the tracts whose first connection flag is 1 change from one capture to the next.
 * CaptureLearning reads every tract when the kept state belongs to another creature or other tract
 * sizes, and from then on reads just the flagged ones it found. The new dump is compared with the
 * one in the state by RecordMoves, then takes its place for the next call. The state is changed
 * only after the read has succeeded, so a failed read can be repeated against the same earlier
 * dump.
 */
#include "engine/reader/LearningCapture.h"

#include <algorithm>
#include <utility>

#include "engine/reader/C3Scripts.h"
#include "engine/reader/TractRead.h"

namespace {

// The stored tract indexes and context tracts hold only for the layout they were read from. One
// differing dump size is enough to force a full read.
bool SameLayout(const LearningState& state, const CreatureIdentity& creature,
                const BrainSpecification& specification) {
    return state.creature == creature && state.tractSizes == specification.tractDumpSizes;
}

// The destination lobes of the migrating tracts decide which other tracts give them context.
std::shared_ptr<std::vector<BrainDump::Tract>> ContextTracts(const std::vector<BrainDump::Tract>& all) {
    std::vector<std::int32_t> destinations;
    for (const BrainDump::Tract& tract : all) {
        if (tract.connectionFlags[0] == 1)
            destinations.push_back(tract.destination.lobe);
    }
    auto context = std::make_shared<std::vector<BrainDump::Tract>>();
    for (const BrainDump::Tract& tract : all) {
        // Flagged tracts already go into the capture as migrating tracts, so listing them here
        // would give them twice.
        if (tract.connectionFlags[0] == 1)
            continue;
        // Either end may match. With destinations {4}, a tract from lobe 2 to 4 and one from 4 to
        // 7 are kept, and one from 2 to 7 is not.
        const bool shares =
            std::find(destinations.begin(), destinations.end(), tract.destination.lobe) !=
                destinations.end() ||
            std::find(destinations.begin(), destinations.end(), tract.source.lobe) != destinations.end();
        if (shares)
            context->push_back(tract);
    }
    return context;
}

// Needs a non-null previousTracts. A tract that was not in the earlier dump has nothing to be
// compared with and adds no moves.
void RecordMoves(LearningState& state, const std::vector<BrainDump::Tract>& current, std::int32_t tick) {
    const std::vector<BrainDump::Tract>& previous = *state.previousTracts;
    for (const BrainDump::Tract& now : current) {
        const auto before =
            std::find_if(previous.begin(), previous.end(),
                         [&](const BrainDump::Tract& tract) { return tract.tractId == now.tractId; });
        if (before == previous.end())
            continue;
        for (const BrainDump::Dendrite& dendrite : now.dendrites) {
            const std::int32_t d = dendrite.id;
            // The dendrite's id serves as its position in the earlier dump, so an id outside that
            // list has no earlier ends and is skipped.
            if (d < 0 || static_cast<std::size_t>(d) >= before->dendrites.size())
                continue;
            const BrainDump::Dendrite& old = before->dendrites[static_cast<std::size_t>(d)];
            if (old.sourceNeuron != dendrite.sourceNeuron ||
                old.destinationNeuron != dendrite.destinationNeuron)
                state.movedDendrites.push_back({tick, now.tractId, d, old.sourceNeuron, old.destinationNeuron,
                                                dendrite.sourceNeuron, dendrite.destinationNeuron});
        }
    }
    // The oldest moves go first and are counted: three entries over the limit remove three and
    // raise droppedMoves by three.
    while (state.movedDendrites.size() > LearningCapture::kMaxMovedDendrites) {
        state.movedDendrites.pop_front();
        ++state.droppedMoves;
    }
}

} // namespace

void CaptureLearning(CreatureConnection::IConnection& connection, std::unique_ptr<LearningState>& state,
                     InspectionResult& result, const CreatureIdentity& creature, std::int32_t worldTick,
                     const BrainSpecification& specification, const std::vector<BrainLobe>& lobes,
                     const InspectionRequest& request) {
    result = InspectionResult{};
    result.request = request;
    const GuardIdentity guard{creature, worldTick};

    std::int32_t captureTick = worldTick;
    std::vector<BrainDump::Tract> current;
    if (state && SameLayout(*state, creature, specification)) {
        // Without flagged tracts nothing is read: `current` stays empty and the capture carries
        // the caller's world tick.
        if (!state->migratingTractIndexes.empty()) {
            std::string error;
            if (!ReadTracts(connection, guard, specification, lobes, state->migratingTractIndexes, current,
                            captureTick, error)) {
                result.error = error;
                return;
            }
        }
    } else {
        std::vector<std::int32_t> all(specification.tractDumpSizes.size());
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = static_cast<std::int32_t>(i);
        std::vector<BrainDump::Tract> read;
        std::string error;
        if (!ReadTracts(connection, guard, specification, lobes, all, read, captureTick, error)) {
            result.error = error;
            return;
        }
        // Built beside the old state, which is still needed below for its move log.
        auto fresh = std::make_unique<LearningState>();
        fresh->creature = creature;
        fresh->tractSizes = specification.tractDumpSizes;
        for (const BrainDump::Tract& tract : read) {
            if (tract.connectionFlags[0] == 1) {
                fresh->migratingTractIndexes.push_back(tract.tractId);
                current.push_back(tract);
            }
        }
        fresh->contextTracts = ContextTracts(read);
        // The same creature with a new layout keeps its move log, but not its previous dump, so
        // this capture records no moves.
        if (state && state->creature == creature) {
            fresh->movedDendrites = std::move(state->movedDendrites);
            fresh->droppedMoves = state->droppedMoves;
        }
        state = std::move(fresh);
    }

    // A world that went back in time (a reloaded save) makes the previous dumps meaningless.
    if (state->previousTick && captureTick < *state->previousTick) {
        // Logged moves would carry ticks later than the world's own. After a capture at tick 500,
        // one at 480 clears the log, while a second one at 500 does not. The layout is unchanged,
        // so the context tracts stay.
        state->previousTracts.reset();
        state->previousTick.reset();
        state->movedDendrites.clear();
        state->droppedMoves = 0;
    }
    if (state->previousTracts)
        RecordMoves(*state, current, captureTick);

    // The capture must take the previous dump and tick before the state is moved on below, or it
    // would show the current dump as both.
    LearningCapture capture;
    capture.migratingTracts = current;
    capture.contextTracts = state->contextTracts;
    capture.previousTracts = state->previousTracts;
    capture.previousTick = state->previousTick;
    capture.movedDendrites = state->movedDendrites;
    capture.droppedMoves = state->droppedMoves;

    // A new list replaces the old one instead of overwriting it, because captures handed out
    // earlier still share the old one.
    state->previousTracts = std::make_shared<const std::vector<BrainDump::Tract>>(std::move(current));
    state->previousTick = captureTick;

    result.learning = std::move(capture);
    result.tick = captureTick;
}
