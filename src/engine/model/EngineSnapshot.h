// One complete, immutable reading of the game and of the selected creature: the single value that
// flows from the engine side to the user interface. A reader builds it by value, the session stamps
// it and publishes it as std::shared_ptr<const EngineSnapshot>; from then on nobody changes it, and
// its larger records are shared with later snapshots while they do not change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/string.h>

#include "engine/model/BrainConnections.h"
#include "engine/model/BrainDump.h"
#include "engine/model/BrainModel.h"
#include "engine/model/CreatureIdentity.h"
#include "engine/model/CreatureSnapshot.h"
#include "engine/model/EngineChoice.h"
#include "engine/model/InspectionResult.h"
#include "engine/model/Vocabulary.h"
#include "labels/Catalogue.h"

// Records of the game readers (engine/model/C2MonitorSnapshot.h, C2DetailsCapture.h, C1DataSnapshot.h,
// C3MonitorCapture.h); a snapshot needs only their names.
namespace C2Monitor {
struct Snapshot;
}
namespace C2Details {
struct Capture;
}
namespace C1Data {
struct Snapshot;
}
namespace C3Monitor {
struct Capture;
}

// One line of the roster.
struct CreatureEntry {
    CreatureIdentity identity;
    wxString name;          // empty when unnamed
    std::int32_t genus = 0; // Creatures 1 and 2: classifier genus; 0 from Creatures 3

    friend bool operator==(const CreatureEntry&, const CreatureEntry&) = default;
};

struct CommandResult {
    std::uint64_t id = 0; // the number the session gave the command when it was queued
    std::string message;  // empty for success, else why it failed

    friend bool operator==(const CommandResult&, const CommandResult&) = default;
};

// Members in this order (the copy, move and destruction order).
//
// Invariants: CreatureData has `creature.valid` and `captured`; a valid creature part has the
// snapshot's `game`; `captured` names the creature of the creature part; `catalogue` is never null
// (a moved-from snapshot is only fit to be destroyed or assigned); at most kMaxCommandResults
// command results.
struct EngineSnapshot {
    static constexpr std::size_t kMaxCommandResults = 16;

    SnapshotStatus status = SnapshotStatus::WaitingForEngine;
    std::vector<EngineChoice> engines; // offered with ChooseEngine only
    bool searching = false;            // placeholder while automatic detection has found no game
    GameKind game = GameKind::Creatures3;
    std::int32_t engineBuild = 0; // `vrsn` of Creatures 1 and 2
    std::shared_ptr<const C2Monitor::Snapshot> creatureRecord;
    std::shared_ptr<const C2Details::Capture> classicDetails;
    std::shared_ptr<const C1Data::Snapshot> c1Record;
    std::shared_ptr<const C3Monitor::Capture> monitorCapture;
    bool monitorSupported = false; // the engine answers `mon: sesn`
    std::string gameName;          // `gnam`
    std::uint64_t sequence = 0;    // stamped by the session on publication
    std::uint64_t generation = 0;  // the session's target generation
    std::int64_t capturedAt = 0;   // steady-clock nanoseconds of the creature reading; 0 for none
    std::string worldName;
    std::vector<CreatureEntry> roster;        // in the game's order
    std::optional<CreatureIdentity> pinned;   // absent: follow the game's own selection
    std::optional<CreatureIdentity> captured; // whose creature data this is
    CreatureSnapshot creature;
    BrainModel brain;
    std::optional<BrainSpecification> brainSpecification;
    InspectionResult inspection;
    std::shared_ptr<const BrainConnections> connections;
    std::shared_ptr<const Catalogue> catalogue = std::make_shared<const Catalogue>();
    std::optional<bool> paused; // absent when not known
    std::string controlError;   // failure of the last pause, resume or step
    // Something the user is to be told once about this connection (a saved engine that was not running
    // and the one connected in its place); the same for every snapshot of the connection.
    std::string notice;
    std::vector<CommandResult> commandResults; // oldest first
};

// Appends the newest command result, dropping the oldest ones beyond kMaxCommandResults.
void AppendCommandResult(std::vector<CommandResult>& results, CommandResult result);
