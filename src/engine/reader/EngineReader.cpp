/*
 * Runs a refresh against the engine and turns its replies into one snapshot: discovery, capability
 * probes when due, the state script, then inspection, connections and monitor data on request. It
 * also sends pause, step and the user's commands. Creatures 1 and 2 are handed to their own
 * readers. The probes and the state script carry the identity and tick found by discovery, so a
 * creature or world that changes between them fails the refresh instead of mixing two states.
 * Probe results, the last world facts and the tract cache outlive a refresh; a failed discovery,
 * probe or state exchange makes the next one probe again.
 */
#include "engine/reader/EngineReader.h"
#include "engine/model/SteadyClock.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <utility>

#include "engine/c3/BrainDumpParsers.h"
#include "engine/c3/BrainLobeBatch.h"
#include "engine/c3/C3CreatureSnapshot.h"
#include "engine/model/CaosText.h"
#include "engine/model/FieldCursor.h"
#include "engine/model/LobeWinners.h"
#include "engine/reader/C3Scripts.h"
#include "engine/reader/DiscoveryReply.h"
#include "engine/reader/InspectionRead.h"
#include "engine/reader/ReplyCapacity.h"
#include "engine/reader/StateReply.h"
#include "engine/reader/c1/C1Reader.h"
#include "engine/reader/c2/C2Reader.h"

#include "labels/NumberFormat.h"

using InspectorUi::DecimalText;

namespace {

constexpr const char* kStopping = "Stopping engine connection";
constexpr std::uint64_t kDumpTrailer = 9;

// Marks the working snapshot as failed. What the cycle stored before the failure (engines, game name,
// pinned creature, request, catalogue, paused flag) stays; the world, roster and creature data go.
EngineSnapshot FailSnapshot(EngineSnapshot& snapshot, const std::string& message) {
    snapshot.status = SnapshotStatus::RefreshFailed;
    ResetSnapshotWithError(snapshot.creature, message);
    snapshot.brain = BrainModel{};
    snapshot.worldName.clear();
    snapshot.roster.clear();
    snapshot.capturedAt = 0;
    // `snapshot` is a reference, so a plain return would copy it. The caller's object is spent
    // afterwards, which is why callers return the result at once.
    return std::move(snapshot);
}

// Gives nothing when FormatFixed has no text for the value; Execute then refuses a neuron or
// chemical command before anything is sent.
std::optional<std::string> ValueText(double value) {
    const auto text = FormatFixed(value);
    if (!text)
        return std::nullopt;
    return text->ToStdString();
}

} // namespace

// The connection is kept by reference and must outlive the reader. At most one of the two classic
// readers is made; with neither, calls take the Creatures 3 path. The C2 reader gets the member
// `catalogueLoader_`, as the parameter has already been moved from.
EngineReader::EngineReader(CreatureConnection::IConnection& connection, CatalogueLoader catalogueLoader,
                           GameKind game, EngineEnumerator engineEnumerator)
    : connection_(connection), catalogueLoader_(std::move(catalogueLoader)),
      engineEnumerator_(std::move(engineEnumerator)) {
    if (IsClassicGame(game))
        game_ = game;
    if (game_ == GameKind::Creatures1)
        c1Reader_ = std::make_unique<C1Reader>(connection_);
    if (game_ == GameKind::Creatures2)
        c2Reader_ = std::make_unique<C2Reader>(connection_, catalogueLoader_, C2Reader::WorldIdentifier());
    // Looked up once, here; the reply size checks below depend on it for the reader's whole life.
    sharedMemory_ = connection_.LastError().transport == CreatureConnection::TransportKind::SharedMemory;
}

EngineReader::~EngineReader() {
    CloseMonitorSession();
}

std::string EngineReader::TransportErrorText(CreatureConnection::IConnection& connection) {
    std::string message = connection.LastError().message;
    if (message.empty())
        return "Engine communication failed";
    return message;
}

// A reply that fills the shared buffer may have been cut off, so callers treat it as too large
// instead of parsing it. On other transports this is false for any size.
bool EngineReader::FillsSharedMemory(std::size_t replySize) {
    if (!sharedMemory_)
        return false;
    return FillsReplyBuffer(replySize, connection_.MaxRequestSize());
}

EngineSnapshot EngineReader::Read(const std::atomic<bool>& stop,
                                  const std::optional<CreatureIdentity>& pinned,
                                  const InspectionRequest& request) {
    if (c1Reader_)
        return c1Reader_->Read(stop, pinned, request);
    if (c2Reader_)
        return c2Reader_->Read(stop, pinned, request);
    return ReadEngine(stop, pinned, request);
}

