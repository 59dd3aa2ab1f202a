/*
 * Runs one read cycle against the game and turns the replies into an EngineSnapshot. Read prepares
 * the snapshot and its label catalogue, then ReadCycle identifies the world, sends the discovery
 * macro, refreshes monikers and overviews, builds the roster, picks the creature and reads it.
 * Monikers, overviews, layout key and monitor capture outlive a cycle, so TrackWorld has to run
 * before any of them is used: it drops them when the world is no longer the same. A cycle ends in
 * one of four ways: creature data, a choice of engines, no creature, or a failed refresh.
 */
#include "engine/reader/c1/C1Reader.h"
#include "engine/model/SteadyClock.h"

#include "engine/classic/ClassicBrain.h"
#include "engine/classic/ClassicCreature.h"
#include "engine/model/LobeWinners.h"
#include "engine/model/Vocabulary.h"
#include "engine/reader/c1/C1Macros.h"
#include "labels/ClassicMetadata.h"
#include "labels/GameLabels.h"
#include "labels/Utf8.h"

#include <chrono>
#include <exception>
#include <set>

namespace {

constexpr const char* kStopping = "Stopping C1 connection";
constexpr const char* kNoCreature = "No C1 creature selected";
// A day has 1440 minutes: a clock that falls by more than half of it has passed midnight.
constexpr std::int64_t kMidnightFall = 720;
// Two seconds: an overview table asked 1.5 s ago is used again, one asked 2 s ago is replaced.
constexpr std::int64_t kOverviewInterval = 2000000000; // nanoseconds

std::shared_ptr<const Catalogue> MakeC1Catalogue() {
    return std::make_shared<const Catalogue>(BuildC1Metadata(), std::string());
}

// Every dendrite of the brain; a scope the program does not know reads as all of them.
bool WantsEveryDendrite(const InspectionRequest& request) {
    return request.connections != ConnectionsScope::None &&
           request.connections != ConnectionsScope::LobeTracts;
}

void SetStatus(EngineSnapshot& snapshot, SnapshotStatus status) {
    snapshot.status = status;
}

// Ends the cycle as failed: what the cycle learnt of the engine (build, choices) stays, the world and
// the creature's data go.
void FinishWithError(EngineSnapshot& snapshot, const std::string& message) {
    SetStatus(snapshot, SnapshotStatus::RefreshFailed);
    ResetSnapshotWithError(snapshot.creature, message);
    // The snapshot may be half filled by now: BuildRoster adds lines before it meets a duplicate,
    // and CaptureC1 sets the creature record and details before the brain is built. Clearing each
    // field keeps a failed cycle from showing parts of a creature.
    snapshot.brain = BrainModel{};
    snapshot.c1Record.reset();
    snapshot.creatureRecord.reset();
    snapshot.classicDetails.reset();
    snapshot.connections.reset();
    snapshot.roster.clear();
    snapshot.worldName.clear();
    snapshot.captured.reset();
    snapshot.capturedAt = 0;
}

// Ends the cycle without a creature: the world and the roster stay.
void GiveUp(EngineSnapshot& snapshot, const std::string& message) {
    SetStatus(snapshot, SnapshotStatus::NoCreature);
    ResetSnapshotWithError(snapshot.creature, message);
    snapshot.capturedAt = SteadyNow();
}

} // namespace

C1Reader::C1Reader(CreatureConnection::IConnection& connection)
    : connection_(connection), catalogue_(MakeC1Catalogue()) {}

C1Reader::~C1Reader() {
    if (!monitorOn_)
        return;
    monitorOn_ = false;
    try {
        std::string reply;
        int status = 0;
        connection_.Execute(C1Macros::MonitorOffMacro(), reply, status);
    } catch (...) {
        // The reader is going: the game keeps its monitor on, which costs it nothing but time.
    }
}

std::string C1Reader::WorldKey(const C1WorldIdentity& identity) const {
    return C1WorldKey(identity, generation_);
}

