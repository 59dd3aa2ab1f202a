// One recorded reading of a creature: its 20 drive and 256 chemical levels and the state that
// explains them. Member names are the column names of the history CSV, so that a column and the value
// it writes read alike.
#pragma once

#include "engine/model/CreatureIdentity.h"
#include "engine/model/Vocabulary.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

struct HistorySample {
    static constexpr std::size_t kDriveCount = 20;
    static constexpr std::size_t kChemicalCount = 256;

    // `world` (normalised to UTF-8), `moniker` and `agent_id`: whose reading this is.
    CreatureIdentity identity;
    GameKind game_version = GameKind::Creatures3;
    std::optional<std::uint32_t> biological_tick;
    bool details_known = false; // target, attention, direction, expression and reach were read
    std::string name;           // UTF-8, as are the descriptions
    std::string target_description;
    std::string carried_description;
    std::optional<bool> paused;
    bool age_in_minutes = false; // `age_ticks` holds minutes
    std::int32_t age_ticks = 0;
    std::int32_t age_stage = 0;
    std::int32_t sex = -1;
    std::int32_t target_agent_id = 0;
    std::int32_t carried_agent_id = 0;
    std::int32_t motor_attention = -1;
    std::int32_t motor_decision = -1;
    std::int32_t brain_attention_neuron = -1;
    std::int32_t brain_decision_neuron = -1;
    std::int32_t vision_winner_neuron = -1;
    std::int32_t highest_drive = 0;
    std::int32_t direction = 0;
    std::int32_t expression = 0;
    std::int32_t instincts_queued = 0;
    std::int32_t script_family = -1;
    std::int32_t script_genus = -1;
    std::int32_t script_species = -1;
    std::int32_t script_event = -1;
    bool dead = false;
    bool asleep = false;
    bool dreaming = false;
    bool unconscious = false;
    bool zombie = false;
    bool mind_enabled = true;
    bool motor_enabled = true;
    bool reachable = false;
    std::uint64_t snapshot_sequence = 0;
    std::int32_t world_tick = 0;
    std::int64_t capture_time_ns = 0; // steady clock, stamped by the reader
    std::int64_t received_utc = 0;    // 100-nanosecond units since 1970-01-01T00:00:00Z
    double elapsed_capture_seconds = 0.0;
    bool gap_before = false; // readings without creature data came between the previous sample and this
    std::array<float, kDriveCount> drives{};
    std::array<float, kChemicalCount> chemicals{};
};

// Whether two samples tell the same about the creature: every member but the identity and the
// bookkeeping of when the reading was taken and received (sequence, capture time, receipt time,
// elapsed seconds, gap). Levels compare as floats, so a level that is not a number always differs.
bool SameReading(const HistorySample& a, const HistorySample& b);