// `stop` is looked at between exchanges, not during one. Up to the state script it fails the
// snapshot; once the creature data is in, it only skips optional parts and the snapshot is still
// returned.
EngineSnapshot EngineReader::ReadEngine(const std::atomic<bool>& stop,
                                        const std::optional<CreatureIdentity>& pinned,
                                        const InspectionRequest& request) {
    EngineSnapshot snapshot;
    snapshot.pinned = pinned;
    snapshot.inspection.request = request;
    if (stop)
        return FailSnapshot(snapshot, kStopping);

    // Engine choice, once per connection: with several engines running and nothing fixing one, the
    // user must choose, and every call asks again until the session changes the target.
    if (!engineListChecked_ && engineEnumerator_) {
        const CreatureConnection::ConnectionSettings settings = connection_.GetSettings();
        if (!settings.fixedPort && settings.autoDetectGame) {
            snapshot.engines = engineEnumerator_();
            if (stop)
                return FailSnapshot(snapshot, kStopping);
            if (snapshot.engines.size() > 1) {
                snapshot.status = SnapshotStatus::ChooseEngine;
                ResetSnapshotWithError(snapshot.creature, "Select a C2E engine");
                return snapshot;
            }
            // A list in the snapshot goes with a pending choice, so one with fewer than two
            // engines is dropped.
            snapshot.engines.clear();
        }
    }
    engineListChecked_ = true;

    // Checked before the identity is written into a script, so an unusable pin costs no exchange.
    if (pinned && (pinned->uniqueId < 1 || pinned->moniker.empty()))
        return FailSnapshot(snapshot, "Invalid pinned creature identity");

    // Discovery.
    std::string reply;
    int status = 0;
    if (!connection_.Execute(DiscoveryScript(pinned), reply, status)) {
        // After a lost exchange the next one may reach another engine. The engine list is checked
        // again, support is probed again, and the old tick is dropped so that a new world's lower
        // tick is not taken for a step back.
        engineListChecked_ = false;
        capabilitiesProbed_ = false;
        lastWorldTick_.reset();
        monitor_.ForgetSession();
        return FailSnapshot(snapshot, TransportErrorText(connection_));
    }
    if (status != 0)
        return FailSnapshot(snapshot, "Engine rejected the discovery query: " + reply);
    if (FillsSharedMemory(reply.size()))
        return FailSnapshot(snapshot, "Creature roster exceeds the engine's shared-memory reply capacity");

    std::string error;
    FieldCursor cursor(reply);
    DiscoveryHeader header;
    const bool headerRead = ParseDiscoveryHeader(cursor, header, error);
    snapshot.gameName = header.gameName;
    if (!headerRead)
        return FailSnapshot(snapshot, error);
    snapshot.paused = header.paused != 0;
    // A different engine version, a different world or a tick that went back, say from 5000 to
    // 4200, means the old probe results may not hold. An equal tick, as in a paused game, changes
    // nothing. The flags are cleared as well, because an engine with community version 0 is not
    // probed and must not inherit support from the one before.
    if (header.communityVersion != lastCommunityVersion_ || header.worldName != lastWorldName_ ||
        (lastWorldTick_ && header.worldTick < *lastWorldTick_)) {
        capabilitiesProbed_ = false;
        invoSupported_ = false;
        monitorSupported_ = false;
    }
    lastCommunityVersion_ = header.communityVersion;
    lastWorldTick_ = header.worldTick;
    lastWorldName_ = header.worldName;
    snapshot.worldName = header.worldName;

    if (!ParseDiscoveryRoster(cursor, header.worldName, snapshot.roster, error))
        return FailSnapshot(snapshot, error);

    bool found = false;
    CreatureIdentity discovered;
    if (!ParseDiscoveredCreature(cursor, header.worldName, found, discovered, error))
        return FailSnapshot(snapshot, error);
    // Not a failure: the world name and roster stay in the snapshot and it gets a capture time.
    // Without a creature there is nothing to watch, so the monitor session ends.
    if (!found) {
        CloseMonitorSession();
        snapshot.status = SnapshotStatus::NoCreature;
        ResetSnapshotWithError(snapshot.creature,
                               pinned ? "Pinned creature unavailable" : "No creature selected");
        snapshot.capturedAt = SteadyNow();
        return snapshot;
    }
    if (pinned && !SameCreature(*pinned, discovered))
        return FailSnapshot(snapshot, "Pinned creature identity does not match discovery");
    // Roster and selection come from the same script run, so a selected creature that is not
    // listed means the reply contradicts itself.
    bool listed = false;
    for (const CreatureEntry& entry : snapshot.roster) {
        if (SameCreature(entry.identity, discovered)) {
            listed = true;
            break;
        }
    }
    if (!listed)
        return FailSnapshot(snapshot, "Selected creature is missing from discovery roster");

    BrainSpecification specification;
    if (!ParseBrainSpecification(cursor, specification, error))
        return FailSnapshot(snapshot, error);
    // Has to come before the sizes are used: both the budget below and the splitting of the state
    // reply work from them.
    NormaliseDumpSizes(specification, header.communityVersion == 0);
    if (sharedMemory_) {
        // Each dump needs its size plus the trailer. With a budget of 100 and dumps of 40 and 45,
        // the first leaves 100 - 49 = 51; the second fits, but 51 - 45 = 6 is less than 9, so the
        // check fails. Testing `size > budget` first keeps the unsigned subtraction from wrapping.
        // This is found out before the large script is sent.
        std::uint64_t budget = connection_.MaxRequestSize();
        for (const std::uint64_t size : specification.lobeDumpSizes) {
            if (size > budget || budget - size < kDumpTrailer)
                return FailSnapshot(snapshot,
                                    "Brain snapshot exceeds the engine's shared-memory reply capacity");
            budget -= size + kDumpTrailer;
        }
    }
    if (stop)
        return FailSnapshot(snapshot, kStopping);

    if (catalogueLoader_)
        snapshot.catalogue = catalogueLoader_(header.worldName, header.gameName);
    else
        snapshot.catalogue = nullptr;
    if (!snapshot.catalogue) {
        // The snapshot's catalogue is never null; an empty one stands in for the missing one.
        snapshot.catalogue = std::make_shared<const Catalogue>();
        return FailSnapshot(snapshot, "Unable to load engine catalogue");
    }
    const Catalogue& catalogue = *snapshot.catalogue;

    // The probes and every run of the state script share this guard. Its tick is a lower bound, so
    // the world may run on meanwhile but not go back.
    const GuardIdentity guard{discovered, header.worldTick};
    // Probing runs once and again only after something has cleared the flag. A missing capability
    // is a valid result; only a failed exchange, a changed creature or a stop ends the refresh
    // here.
    if (header.communityVersion > 0 && !capabilitiesProbed_ && !RunCapabilityProbes(guard, stop, error))
        return FailSnapshot(snapshot, error);
    if (stop)
        return FailSnapshot(snapshot, kStopping);

    BrainConnections connectionsRecord;
    TractChoice choice =
        ChooseTracts(request, specification, tractCache_, discovered, connection_, connectionsRecord);
    // A reference into `choice`, so clearing it after a failed tract read empties `choice.tracts`
    // too.
    std::vector<std::int32_t>& tracts = choice.tracts;
    connectionsRecord.note = choice.note;

    std::string stateReply;
    int stateStatus = 0;
    const std::size_t lobeCount = specification.lobeDumpSizes.size();
    // Used once, or twice when the tract part fails. Each run overwrites `stateReply` and
    // `stateStatus`, so what was derived from the first reply must be set again.
    const auto runStateScript = [&](const std::vector<std::int32_t>& tractList) {
        stateStatus = 0;
        const bool sent = connection_.Execute(
            StateScript(guard, lobeCount, lastCommunityVersion_ > 0, invoSupported_, tractList), stateReply,
            stateStatus);
        if (!sent)
            capabilitiesProbed_ = false;
        return sent;
    };
    if (!runStateScript(tracts))
        return FailSnapshot(snapshot, TransportErrorText(connection_));
    if (stateReply == kChangedReply)
        return FailSnapshot(snapshot, "Creature or world changed while refreshing");
    std::vector<TractSpan> tractSpans;
    std::int32_t linksTick = 0;
    // A view into `stateReply`, not a copy. A second run replaces that string, so the view is
    // assigned anew before it is used again.
    std::string_view stateRest = stateReply;
    if (!tracts.empty()) {
        std::string tractError;
        FieldCursor links(stateReply);
        // Size comes first, since a cut-off reply could otherwise be reported as a parse error.
        // Only a tract part that parses moves `stateRest` past itself.
        if (FillsSharedMemory(stateReply.size()))
            tractError = std::string(kTractsAndLobesTooLarge);
        else if (stateStatus != 0)
            tractError = "Engine rejected the tract query: " + stateReply;
        else if (ParseTractReply(links, tracts.size(), specification.version, tractSpans, linksTick,
                                 tractError))
            stateRest = links.Rest();
        if (!tractError.empty()) {
            // The creature data is still wanted: the state is read again without tracts.
            connectionsRecord.note = tractError;
            tracts.clear();
            // Spans from a failed parse must go: further down, a non-empty list is taken to mean
            // that the tracts were read.
            tractSpans.clear();
            if (!runStateScript(tracts))
                return FailSnapshot(snapshot, TransportErrorText(connection_));
            if (stateReply == kChangedReply)
                return FailSnapshot(snapshot, "Creature or world changed while refreshing");
            stateRest = stateReply;
        }
    }
    // Tested for whichever reply is in use now; without the tract part there is nothing left to
    // drop, so a full buffer fails the refresh.
    if (FillsSharedMemory(stateReply.size()))
        return FailSnapshot(snapshot, "Creature snapshot exceeds the engine's shared-memory reply capacity");

    StateReplyParts parts;
    bool incomplete = false;
    if (!SplitStateReply(stateRest, stateStatus, specification.lobeDumpSizes, discovered, parts, incomplete,
                         error)) {
        // Probed support decided what the script asked for, so a reply that stops short puts it in
        // doubt and the next refresh probes again.
        if (incomplete)
            capabilitiesProbed_ = false;
        return FailSnapshot(snapshot, error);
    }

    FieldCursor statePart(parts.statePart);
    if (!ParseC3CreatureSnapshot(statePart, catalogue, snapshot.creature, error))
        return FailSnapshot(snapshot, error);
    // The creature's tick may be later than the one from discovery but not earlier.
    if (snapshot.creature.worldName != discovered.worldName ||
        snapshot.creature.uniqueId != discovered.uniqueId || snapshot.creature.worldTick < header.worldTick)
        return FailSnapshot(snapshot, "Creature snapshot identity does not match discovery");

    FieldCursor lobeBatch(parts.lobeBatch);
    if (!ParseBrainLobeBatch(snapshot.brain, lobeBatch, specification, catalogue, error))
        return FailSnapshot(snapshot, error);

    NameNeurons(snapshot.creature, snapshot.brain, catalogue);
    // Replaces the value from discovery with the newer one from the state reply.
    snapshot.paused = snapshot.creature.paused;
    snapshot.capturedAt = SteadyNow();
    snapshot.captured = discovered;
    snapshot.status = SnapshotStatus::CreatureData;
    snapshot.brainSpecification = std::move(specification);
    // `specification` has been moved from; from here on the copy inside the snapshot is the one to
    // use.
    const BrainSpecification& captured = *snapshot.brainSpecification;
    const std::int32_t creatureTick = snapshot.creature.worldTick;

    // The snapshot already counts as creature data here. An exception from the learning or
    // inspection code becomes text in `inspection.error`, and the rest of the snapshot stays
    // valid.
    if (request.page == InspectionPage::Learning && !stop) {
        try {
            CaptureLearning(connection_, learningState_, snapshot.inspection, discovered, creatureTick,
                            captured, snapshot.brain.lobes, request);
        } catch (const std::exception& exception) {
            snapshot.inspection.error = std::string("Learning capture failed: ") + exception.what();
        }
    } else if (request.page != InspectionPage::None) {
        try {
            // Holds pointers into the snapshot, so it may be used only while the snapshot stays in
            // place.
            const InspectionInputs inputs{GuardIdentity{discovered, creatureTick},
                                          request,
                                          &captured,
                                          &snapshot.brain.lobes,
                                          catalogue.AgentCategoryNames().size(),
                                          lastCommunityVersion_ >= 6 ? 256u : 20u};
            Inspect(connection_, inputs, stop, snapshot.inspection);
        } catch (const std::exception& exception) {
            snapshot.inspection.error = std::string("Inspection failed: ") + exception.what();
        } catch (...) {
            snapshot.inspection.error = "Inspection failed with an unknown error";
        }
    }

    // With tracts read, their connections are worked out. Without them, the joining tracts may
    // have to be searched first, and this snapshot then carries only a note. If there is neither a
    // search nor a note, the empty record is a proper result and gets the creature's tick.
    if (request.connections != ConnectionsScope::None) {
        if (tractSpans.empty()) {
            if (choice.findLobePairs && !stop) {
                std::string error;
                connectionsRecord.note = FindJoiningTracts(connection_, tractCache_, discovered, creatureTick,
                                                           captured, snapshot.brain.lobes, error)
                                             ? std::string(kFindingJoiningTractsNote)
                                             : error;
            } else if (connectionsRecord.note.empty()) {
                connectionsRecord.worldTick = creatureTick;
            }
        } else {
            ReadConnections(tractCache_, discovered, captured, snapshot.brain.lobes, tracts, tractSpans,
                            linksTick, creatureTick, connectionsRecord);
        }
        snapshot.connections = std::make_shared<const BrainConnections>(std::move(connectionsRecord));
    }

    snapshot.monitorSupported = monitorSupported_;
    // Comes last, so a monitor failure is recorded in a snapshot whose creature data is already
    // complete.
    if (monitorSupported_ && !stop) {
        try {
            monitor_.ReadMonitor(discovered, snapshot.creature.worldTick, request.monitor, snapshot, false);
        } catch (const std::exception& e) {
            monitor_.RecordReadFailure(std::string("Monitor read failed: ") + e.what(), snapshot);
        }
    }
    return snapshot;
}