bool C1Reader::ExecuteChecked(const std::string& macro, std::string& reply, std::string& error) {
    int status = 0;
    // Two kinds of failure: Execute returning true with a status other than 0 is an answer from
    // the game, so the caches stay; Execute returning false means the transport failed, and the
    // handles learnt through it are no longer relied on.
    if (connection_.Execute(macro, reply, status)) {
        if (status == 0)
            return true;
        error = "C1 rejected a query: " + reply;
        return false;
    }
    error = connection_.LastError().message;
    if (error.empty())
        error = "C1 communication failed";
    // Without a world identity nothing tells the next answer's world from this one's.
    if (!(world_ && world_->identified))
        ++generation_;
    // After a broken connection a handle may stand for another creature, so monikers and lobe
    // layout are asked again.
    monikers_.clear();
    layoutKey_.reset();
    return false;
}

// The new generation goes into WorldKey, so creatures pinned under the old key stop matching.
// overviewTime_ needs no reset, because RefreshOverviews asks at once while the table is empty.
void C1Reader::ResetWorld() {
    ++generation_;
    monikers_.clear();
    overviews_.clear();
    layoutKey_.reset();
    capture_ = C2Details::Capture();
}

void C1Reader::TrackWorld(const C1WorldIdentity& identity, std::int32_t build, std::int64_t clock) {
    // The clock counts the minutes of the day, so it falls at every midnight: a fall of more than half
    // a day is the clock passing midnight (also across a pause of updates), any smaller one a world
    // that went back in time.
    const bool clockWentBack = worldClock_ && clock < *worldClock_ && *worldClock_ - clock <= kMidnightFall;
    // On the first cycle the three optionals are empty and nothing is reset. Later, a clock going
    // from 1439 to 0 falls by 1439 and passes as midnight, while 600 to 590 falls by 10 and resets
    // the world; a fall of exactly 720 resets it too.
    if (clockWentBack || (world_ && !(*world_ == identity)) || (engineBuild_ && *engineBuild_ != build))
        ResetWorld();
    world_ = identity;
    engineBuild_ = build;
    worldClock_ = clock;
}

bool C1Reader::RefreshMonikers(const std::atomic<bool>& stop,
                               const std::vector<C1Replies::C1RosterEntry>& entries, std::string& error) {
    std::set<std::int32_t> listed;
    for (const C1Replies::C1RosterEntry& entry : entries)
        listed.insert(entry.handle);
    // Handles that left the roster are forgotten before anything is asked. Otherwise a creature
    // that later gets a freed handle would inherit the moniker of the one before it.
    for (auto it = monikers_.begin(); it != monikers_.end();)
        it = listed.count(it->first) != 0 ? std::next(it) : monikers_.erase(it);

    for (const C1Replies::C1RosterEntry& entry : entries) {
        const auto known = monikers_.find(entry.handle);
        // A known handle with an unchanged genus costs no query: with twelve creatures listed and
        // eleven known, one question is sent.
        if (known != monikers_.end() && known->second.genus == entry.genus)
            continue;
        // Checked before each question, so a stop waits for one query at most. Monikers learnt so
        // far stay cached for the next cycle.
        if (stop) {
            error = kStopping;
            return false;
        }
        std::string reply;
        if (!ExecuteChecked(C1Macros::MonikerMacro(entry.handle), reply, error))
            return false;
        const std::string_view moniker = C1Replies::DropTrailingNuls(reply);
        // A new creature that is gone, or has no moniker yet, gets no cache entry: BuildRoster
        // leaves it out, and the next cycle asks again if it is still listed.
        if (!moniker.empty() && moniker != "QLC1GONE")
            monikers_[entry.handle] = CachedMoniker{std::string(moniker), entry.genus};
    }
    return true;
}

bool C1Reader::RefreshOverviews(std::string& error) {
    const std::int64_t now = SteadyNow();
    if (!overviews_.empty() && now - overviewTime_ < kOverviewInterval)
        return true;
    // The time is taken before the query, so after a failed refresh a table that is already filled
    // stays in use until the interval has passed again; an empty one is asked for in the next
    // cycle.
    overviewTime_ = now;
    std::string reply;
    if (!ExecuteChecked(C1Macros::OverviewMacro(), reply, error))
        return false;
    overviews_ = C1Replies::ParseOverviewTable(reply);
    return true;
}

