// The snapshot's answer to the extra reading the visible tab asked for through the request's page:
// senses, body and locus, one tract, or the learning capture. The Creatures 3 / Docking Station
// reader fills it; the tabs only read it.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/string.h>

#include "engine/model/BrainDump.h"
#include "engine/model/InspectionRequest.h"

struct SeenAgent {
    std::int32_t uniqueId = 0; // above 0
    std::int32_t family = 0;
    std::int32_t genus = 0;
    std::int32_t species = 0;
    std::optional<wxString> name; // a creature's history name; absent for other agents
    float x = 0.0f;
    float y = 0.0f;
    std::optional<std::int32_t> room;
    bool visible = false; // the creature can see the agent now (`seee`)

    friend bool operator==(const SeenAgent&, const SeenAgent&) = default;
};

struct SeenEntry {
    std::int32_t category = 0;      // equal to its position
    std::optional<SeenAgent> agent; // absent when nothing of the category is remembered

    friend bool operator==(const SeenEntry&, const SeenEntry&) = default;
};

// Page 1. Room type, metaroom and properties are read only for a known room.
struct SensesInspection {
    float x = 0.0f;
    float y = 0.0f;
    std::optional<std::int32_t> room;
    std::optional<std::int32_t> roomType;
    std::optional<std::int32_t> metaroom;
    std::optional<std::vector<float>> roomProperties; // present exactly when `room` is
    std::vector<SeenEntry> seen;                      // one per agent category, in category order

    friend bool operator==(const SensesInspection&, const SensesInspection&) = default;
};

struct OrganState {
    std::int32_t index = 0; // equal to its position
    std::int32_t receptorCount = 0;
    std::int32_t emitterCount = 0;
    std::int32_t reactionCount = 0;
    // `orgf` 0 to 9: clock rate, life-force locus, repair-rate locus, pending injury, initial life
    // force, short-term life force, long-term life force, genetic repair rate, energy cost,
    // zero-energy damage.
    std::array<float, 10> values{};

    friend bool operator==(const OrganState&, const OrganState&) = default;
};

// Page 2. The locus members are filled by the locus read.
struct BodyInspection {
    std::vector<OrganState> organs; // at most 128, in organ order
    std::optional<float> locusValue;
    std::optional<std::int32_t> locusTick;
    std::string locusError;

    friend bool operator==(const BodyInspection&, const BodyInspection&) = default;
};

struct MovedDendrite {
    std::int32_t tick = 0; // world tick of the capture that saw the move
    std::int32_t tractId = 0;
    std::int32_t dendriteId = 0; // its position in the tract
    std::int32_t oldSource = 0;
    std::int32_t oldDestination = 0;
    std::int32_t newSource = 0;
    std::int32_t newDestination = 0;

    friend bool operator==(const MovedDendrite&, const MovedDendrite&) = default;
};

using SharedTractList = std::shared_ptr<const std::vector<BrainDump::Tract>>;

// One empty tract list for the whole process, so that an empty capture costs no allocation.
SharedTractList EmptyTractList();

// Page 4. The shared lists are shared with the reader's learning state and never changed once made.
struct LearningCapture {
    static constexpr std::size_t kMaxMovedDendrites = 500;

    std::vector<BrainDump::Tract> migratingTracts; // this capture's dumps, in tract order
    // The other tracts that share a destination lobe with a migrating tract; never null.
    SharedTractList contextTracts = EmptyTractList();
    // The migrating tracts as the previous capture saw them; null on the first capture.
    SharedTractList previousTracts;
    std::optional<std::int32_t> previousTick;
    std::deque<MovedDendrite> movedDendrites; // oldest first, at most kMaxMovedDendrites
    std::uint64_t droppedMoves = 0;           // dropped from the front to keep the limit
};

struct InspectionResult {
    InspectionRequest request; // the request this result answers, set on every outcome
    std::optional<std::int32_t> tick;
    std::string error; // empty on success
    std::optional<SensesInspection> senses;
    std::optional<BodyInspection> body;
    std::optional<BrainDump::Tract> tract;
    std::optional<LearningCapture> learning;
    // No reader sets it; the tabs then ask the user to refresh.
    bool needsRefresh = false;
};