// False means the refresh cannot go on: the exchange failed or the creature changed. A script the
// engine rejected returns true with its nonzero status, which the caller reads as a missing
// capability.
bool EngineReader::SendProbe(const std::string& script, std::string& reply, int& status, std::string& error) {
    if (!connection_.Execute(script, reply, status)) {
        capabilitiesProbed_ = false;
        error = TransportErrorText(connection_);
        return false;
    }
    if (reply == kChangedReply) {
        error = "Creature or world changed while probing engine support";
        return false;
    }
    return true;
}

// The flag that stops further probing is set only after both probes. A stop between them leaves it
// unset, so the next refresh repeats the first probe too.
bool EngineReader::RunCapabilityProbes(const GuardIdentity& guard, const std::atomic<bool>& stop,
                                       std::string& error) {
    std::string reply;
    int status = 0;
    if (!SendProbe(InvoProbeScript(guard), reply, status, error)) {
        return false;
    }
    {
        FieldCursor cursor(reply);
        std::int32_t invo = 0;
        // Example: in "QLCAP1|3|END" the marker goes, NextInt takes 3, and exactly "END" must be
        // left. Values outside -1 to 7 count as no support.
        invoSupported_ = status == 0 && reply.size() > 6 && cursor.ConsumePrefix("QLCAP1|") &&
                         cursor.NextInt(invo) && invo >= -1 && invo <= 7 && cursor.Rest() == "END";
    }
    if (stop) {
        error = kStopping;
        return false;
    }

    status = 0;
    if (!SendProbe(MonitorProbeScript(guard), reply, status, error)) {
        return false;
    }
    {
        FieldCursor cursor(reply);
        std::uint32_t session = 0;
        monitorSupported_ = status == 0 && reply.size() > 9 && cursor.ConsumePrefix("QLMONCAP1|") &&
                            cursor.NextUInt(session) && cursor.Rest() == "END";
    }
    capabilitiesProbed_ = true;
    return true;
}