bool C1Reader::BuildRoster(const std::vector<C1Replies::C1RosterEntry>& entries, std::int32_t build,
                           const std::string& worldKey, EngineSnapshot& snapshot, std::string& error) {
    std::set<std::string> seen;
    for (const C1Replies::C1RosterEntry& entry : entries) {
        const auto known = monikers_.find(entry.handle);
        if (known == monikers_.end())
            continue;
        const std::string& moniker = known->second.moniker;
        // Pinned creatures and overviews are matched by moniker, so two creatures sharing one
        // could not be told apart; the whole cycle fails instead of choosing one.
        if (!seen.insert(moniker).second) {
            error = "Duplicate C1 creature moniker";
            return false;
        }
        CreatureEntry line;
        line.identity = CreatureIdentity{worldKey, moniker, entry.handle};
        // From build 6 the discovery reply itself carries the name. For older engines it comes
        // from the overview table, looked up by moniker, and a creature without a row there is
        // listed without a name.
        if (build >= C1Macros::kMonitorBuild) {
            line.name = DecodeGameText(entry.name);
        } else {
            const auto overview = overviews_.find(moniker);
            if (overview != overviews_.end())
                line.name = DecodeGameText(overview->second.name);
        }
        line.genus = entry.genus;
        snapshot.roster.push_back(std::move(line));
    }
    return true;
}

EngineSnapshot C1Reader::Read(const std::atomic<bool>& stop, const std::optional<CreatureIdentity>& pinned,
                              const InspectionRequest& request) {
    EngineSnapshot snapshot;
    snapshot.game = GameKind::Creatures1;
    snapshot.pinned = pinned;
    snapshot.inspection.request = request;

    // The label store may have been reloaded since the catalogue was built from it.
    const std::uint64_t revision = C1Labels().LoadGeneration();
    if (revision != labelRevision_) {
        // A new catalogue replaces the pointer and leaves the old object alone, so snapshots
        // handed out earlier keep the labels they were built with.
        catalogue_ = MakeC1Catalogue();
        labelRevision_ = revision;
    }
    snapshot.catalogue = catalogue_;

    try {
        ReadCycle(stop, pinned, request, snapshot);
    } catch (const std::exception& failure) {
        FinishWithError(snapshot, failure.what());
    }
    return snapshot;
}

