#include "ui/tabs/history/HistoryRecorder.h"

#include "engine/model/C2MonitorSnapshot.h"
#include "engine/model/EngineSnapshot.h"
#include "labels/Utf8.h"
#include "labels/Windows1252.h"
#include "ui/tabs/history/HistoryCsv.h"

#include <algorithm>
#include <tuple>

namespace {

std::string Utf8Of(const wxString& text) {
    return text.utf8_string();
}

std::int32_t VisionWinner(const EngineSnapshot& snapshot) {
    for (const BrainLobe& lobe : snapshot.brain.lobes)
        if (lobe.token == "visn")
            return lobe.winner;
    return -1;
}

// The members SameReading compares, as one tuple; levels are compared apart.
auto ReadingFields(const HistorySample& s) {
    return std::tie(s.game_version, s.biological_tick, s.details_known, s.name, s.target_description,
                    s.carried_description, s.paused, s.age_in_minutes, s.age_ticks, s.age_stage, s.sex,
                    s.target_agent_id, s.carried_agent_id, s.motor_attention, s.motor_decision,
                    s.brain_attention_neuron, s.brain_decision_neuron, s.vision_winner_neuron,
                    s.highest_drive, s.direction, s.expression, s.instincts_queued, s.script_family,
                    s.script_genus, s.script_species, s.script_event, s.dead, s.asleep, s.dreaming,
                    s.unconscious, s.zombie, s.mind_enabled, s.motor_enabled, s.reachable, s.world_tick);
}

// The continuity rule keeps capture times from going backwards within a run, so the difference is
// never negative; a capture time from a misbehaving reader could still be far enough from the first to
// overflow 64 bits, and then the difference is taken in double instead.
double ElapsedSeconds(std::int64_t capture, std::int64_t first) {
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(capture, first, &difference))
        return (static_cast<double>(capture) - static_cast<double>(first)) / 1e9;
    return static_cast<double>(difference) / 1e9;
}

} // namespace

bool SameReading(const HistorySample& a, const HistorySample& b) {
    // std::array's == compares element by element with ==, so NaN never equals itself here.
    return ReadingFields(a) == ReadingFields(b) && a.drives == b.drives && a.chemicals == b.chemicals;
}

std::string NormaliseToUtf8(const std::string& bytes) {
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return bytes;
    if (DecodeUtf8(bytes))
        return bytes;
    return DecodeWindows1252(bytes).utf8_string();
}

HistorySample MakeHistorySample(const EngineSnapshot& snapshot, std::int64_t received_utc) {
    const CreatureSnapshot& creature = snapshot.creature;
    const C2Monitor::Snapshot* native = snapshot.creatureRecord.get();
    const auto game = snapshot.game;

    HistorySample s;
    s.identity = {NormaliseToUtf8(creature.worldName), Utf8Of(creature.moniker), creature.uniqueId};
    s.game_version = game;
    if (game == GameKind::Creatures3)
        s.details_known = true;
    else if (IsClassicGame(game))
        s.details_known = native != nullptr && native->context.has_value();
    if (game == GameKind::Creatures1)
        s.age_in_minutes = true;
    else if (game == GameKind::Creatures2)
        s.age_in_minutes = native != nullptr && native->hasAgeMinutes;
    if (native != nullptr && !(game == GameKind::Creatures2 && s.age_in_minutes))
        s.biological_tick = native->counter;

    s.name = Utf8Of(creature.name);
    s.target_description = creature.hasTarget || !creature.targetText.empty() ? Utf8Of(creature.targetText)
                                                                              : std::string("None");
    s.carried_description = Utf8Of(creature.carriedText);
    s.paused = snapshot.paused;
    s.age_ticks = s.age_in_minutes ? creature.ageMinutes.value_or(0) : creature.ageTicks;
    s.age_stage = creature.ageStage;
    s.sex = creature.sex;
    s.target_agent_id = creature.targetAgent;
    s.carried_agent_id = creature.carriedAgent;
    s.motor_attention = creature.attention;
    s.motor_decision = creature.decision;
    s.brain_attention_neuron = creature.brainAttention;
    s.brain_decision_neuron = creature.brainDecision;
    s.vision_winner_neuron = VisionWinner(snapshot);
    s.highest_drive = creature.highestDrive;
    s.direction = creature.direction;
    s.expression = creature.expression;
    s.instincts_queued = creature.instincts;
    s.script_family = creature.scriptFamily;
    s.script_genus = creature.scriptGenus;
    s.script_species = creature.scriptSpecies;
    s.script_event = creature.scriptEvent;
    s.dead = creature.dead;
    s.asleep = creature.asleep;
    s.dreaming = creature.dreaming;
    s.unconscious = creature.unconscious;
    s.zombie = creature.zombie;
    s.mind_enabled = creature.mindEnabled;
    s.motor_enabled = creature.motorEnabled;
    s.reachable = creature.canReach;
    s.snapshot_sequence = snapshot.sequence;
    s.world_tick = creature.worldTick;
    s.capture_time_ns = snapshot.capturedAt;
    s.received_utc = received_utc;
    s.drives = creature.drives;
    s.chemicals = creature.chemicals;
    return s;
}

void HistoryRecorder::EmptyRing() {
    samples_.clear();
    gapPending_ = false;
}

void HistoryRecorder::Reset() {
    samples_.clear();
    gapPending_ = false;
    hasState_ = false;
    generation_ = 0;
    lastSequence_ = 0;
    game_ = GameKind::Creatures3;
    worldName_.clear();
    pinned_.reset();
    firstCaptureTime_ = 0;
}

bool HistoryRecorder::RecordHistorySample(const EngineSnapshot& snapshot, std::int64_t received_utc) {
    const auto game = snapshot.game;
    std::optional<CreatureIdentity> pinned = snapshot.pinned;
    if (pinned)
        pinned->worldName = NormaliseToUtf8(pinned->worldName);
    if (hasState_ && (snapshot.generation != generation_ || pinned != pinned_ || game != game_))
        Reset();

    hasState_ = true;
    generation_ = snapshot.generation;
    game_ = game;
    pinned_ = std::move(pinned);

    if (snapshot.sequence != 0 && snapshot.sequence <= lastSequence_)
        return false;
    lastSequence_ = snapshot.sequence;

    if (!samples_.empty() && !snapshot.worldName.empty() && !worldName_.empty() &&
        snapshot.worldName != worldName_)
        EmptyRing();
    if (!snapshot.worldName.empty())
        worldName_ = snapshot.worldName;

    if (snapshot.status != SnapshotStatus::CreatureData || !snapshot.creature.valid) {
        gapPending_ = !samples_.empty();
        return false;
    }

    HistorySample sample = MakeHistorySample(snapshot, received_utc);

    if (!samples_.empty()) {
        const HistorySample& newest = samples_.back();
        if (sample.identity != newest.identity || sample.world_tick < newest.world_tick ||
            sample.capture_time_ns < newest.capture_time_ns)
            EmptyRing();
    }
    if (!samples_.empty() && SameReading(sample, samples_.back()))
        return false;

    if (samples_.empty())
        firstCaptureTime_ = sample.capture_time_ns;
    sample.elapsed_capture_seconds = ElapsedSeconds(sample.capture_time_ns, firstCaptureTime_);
    sample.gap_before = gapPending_;
    gapPending_ = false;
    samples_.push_back(std::move(sample));
    if (samples_.size() > kCapacity)
        samples_.pop_front();
    samples_.front().gap_before = false;
    return true;
}

bool HistoryRecorder::WriteHistoryCsv(std::ostream& stream) const {
    return ::WriteHistoryCsv(stream, samples_);
}