// Runs no discovery, so on the Creatures 3 path it depends on the monitor support found by the
// last full read.
void EngineReader::ReadMonitorOnly(const InspectionRequest& request) {
    if (c1Reader_) {
        c1Reader_->PollEvents(request.classic.recordEvents);
        return;
    }
    if (c2Reader_) {
        c2Reader_->PollEvents(request.classic.recordEvents);
        return;
    }
    monitor_.ReadMonitorOnly(request, monitorSupported_);
}

// noexcept, as the destructor calls it: an exception escaping from monitor_ would end the process.
void EngineReader::CloseMonitorSession() noexcept {
    monitor_.CloseMonitorSession(monitorSupported_);
}

bool EngineReader::PauseOrStep(GameControl control, std::string& error) {
    if (game_ == GameKind::Creatures1) {
        error = "Creatures 1 has no CAOS command to pause or step the simulation";
        return false;
    }
    if (c2Reader_)
        return c2Reader_->ControlSimulation(control, error);
    std::string reply;
    int status = 0;
    if (!connection_.Execute(PauseOrStepScript(control), reply, status)) {
        capabilitiesProbed_ = false;
        error = TransportErrorText(connection_);
        return false;
    }
    FieldCursor cursor(reply);
    std::int32_t paused = -1;
    // A step must answer 1, because its script pauses before the tick; a toggle may answer 0 or 1.
    // For a step "QLCONTROL1|1|END" passes and "QLCONTROL1|0|END" does not.
    if (status == 0 && reply.size() > 10 && cursor.ConsumePrefix("QLCONTROL1|") && cursor.NextInt(paused) &&
        (paused == 0 || paused == 1) && cursor.Rest() == "END" &&
        (control != GameControl::Step || paused == 1)) {
        error.clear();
        return true;
    }
    error = "Engine did not acknowledge the pause/step request";
    return false;
}