void C1Reader::ReadCycle(const std::atomic<bool>& stop, const std::optional<CreatureIdentity>& pinned,
                         const InspectionRequest& request, EngineSnapshot& snapshot) {
    if (stop)
        return FinishWithError(snapshot, kStopping);

    const C1WorldIdentity identity = IdentifyC1World(connection_, rememberedPort_, snapshot.engines);
    // With several engines to choose from the cycle ends before any macro is sent, and the list in
    // the snapshot lets the user pick a port.
    if (!snapshot.engines.empty()) {
        SetStatus(snapshot, SnapshotStatus::ChooseEngine);
        ResetSnapshotWithError(snapshot.creature, "Select a C1 engine socket port");
        return;
    }

    std::string reply;
    std::string error;
    if (!ExecuteChecked(C1Macros::DiscoveryMacro(), reply, error))
        return FinishWithError(snapshot, error);
    C1Replies::DiscoveryHeader header;
    std::string_view rosterText;
    if (!C1Replies::ParseDiscoveryHeader(reply, header, rosterText))
        return FinishWithError(snapshot, "Invalid C1 discovery reply");

    snapshot.engineBuild = header.build;
    const std::int64_t clock = static_cast<std::int64_t>(header.hour) * 60 + header.mins;
    // This must come before WorldKey, since a reset raises the generation that the key is made
    // from. The clock is in minutes of the day: 14:05 gives 14 * 60 + 5 = 845.
    TrackWorld(identity, header.build, clock);
    const std::string worldKey = WorldKey(identity);
    snapshot.worldName = identity.identified ? identity.name : "World identity unavailable";

    std::vector<C1Replies::C1RosterEntry> entries;
    // rosterText is only a view, so the roster is parsed before `reply` is used for another query.
    if (!C1Replies::ParseRoster(rosterText, header.build, entries, error))
        return FinishWithError(snapshot, error);
    // The order matters: BuildRoster takes monikers from the first step and, for older engines,
    // names from the second. The || chain stops at the first failure, whose reason is in `error`.
    if (!RefreshMonikers(stop, entries, error) || !RefreshOverviews(error) ||
        !BuildRoster(entries, header.build, worldKey, snapshot, error))
        return FinishWithError(snapshot, error);

    std::int32_t selected = 0;
    if (pinned) {
        if (pinned->worldName != worldKey)
            return GiveUp(
                snapshot,
                "The pinned creature is from an earlier world or connection. Choose a creature again.");
        // The handle alone is not enough: the game may have given it to another creature, so the
        // cached moniker must match as well. Otherwise `selected` stays 0, which means no
        // creature.
        const auto known = monikers_.find(pinned->uniqueId);
        if (known != monikers_.end() && known->second.moniker == pinned->moniker)
            selected = pinned->uniqueId;
    } else {
        if (monikers_.count(header.norn) == 0)
            return GiveUp(snapshot, kNoCreature);
        selected = header.norn;
    }
    if (selected == 0)
        return GiveUp(snapshot, pinned ? "Pinned C1 creature unavailable" : kNoCreature);

    // The handle may have gone to another creature since its moniker was asked.
    if (!ExecuteChecked(C1Macros::MonikerMacro(selected), reply, error))
        return FinishWithError(snapshot, error);
    // The lookup cannot fail, because both branches above found the handle in the map. The moniker
    // is copied so that it does not depend on an entry that may be erased.
    const std::string moniker = monikers_.at(selected).moniker;
    if (C1Replies::DropTrailingNuls(reply) != moniker) {
        monikers_.erase(selected);
        return FinishWithError(snapshot, "C1 creature changed while reading it");
    }

    auto record = std::make_shared<C1Data::Snapshot>();
    record->worldName = identity.name;
    record->worldProcessId = identity.processId;
    record->worldIdentified = identity.identified;
    record->worldKey = worldKey;
    record->engineBuild = header.build;
    record->objectPointer = static_cast<std::uint32_t>(selected);
    record->moniker = moniker;
    record->worldTimeMinutes = static_cast<std::int32_t>(clock);

    // Engines before build 6 get the single core macro: no monitor record is passed on (nullptr),
    // and the snapshot's brain stays empty.
    if (header.build < C1Macros::kMonitorBuild) {
        if (!ExecuteChecked(C1Macros::CoreMacro(selected), reply, error) ||
            !C1Replies::ParseCoreReply(reply, selected, *record, error))
            return FinishWithError(snapshot, error);
        const auto overview = overviews_.find(moniker);
        if (overview != overviews_.end())
            record->overview = overview->second;
        if (!ApplyC1Creature(snapshot.creature, *record, *catalogue_, error, nullptr))
            return FinishWithError(snapshot, error);
    } else {
        if (stop)
            return FinishWithError(snapshot, kStopping);
        std::uint64_t nameLength = 0;
        // The capture plan needs the length of the creature's name as the roster gave it, before
        // DecodeGameText.
        for (const C1Replies::C1RosterEntry& entry : entries) {
            if (entry.handle == selected)
                nameLength = entry.name.size();
        }
        if (!CaptureC1(request, nameLength, *record, snapshot, error))
            return FinishWithError(snapshot, error);
        const auto overview = overviews_.find(moniker);
        if (overview != overviews_.end())
            record->overview = overview->second;
        // CaptureC1 has set snapshot.creatureRecord by now, so the creature can be built from the
        // monitor data as well as the record.
        if (!ApplyC1Creature(snapshot.creature, *record, *catalogue_, error, snapshot.creatureRecord.get()) ||
            !BuildC1Brain(snapshot.brain, *record, *catalogue_, error))
            return FinishWithError(snapshot, error);
        NameNeurons(snapshot.creature, snapshot.brain, *catalogue_);
        // A stop after the capture only skips the dendrites; the creature's data stand.
        if (WantsEveryDendrite(request) && !stop)
            snapshot.connections = std::make_shared<const BrainConnections>(ReadConnections(selected));
    }

    // Set only when all required steps have succeeded, so a snapshot with a captured identity also
    // has its record.
    snapshot.captured = CreatureIdentity{worldKey, moniker, selected};
    snapshot.c1Record = std::move(record);
    SetStatus(snapshot, SnapshotStatus::CreatureData);
    snapshot.capturedAt = SteadyNow();
}
