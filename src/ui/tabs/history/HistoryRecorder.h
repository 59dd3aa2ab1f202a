// The History tab's memory: a bounded ring of samples of one creature in one run of one world, taken
// from successive snapshots. It starts again when the creature, the world, the game or the engine
// target changes, or when the world's clock goes backwards (a reloaded world); it marks a gap where
// snapshots without creature data came between two samples; and it stores nothing while nothing about
// the creature changes (a paused game), so the ring does not fill with copies.
#pragma once

#include "engine/model/CreatureIdentity.h"
#include "engine/model/Vocabulary.h"
#include "ui/tabs/history/HistorySample.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <ostream>
#include <string>

struct EngineSnapshot;

class HistoryRecorder {
public:
    static constexpr std::size_t kCapacity = 1200;

    // Takes a sample from the snapshot when it belongs to the current run and tells something new;
    // true when a sample was appended. `received_utc` is the receipt time in 100-nanosecond units
    // since 1970-01-01 UTC.
    bool RecordHistorySample(const EngineSnapshot& snapshot, std::int64_t received_utc);
    // Forgets the samples and everything remembered of earlier snapshots.
    void Reset();

    // The whole ring as CSV (one header line, one line per sample, oldest first), written to the
    // stream in one piece; false when the stream is in an error state afterwards.
    bool WriteHistoryCsv(std::ostream& stream) const;

    std::size_t Count() const { return samples_.size(); }
    bool Empty() const { return samples_.empty(); }
    std::size_t Capacity() const { return kCapacity; }
    // Oldest first.
    const std::deque<HistorySample>& Samples() const { return samples_; }
    const HistorySample& First() const { return samples_.front(); }
    const HistorySample& Last() const { return samples_.back(); }

private:
    void EmptyRing();

    std::deque<HistorySample> samples_;
    bool gapPending_ = false;
    bool hasState_ = false;
    std::uint64_t generation_ = 0;
    std::uint64_t lastSequence_ = 0;
    GameKind game_ = GameKind::Creatures3;
    std::string worldName_;
    std::optional<CreatureIdentity> pinned_;
    std::int64_t firstCaptureTime_ = 0;
};

// A text that is valid UTF-8 stays as it is; any other is read as Windows-1252 and written as UTF-8.
std::string NormaliseToUtf8(const std::string& bytes);

// The sample a snapshot with creature data gives, before the recorder places it in its run (elapsed
// seconds and gap are left at 0 and false).
HistorySample MakeHistorySample(const EngineSnapshot& snapshot, std::int64_t received_utc);
