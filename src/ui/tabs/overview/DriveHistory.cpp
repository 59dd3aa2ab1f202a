/*
 * Keeps a sliding window of drive levels for one creature at a time, which Record empties whenever
 * the key built by KeyOf changes.
 */
#include "ui/tabs/overview/DriveHistory.h"
#include "labels/NumberFormat.h"

#include "engine/model/EngineSnapshot.h"
#include "engine/model/Vocabulary.h"

#include <charconv>

namespace Overview {

static_assert(std::tuple_size_v<DriveSample> == CreatureSnapshot::kDriveCount);

std::string DriveHistory::KeyOf(const EngineSnapshot& snapshot) {
    std::string key = InspectorUi::DecimalText(snapshot.generation);
    key += '|';
    key += snapshot.worldName;
    key += '|';
    key += snapshot.creature.moniker.utf8_string();
    return key;
}

bool DriveHistory::Record(const EngineSnapshot& snapshot) {
    if (snapshot.status != SnapshotStatus::CreatureData || !snapshot.creature.valid)
        return false;
    std::string key = KeyOf(snapshot);
    if (key != key_) {
        key_ = std::move(key);
        samples_.clear();
        // Without this reset, a new creature's snapshot bearing the last recorded sequence would
        // be skipped.
        lastSequence_ = 0;
    }
    if (snapshot.sequence == lastSequence_)
        return false;
    lastSequence_ = snapshot.sequence;
    samples_.push_back(snapshot.creature.drives);
    // One sample enters per call, so dropping one is enough: the 101st pushes out the oldest.
    if (samples_.size() > kMaxSamples)
        samples_.pop_front();
    return true;
}

} // namespace Overview