// Checks the request first and sends nothing if it is bad. The reply is then tested in order:
// transport, engine status, the changed reply, and last the acknowledgement belonging to the
// command.
bool EngineReader::Execute(const EngineCommand& command, std::string& error) {
    if (c1Reader_)
        return c1Reader_->RunCommand(command, error);
    if (c2Reader_)
        return c2Reader_->RunCommand(command, error);
    // A negative tick is raised to 0, the lowest bound the guard then compares with.
    const GuardIdentity guard{command.creature, command.worldTick < 0 ? 0 : command.worldTick};
    const std::optional<std::string> valueText = ValueText(command.value);

    std::string script;
    switch (command.kind) {
    case CommandKind::SetNeuronState:
        // Taken as unsigned, a negative variable becomes a very large number, so one comparison
        // limits it to 0 to 7.
        if (command.lobe < 0 || command.neuron < 0 || static_cast<std::uint32_t>(command.variable) > 7) {
            error = "Invalid neuron state request";
            return false;
        }
        if (!valueText) {
            error = "The engine stores neuron states as floats, which cannot hold this value";
            return false;
        }
        // 1 + 2^-24: the values a float stores as -1 or 1 pass.
        if (std::fabs(command.value) > 1.0000000596046448) {
            error = "The engine accepts neuron states from -1 to 1";
            return false;
        }
        script = SetNeuronStateScript(guard, command.lobe, command.neuron,
                                      static_cast<std::uint32_t>(command.variable), *valueText);
        break;
    case CommandKind::SetChemical:
        // The range is written as a negated "inside" test so that NaN, for which every comparison
        // is false, is refused as well.
        if (command.chemical < 1 || command.chemical > 255 ||
            !(command.value >= 0.0 && command.value <= 1.0) || !valueText) {
            error = "Invalid chemical request";
            return false;
        }
        script = SetChemicalScript(guard, command.chemical, *valueText);
        break;
    // The two show commands have no guard: they move the camera and change no creature.
    case CommandKind::ShowPosition:
        script = ShowPositionScript(command.x, command.y);
        break;
    case CommandKind::ShowAgent:
        if (command.agent == 0) {
            error = "No agent to show";
            return false;
        }
        script = ShowAgentScript(command.agent);
        break;
    default:
        error = "Creatures 3 and Docking Station have no FIRE command; set a neuron state instead";
        return false;
    }

    std::string reply;
    int status = 0;
    if (!connection_.Execute(script, reply, status)) {
        error = TransportErrorText(connection_);
        return false;
    }
    if (status != 0) {
        error = "Engine rejected the command: " + reply;
        return false;
    }
    if (reply == kChangedReply) {
        error = "The creature or world changed before the command ran";
        return false;
    }
    FieldCursor cursor(reply);
    if (command.kind == CommandKind::SetChemical) {
        float level = 0.0f;
        if (!cursor.ConsumePrefix("QLCMD1|") || !cursor.NextFloat(level) || cursor.Rest() != "END") {
            error = "Engine did not acknowledge the chemical change";
            return false;
        }
        // The level makes a round trip through a float and text, so it need not match exactly. For
        // 0.25 asked, 0.25005 passes and 0.249 is reported as an error.
        if (std::fabs(static_cast<double>(level) - command.value) > 0.0001) {
            const std::optional<std::string> levelText = ValueText(level);
            error = "Engine reported chemical " + DecimalText(command.chemical) + " at " +
                    (levelText ? *levelText : std::string("an unreadable level"));
            return false;
        }
    } else {
        std::int32_t code = 0;
        if (!cursor.ConsumePrefix("QLCMD1|") || !cursor.NextInt(code) || cursor.Rest() != "END") {
            error = "Engine did not acknowledge the command";
            return false;
        }
        // 2 and 0 come from the show scripts; a neuron command that ran answers 1.
        if (code == 2) {
            error = "That position is outside every metaroom";
            return false;
        }
        if (code == 0) {
            error = "That agent no longer exists";
            return false;
        }
    }
    error.clear();
    return true;
}
